#pragma once

#include <QUrl>

class APIClient;

// Where a screen finds its API client. The app object hands its own client (the one with the
// member's token provider) to every screen of its window; a screen given none uses the one
// default client of the process, which has no token, so its authenticated calls fail with
// "Sign in required" before anything is sent.
class APIClientKey
{
public:
    // Created on first use from the settings file; lives until the process ends.
    static APIClient *defaultValue();

    // The API base URL setting, read once and shared by the default client and the app's own
    // client. A value that is not an absolute http(s) URL ending in "/" gives an empty URL,
    // so every call fails as an invalid URL instead of reaching some other address.
    static QUrl defaultBaseURL();
};
