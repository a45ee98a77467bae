#pragma once

#include <QString>
#include <QUrl>

// What the browser sign-ins read of the app's settings: the site, which serves the callback
// pages, and each provider's endpoints and client identifiers (an empty one turns its
// sign-in off).
struct SignInSettings
{
    QUrl siteBaseURL;
    QUrl appleAuthorizeURL;
    QString appleServicesID;
    QUrl facebookAuthorizeURL;
    QString facebookAppID;
    QUrl googleAuthorizeURL;
    QUrl googleTokenURL;
    QString googleClientID;
    QString googleReversedClientID;
};
