#pragma once

#include "SignInSettings.h"

#include <QObject>
#include <QString>
#include <QUrl>
#include <QVariantMap>
#include <qqmlintegration.h>

// Read-only settings of the app: public defaults, overridden by
// $XDG_CONFIG_HOME/Velmora/settings.ini. No secret has a built-in value.
class AppSettings : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Created by the app object")
    Q_PROPERTY(QUrl siteBaseURL READ siteBaseURL CONSTANT)
    Q_PROPERTY(QUrl apiBaseURL READ apiBaseURL CONSTANT)
    Q_PROPERTY(QUrl updateFeedURL READ updateFeedURL CONSTANT)
    Q_PROPERTY(QUrl videoEmbedBaseURL READ videoEmbedBaseURL CONSTANT)
    Q_PROPERTY(bool reduceMotion READ reduceMotion CONSTANT)
public:
    static constexpr auto kDefaultSiteBaseURL = "https://velmora.example";

    // Defaults overridden by `values` (keys as in the settings file).
    explicit AppSettings(const QVariantMap &values = {}, QObject *parent = nullptr);

    // The settings file of this user, or defaults when there is none.
    static QString defaultFilePath();
    static AppSettings *fromFile(const QString &path, QObject *parent = nullptr);

    QUrl siteBaseURL() const; // origin, no trailing "/"
    QUrl apiBaseURL() const;  // absolute, ends in "/"
    QString apiKey() const;   // empty when not configured
    QUrl updateFeedURL() const;
    // The origin of the video platform's embedded player, no trailing "/". The site's own by
    // default, so a local site can serve its stand-in player.
    QUrl videoEmbedBaseURL() const;
    // Animations are left out when set ("reduceMotion=true"); Qt has no system setting for it.
    bool reduceMotion() const;

    // Sign-in endpoints and client identifiers. The identifiers are public but belong to
    // whoever runs the app, so they have no default; an empty one turns its sign-in off.
    QUrl appleAuthorizeURL() const;
    QString appleServicesID() const;
    QUrl facebookAuthorizeURL() const;
    // Names the member an access token belongs to (Facebook's tokens change at every sign-in).
    QUrl facebookProfileURL() const;
    QString facebookAppID() const;
    QUrl googleAuthorizeURL() const;
    QUrl googleTokenURL() const;
    QString googleClientID() const;
    // The callback scheme: as configured, else the client identifier's labels reversed.
    QString googleReversedClientID() const;
    // The sign-in settings above as one value, for the session store.
    SignInSettings signInSettings() const;

    // Expected identity of updates: the identifier in their Info.json, the team that signs
    // them and the Ed25519 public key (base64 of its 32 bytes) their signature must match.
    QString updateBundleIdentifier() const;
    QString updateTeamIdentifier() const;
    QString updatePublicKey() const; // empty until a release key is configured: nothing verifies
    // The largest update archive that is downloaded, in bytes (1 GiB unless set).
    qint64 updateMaxDownloadBytes() const;
    // The largest reply body the API client takes, in bytes (16 MiB unless set).
    qint64 apiMaxReplyBytes() const;

    QString value(const QString &key) const;

    // An absolute http(s) URL whose path ends in "/", with no query or fragment.
    static bool isUsableApiBaseURL(const QUrl &url);

    // Problems that keep the app from starting, one line each (empty when fine).
    QStringList problems() const;

private:
    // A positive whole number of bytes: `fallback` when unset, 0 when it is not one.
    qint64 byteCount(const QString &key, qint64 fallback) const;

    QVariantMap m_values;
    QString m_fileProblem; // the settings file did not parse, or is too large to read
};
