/*
 * Runs a whole sign-in in a test by playing the browser. When a session starts, its address is
 * fetched and redirects are followed until one matches the session's callback scheme, which is
 * handed back to the session. The service and storedToken() share one secret store, so a test can
 * see what was really kept.
 */
#include "EmbeddedSession.h"

#include "FakeSite.h"
#include "TaskOutcome.h"
#include "WebAuthSessionError.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkReply>

// The site must already be listening, since the settings take in its address and port. Declaration
// order matters here: the providers come before the settings read from them. The site owns
// `providers`.
EmbeddedSession::EmbeddedSession(FakeSite &site, QNetworkAccessManager &siteNetwork, Clock &clock,
                                 SecretStore *keptSecrets)
    : network(siteNetwork), secrets(keptSecrets ? keptSecrets : &memorySecrets),
      providers(new FakeIdentityProviders(site)), settings(providers->settings()),
      auth(this->secrets, &random, &clock)
{
    auth.setFacebookProfileEndpoint(&siteNetwork, settings.facebookProfileURL());
    browser.onStart = [this](ScriptedWebAuthSession *session) { follow(session, session->url(), 0); };
}

std::unique_ptr<AuthStore> EmbeddedSession::makeStore()
{
    return std::make_unique<AuthStore>(
        AuthStore::Dependencies{&auth, settings.signInSettings(), &network, &random, browser.factory()});
}

std::exception_ptr EmbeddedSession::signIn(AuthStore &store, const QString &provider)
{
    return taskOutcome(provider == u"facebook" ? store.signInWithFacebook() : store.signInWithGoogle());
}

QString EmbeddedSession::storedToken() const
{
    const auto stored = QCoro::waitFor(secrets->read(QStringLiteral("session")));
    return stored ? QJsonDocument::fromJson(*stored).object().value(u"idToken").toString() : QString();
}

void EmbeddedSession::follow(QPointer<ScriptedWebAuthSession> session, const QUrl &url, int hops)
{
    QNetworkRequest request(url);
    // Redirects must be seen here one at a time, because the last one leads to the app's own
    // scheme, which the network manager cannot fetch.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    QNetworkReply *reply = network.get(request);
    QObject::connect(reply, &QNetworkReply::finished, reply, [this, session, url, hops, reply] {
        reply->deleteLater();
        if (!session)
            return;
        // The callback is tested first, then a fragment, whose text becomes the callback's query
        // with its percent-encoding kept. Otherwise hops 0 to 4 allow five further fetches before
        // the session fails.
        const QUrl location = url.resolved(reply->header(QNetworkRequest::LocationHeader).toUrl());
        const QString scheme = session->callbackScheme();
        if (WebAuthSession::isCallback(location, scheme))
            session->callBack(location);
        else if (location.hasFragment())
            session->callBack(
                QUrl(scheme + QStringLiteral("://authorize?") + location.fragment(QUrl::FullyEncoded)));
        else if (location.isValid() && !location.isEmpty() && hops < 5)
            follow(session, location, hops + 1);
        else
            session->fail(WebAuthSessionError(WebAuthSessionError::CannotStart));
    });
}
