#pragma once

#include "AppSettings.h"
#include "AuthStore.h"
#include "EmbeddedHostedAuth.h"
#include "FakeIdentityProviders.h"
#include "FakeSite.h"
#include "MemorySecretStore.h"

#include <QNetworkAccessManager>

class QTemporaryDir;

// What a test program with web views does before its application object, as the app does at
// start: the web profiles keep their data in `home`, not in the user's folders; the fake
// providers' callback schemes are known before any web view opens; and the web engine's
// library is loaded from the build when the first web view opens.
namespace WebViewTests {
void prepare(const QTemporaryDir &home);

// The real sign-in pieces against the fake providers on a site of their own: the browser
// sign-in window, the embedded authentication service, the session kept in memory.
struct BrowserSignIn
{
    FakeSite site;
    bool started = site.start();
    FakeIdentityProviders providers{site};
    AppSettings settings{providers.settings()};
    MemorySecretStore secrets;
    EmbeddedHostedAuth auth{&secrets, SecureRandom::system(), SystemClock::instance()};
    QNetworkAccessManager network;
    AuthStore store;

    BrowserSignIn();
};
} // namespace WebViewTests
