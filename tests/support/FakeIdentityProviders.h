#pragma once

#include <QHash>
#include <QObject>
#include <QSet>
#include <QString>
#include <QUrl>
#include <QVariantMap>

class FakeSite;
struct RecordedRequest;
struct FakeReply;

// Plays Apple's, Facebook's and Google's sign-in pages, Google's token endpoint, Facebook's
// profile endpoint and the site's own callback pages on the fake site, so a whole sign-in runs
// on this machine. Every provider signs in the same sample member at once, without asking;
// Facebook with a new access token each time.
class FakeIdentityProviders : public QObject
{
    Q_OBJECT
public:
    static constexpr auto kAppleServicesID = "example.velmora.signin";
    static constexpr auto kFacebookAppID = "1234567890";
    static constexpr auto kGoogleClientID = "1234-sample.apps.googleusercontent.com";
    // Facebook's id of the sample member.
    static constexpr auto kFacebookMemberID = "10150000000000001";

    explicit FakeIdentityProviders(FakeSite &site);

    // The app's settings for signing in through these providers.
    QVariantMap settings() const;
    // The client identifiers alone (they do not depend on the site's address).
    static QVariantMap clientSettings();

    // Unsigned JSON Web Token with these claims (the embedded service reads, never trusts, them).
    static QString makeToken(const QVariantMap &claims);

private:
    FakeReply appleAuthorize(const RecordedRequest &r);
    FakeReply appleCallback(const RecordedRequest &r);
    FakeReply facebookAuthorize(const RecordedRequest &r);
    FakeReply facebookCallback(const RecordedRequest &r);
    FakeReply facebookProfile(const RecordedRequest &r);
    FakeReply googleAuthorize(const RecordedRequest &r);
    FakeReply googleToken(const RecordedRequest &r);

    struct GoogleGrant
    {
        QString challenge;
        QString redirectURI;
    };

    FakeSite &m_site;
    QHash<QString, GoogleGrant> m_googleCodes; // issued, not yet redeemed
    QSet<QString> m_facebookTokens;            // issued access tokens
    int m_serial = 0;
};
