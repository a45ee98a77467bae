#pragma once

#include <QString>

// Identity-provider tokens handed to the hosted authentication service. Secret: never logged.
struct AuthCredential
{
    QString providerID; // "apple.com", "facebook.com" or "google.com"
    QString idToken;
    QString accessToken;
    QString rawNonce;

    static AuthCredential apple(QString idToken, QString rawNonce)
    {
        return {QStringLiteral("apple.com"), std::move(idToken), {}, std::move(rawNonce)};
    }
    static AuthCredential facebook(QString accessToken)
    {
        return {QStringLiteral("facebook.com"), {}, std::move(accessToken), {}};
    }
    static AuthCredential google(QString idToken, QString accessToken)
    {
        return {QStringLiteral("google.com"), std::move(idToken), std::move(accessToken), {}};
    }
};
