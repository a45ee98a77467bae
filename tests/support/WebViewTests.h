#pragma once

#include "AppSettings.h"
#include "AuthStore.h"
#include "EmbeddedHostedAuth.h"
#include "FakeIdentityProviders.h"
#include "FakeSite.h"
#include "MemorySecretStore.h"

#include <QNetworkAccessManager>
#include <QObject>
#include <QStringList>
#include <QVariant>

class QQuickItem;
class QTemporaryDir;

// What a test program with web views does before its application object, as the app does at
// start: the web profiles keep their data in `home`, not in the user's folders; the fake
// providers' callback schemes are known before any web view opens; and the web engine's
// library is loaded from the build when the first web view opens.
namespace WebViewTests {
void prepare(const QTemporaryDir &home);

// While it lives, every address of the given schemes that the app or the web engine hands to
// the desktop (QDesktopServices, which runs xdg-open and the like) is written down here
// instead, in order.
class DesktopLaunches : public QObject
{
    Q_OBJECT
public:
    explicit DesktopLaunches(const QStringList &schemes);
    ~DesktopLaunches() override;
    QStringList urls() const { return m_urls; }

private Q_SLOTS:
    void open(const QUrl &url) { m_urls.append(url.toString()); }

private:
    QStringList m_schemes;
    QStringList m_urls;
};

// What `script` gives back in the page of `webView` (a WebEngineView); "no answer" when the
// page gives none within `timeoutMs`.
QVariant evaluate(QQuickItem *webView, const QString &script, int timeoutMs = 5000);

// Clicks the middle of the element of that id, in the page or in one of its frames of the same
// origin, with the mouse as a member would: the pointer moves onto it first. False when there
// is no such element or the page never sees the pointer over it.
bool clickElement(QQuickItem *webView, const QString &id);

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
