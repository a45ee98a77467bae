#include "WebViewTests.h"

#include "BrowserWebAuthSession.h"
#include "WebEngineBridge.h"
#include "WebViews.h"

#include <QTemporaryDir>

namespace WebViewTests {

void prepare(const QTemporaryDir &home)
{
    for (const char *name : {"XDG_DATA_HOME", "XDG_CACHE_HOME"})
        qputenv(name, home.filePath(QString::fromLatin1(name)).toUtf8());
    // The fake providers' settings do not depend on the site's port.
    WebViews::registerCallbackSchemes(
        AuthStore::callbackSchemes(AppSettings(FakeIdentityProviders::clientSettings()).signInSettings()));
    WebEngineBridge::setLibraryPath(QStringLiteral(VELMORA_WEBENGINE_LIBRARY));
}

BrowserSignIn::BrowserSignIn()
    : store({&auth, settings.signInSettings(), &network, SecureRandom::system(),
             BrowserWebAuthSession::factory()})
{
    auth.setFacebookProfileEndpoint(&network, settings.facebookProfileURL());
}

} // namespace WebViewTests
