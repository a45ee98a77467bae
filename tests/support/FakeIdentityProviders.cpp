/*
 * Answers the requests of three sign-in flows with canned pages, redirects and JSON, registered as
 * handlers on the fake site. An authorize handler checks the client's parameters and then issues a
 * code or token. Facebook tokens and Google codes are remembered, because the profile and token
 * endpoints accept only what was issued here before. Apple needs no such memory: its token travels
 * through a form post and the site's callback page to the app. One counter numbers all issued
 * codes and access tokens, so no two are alike within an object.
 */
#include "FakeIdentityProviders.h"

#include "FakeSite.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QJsonDocument>
#include <QJsonObject>
#include <QUrlQuery>

namespace {

// These paths are used twice, for registering the handlers and for the addresses in settings(), so
// the app's requests reach the handlers.
const QString kApplePath = QStringLiteral("/oauth/apple/auth/authorize");
const QString kFacebookPath = QStringLiteral("/oauth/facebook/v18.0/dialog/oauth");
const QString kFacebookProfilePath = QStringLiteral("/oauth/facebook/v18.0/me");
const QString kGooglePath = QStringLiteral("/oauth/google/o/oauth2/v2/auth");
const QString kGoogleTokenPath = QStringLiteral("/oauth/google/token");

// The title is escaped but the body goes in as HTML, so callers must escape whatever they put
// there. Passing both to one arg() call keeps a "%1" inside the body from being replaced in turn.
FakeReply page(const QString &title, const QString &body, int status = 200)
{
    const QString html =
        QStringLiteral("<!doctype html><html><head><meta charset=\"utf-8\"><title>%1</title></head>"
                       "<body style=\"font-family: sans-serif; margin: 40px\"><h2>%1</h2>%2</body></html>")
            .arg(title.toHtmlEscaped(), body);
    return FakeReply{status, html.toUtf8(), {{"Content-Type", "text/html; charset=utf-8"}}};
}

// The location is sent as given: callers percent-encode the values they insert.
FakeReply redirect(const QString &location)
{
    return FakeReply{302, {}, {{"Location", location.toUtf8()}, {"Content-Type", "text/html"}}};
}

// Form fields of a POST body ("+" is a blank there).
QMap<QString, QString> formFields(const QByteArray &body)
{
    QMap<QString, QString> out;
    // QUrlQuery leaves "+" alone, so it is turned into "%20" before decoding. A real plus arrives
    // as "%2B" and survives: "a+b%2Bc" becomes "a b+c".
    QUrlQuery q(QString::fromLatin1(QByteArray(body).replace('+', "%20")));
    // The first of several fields with the same name wins.
    for (const auto &[k, v] : q.queryItems(QUrl::FullyDecoded))
        if (!out.contains(k))
            out.insert(k, v);
    return out;
}

// Encodes the separators too, so a value cannot split the query it is put into: "a&b=c" becomes
// "a%26b%3Dc".
QString encoded(const QString &value)
{
    return QString::fromLatin1(QUrl::toPercentEncoding(value));
}

FakeReply jsonReply(const QJsonObject &o, int status = 200)
{
    return FakeReply::json(QJsonDocument(o).toJson(QJsonDocument::Compact), status);
}

} // namespace

// As a child of the site this object is deleted by the site's QObject base, after the site's own
// members and the handlers in them are gone. Deleting it earlier would leave handlers with a
// dangling `this`.
FakeIdentityProviders::FakeIdentityProviders(FakeSite &site) : QObject(&site), m_site(site)
{
    site.setHandler("GET", kApplePath, [this](const RecordedRequest &r) { return appleAuthorize(r); });
    site.setHandler("POST", QStringLiteral("/auth/apple-callback-mac.php"),
                    [this](const RecordedRequest &r) { return appleCallback(r); });
    site.setHandler("GET", kFacebookPath, [this](const RecordedRequest &r) { return facebookAuthorize(r); });
    site.setHandler("GET", QStringLiteral("/auth/facebook-callback.php"),
                    [this](const RecordedRequest &r) { return facebookCallback(r); });
    site.setHandler("GET", kFacebookProfilePath,
                    [this](const RecordedRequest &r) { return facebookProfile(r); });
    site.setHandler("GET", kGooglePath, [this](const RecordedRequest &r) { return googleAuthorize(r); });
    site.setHandler("POST", kGoogleTokenPath, [this](const RecordedRequest &r) { return googleToken(r); });
}

QVariantMap FakeIdentityProviders::settings() const
{
    // The address contains the port, so the site has to be started before this is called; settings
    // read earlier would point nowhere.
    const QString base = m_site.baseUrl().toString();
    QVariantMap out = clientSettings();
    out.insert({{QStringLiteral("siteBaseURL"), base},
                {QStringLiteral("appleAuthorizeURL"), base + kApplePath},
                {QStringLiteral("facebookAuthorizeURL"), base + kFacebookPath},
                {QStringLiteral("facebookProfileURL"), base + kFacebookProfilePath},
                {QStringLiteral("googleAuthorizeURL"), base + kGooglePath},
                {QStringLiteral("googleTokenURL"), base + kGoogleTokenPath}});
    return out;
}

QVariantMap FakeIdentityProviders::clientSettings()
{
    return {{QStringLiteral("appleServicesID"), QString::fromLatin1(kAppleServicesID)},
            {QStringLiteral("facebookAppID"), QString::fromLatin1(kFacebookAppID)},
            {QStringLiteral("googleClientID"), QString::fromLatin1(kGoogleClientID)}};
}

QString FakeIdentityProviders::makeToken(const QVariantMap &claims)
{
    // Header and payload are each compact JSON in URL-safe Base64 without "=" padding, as the
    // token format asks. The literal third part stands where a signature would be, so that
    // splitting at the dots still gives three parts.
    const auto part = [](const QJsonObject &o) {
        return QJsonDocument(o)
            .toJson(QJsonDocument::Compact)
            .toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals);
    };
    return QString::fromLatin1(part({{QStringLiteral("alg"), QStringLiteral("none")}}) + '.' +
                               part(QJsonObject::fromVariantMap(claims)) + ".unsigned");
}

namespace {

// Apple and Google tokens describe the same member and differ in issuer and audience. The expiry
// is one hour after the system clock's time, so a test that moves its own clock does not move the
// expiry.
QVariantMap memberClaims(const QString &issuer, const QString &audience)
{
    return {{QStringLiteral("iss"), issuer},
            {QStringLiteral("aud"), audience},
            {QStringLiteral("sub"), QStringLiteral("sample-member-001")},
            {QStringLiteral("email"), QStringLiteral("sample.member@example.com")},
            {QStringLiteral("name"), QStringLiteral("Mara Stone")},
            {QStringLiteral("exp"), QDateTime::currentSecsSinceEpoch() + 3600}};
}

} // namespace

// Refuses with a 400 page unless the client identifier is the expected one, the answer is asked
// for as a form post and the redirect address starts with "http", since a form can be posted only
// to a web page here.
FakeReply FakeIdentityProviders::appleAuthorize(const RecordedRequest &r)
{
    const QString redirectURI = r.query.value(QStringLiteral("redirect_uri"));
    if (r.query.value(QStringLiteral("client_id")) != QLatin1String(kAppleServicesID) ||
        r.query.value(QStringLiteral("response_mode")) != u"form_post" || !redirectURI.startsWith(u"http"))
        return page(QStringLiteral("Sign in with Apple"), QStringLiteral("<p>invalid_request</p>"), 400);
    QVariantMap claims =
        memberClaims(QStringLiteral("https://appleid.apple.com"), QLatin1String(kAppleServicesID));
    // The request's nonce comes back inside the token, which lets the client tie the token to the
    // request it made.
    claims.insert(QStringLiteral("nonce"), r.query.value(QStringLiteral("nonce")));
    // State comes from the request, so quotes and angle brackets in it must be escaped to stay
    // inside the attribute.
    const auto field = [](const QString &name, const QString &value) {
        return QStringLiteral("<input type=\"hidden\" name=\"%1\" value=\"%2\">")
            .arg(name.toHtmlEscaped(), value.toHtmlEscaped());
    };
    // Apple answers with a form post to the site's page.
    const QString form =
        QStringLiteral("<form method=\"post\" action=\"%1\">%2%3%4"
                       "<button type=\"submit\">Continue as Mara Stone</button></form>"
                       "<script>document.forms[0].submit();</script>")
            .arg(redirectURI.toHtmlEscaped(),
                 field(QStringLiteral("code"), QStringLiteral("apple-code-%1").arg(++m_serial)),
                 field(QStringLiteral("id_token"), makeToken(claims)),
                 field(QStringLiteral("state"), r.query.value(QStringLiteral("state"))));
    // In a browser the script submits the form at once. A client that runs no scripts has to post
    // the fields itself.
    return page(QStringLiteral("Sign in with Apple"), form);
}

// Second half of the Apple flow: the posted token and state move into the query of the app's own
// scheme. The code is left behind, and a field that was not posted comes out empty.
FakeReply FakeIdentityProviders::appleCallback(const RecordedRequest &r)
{
    const auto fields = formFields(r.body);
    return redirect(QStringLiteral("velmora-auth://callback?id_token=%1&state=%2")
                        .arg(encoded(fields.value(QStringLiteral("id_token"))),
                             encoded(fields.value(QStringLiteral("state")))));
}

// Requires the token response type and a web redirect address, because the token is read from the
// fragment by a page of the site and not by the app directly.
FakeReply FakeIdentityProviders::facebookAuthorize(const RecordedRequest &r)
{
    const QString redirectURI = r.query.value(QStringLiteral("redirect_uri"));
    if (r.query.value(QStringLiteral("client_id")) != QLatin1String(kFacebookAppID) ||
        r.query.value(QStringLiteral("response_type")) != u"token" || !redirectURI.startsWith(u"http"))
        return page(QStringLiteral("Facebook"), QStringLiteral("<p>invalid_request</p>"), 400);
    // The implicit flow hands the token over in the fragment.
    const QString token = QStringLiteral("EAAsample%1").arg(++m_serial);
    // Remembered before the reply goes out, so facebookProfile() knows it. Tokens are not removed
    // on use, unlike Google's codes, and one token can fetch the profile repeatedly.
    m_facebookTokens.insert(token);
    return redirect(redirectURI + QStringLiteral("#access_token=%1&data_access_expiration_time=0&state=%2")
                                      .arg(token, encoded(r.query.value(QStringLiteral("state")))));
}

FakeReply FakeIdentityProviders::facebookProfile(const RecordedRequest &r)
{
    // An unknown or absent token gets an error object with status 400. Every issued token leads to
    // the same member id.
    if (!m_facebookTokens.contains(r.query.value(QStringLiteral("access_token"))))
        return jsonReply(
            {{QStringLiteral("error"),
              QJsonObject{{QStringLiteral("message"), QStringLiteral("Invalid OAuth access token.")},
                          {QStringLiteral("type"), QStringLiteral("OAuthException")},
                          {QStringLiteral("code"), 190}}}},
            400);
    return jsonReply({{QStringLiteral("id"), QString::fromLatin1(kFacebookMemberID)}});
}

// Browsers do not send the fragment to the server, so the request has nothing to read and the work
// is left to the page's script. EmbeddedSession::follow() does the same step without loading this
// page. In the script, "|| ''" turns an absent parameter into an empty one instead of the text
// "null".
FakeReply FakeIdentityProviders::facebookCallback(const RecordedRequest &)
{
    // The site's page moves the fragment's token and state into the app's callback query.
    const QString script = QStringLiteral("<p>Signing in…</p><script>"
                                          "const p = new URLSearchParams(location.hash.substring(1));"
                                          "location.replace('fb%1://authorize?access_token=' + "
                                          "encodeURIComponent(p.get('access_token') || '') + '&state=' + "
                                          "encodeURIComponent(p.get('state') || ''));"
                                          "</script>")
                               .arg(QLatin1String(kFacebookAppID));
    return page(QStringLiteral("Facebook sign-in"), script);
}

// Starts the code flow with a proof key. Only the S256 method is taken, as googleToken() compares
// SHA-256 hashes. The redirect address may have any scheme but should carry no query, since the
// parameters are appended after a "?".
FakeReply FakeIdentityProviders::googleAuthorize(const RecordedRequest &r)
{
    const QString redirectURI = r.query.value(QStringLiteral("redirect_uri"));
    if (r.query.value(QStringLiteral("client_id")) != QLatin1String(kGoogleClientID) ||
        r.query.value(QStringLiteral("response_type")) != u"code" ||
        r.query.value(QStringLiteral("code_challenge_method")) != u"S256" || redirectURI.isEmpty())
        return page(QStringLiteral("Google"), QStringLiteral("<p>invalid_request</p>"), 400);
    const QString code = QStringLiteral("4/sample-code-%1").arg(++m_serial);
    // The challenge and redirect address are kept under the code, to be compared when it is
    // redeemed. The code's slash is why it is encoded below: "4/sample-code-1" travels as
    // "4%2Fsample-code-1".
    m_googleCodes.insert(code, {r.query.value(QStringLiteral("code_challenge")), redirectURI});
    return redirect(redirectURI + QStringLiteral("?code=%1&state=%2&scope=email")
                                      .arg(encoded(code), encoded(r.query.value(QStringLiteral("state")))));
}

FakeReply FakeIdentityProviders::googleToken(const RecordedRequest &r)
{
    const auto fields = formFields(r.body);
    const auto grant = m_googleCodes.find(fields.value(QStringLiteral("code")));
    const QString verifier = fields.value(QStringLiteral("code_verifier"));
    // The same calculation the client made for its challenge: the hash's 32 bytes give 43
    // characters once the padding is dropped.
    const QString challenge =
        QString::fromLatin1(QCryptographicHash::hash(verifier.toUtf8(), QCryptographicHash::Sha256)
                                .toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals));
    // The test for an unknown code must stay ahead of the two that read through `grant`, because
    // the iterator is not valid at the end. A refused request leaves the code in place, so a
    // corrected one can still redeem it.
    if (fields.value(QStringLiteral("grant_type")) != u"authorization_code" || grant == m_googleCodes.end() ||
        fields.value(QStringLiteral("client_id")) != QLatin1String(kGoogleClientID) ||
        fields.value(QStringLiteral("redirect_uri")) != grant->redirectURI || challenge != grant->challenge)
        return jsonReply({{QStringLiteral("error"), QStringLiteral("invalid_grant")}}, 400);
    // A code works once: a second request with it finds no grant and gets invalid_grant.
    m_googleCodes.erase(grant);
    // The counter is shared with the authorize step: on a fresh object the first code ends in 1
    // and the access token bought with it in 2.
    return jsonReply(
        {{QStringLiteral("access_token"), QStringLiteral("ya29.sample-%1").arg(++m_serial)},
         {QStringLiteral("expires_in"), 3599},
         {QStringLiteral("token_type"), QStringLiteral("Bearer")},
         {QStringLiteral("scope"), QStringLiteral("openid email profile")},
         {QStringLiteral("id_token"), makeToken(memberClaims(QStringLiteral("https://accounts.google.com"),
                                                             QLatin1String(kGoogleClientID)))}});
}
