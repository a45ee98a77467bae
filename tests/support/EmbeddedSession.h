#pragma once

#include "AppSettings.h"
#include "AuthStore.h"
#include "EmbeddedHostedAuth.h"
#include "FakeIdentityProviders.h"
#include "FixedSecureRandom.h"
#include "MemorySecretStore.h"
#include "ScriptedWebAuthSessions.h"

#include <QNetworkAccessManager>
#include <memory>

class Clock;
class FakeSite;

// The real sign-in pieces without a window: the embedded authentication service, the fake
// identity providers on a fake site, and a browser played by fetching the provider's pages
// and following their redirects to the app's callback (the site's Facebook page moves the
// fragment into the callback's query, as its script does).
struct EmbeddedSession
{
    // `secrets` keeps the session between "runs"; memory of its own when null.
    EmbeddedSession(FakeSite &site, QNetworkAccessManager &network, Clock &clock,
                    SecretStore *secrets = nullptr);

    // A session store over this service, as the app object makes it.
    std::unique_ptr<AuthStore> makeStore();
    // Runs the provider's ("facebook" or "google") sign-in to its end; what it threw, if anything.
    std::exception_ptr signIn(AuthStore &store, const QString &provider);
    // The site token the service keeps in the keychain, read without asking the service.
    QString storedToken() const;

    QNetworkAccessManager &network;
    MemorySecretStore memorySecrets;
    SecretStore *secrets;
    FixedSecureRandom random;
    FakeIdentityProviders *providers;
    AppSettings settings;
    EmbeddedHostedAuth auth;
    ScriptedWebAuthSessions browser;

private:
    void follow(QPointer<ScriptedWebAuthSession> session, const QUrl &url, int hops);
};
