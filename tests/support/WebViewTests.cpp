/*
 * Runs scripts and mouse clicks against live web pages, and sets up the environment, desktop
 * hand-offs and sign-in objects that such tests need. A page answers asynchronously, so evaluate
 * passes it a callback and keeps the event loop running until ScriptResult is filled or time runs
 * out. clickElement builds on evaluate, both to locate an element and to learn when the page sees
 * the pointer.
 */
#include "WebViewTests.h"

#include "BrowserWebAuthSession.h"
#include "WebEngineBridge.h"
#include "WebViews.h"

#include <QDesktopServices>
#include <QJSEngine>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QTest>

namespace WebViewTests {

namespace {

// Takes what a page's script hands back.
class ScriptResult : public QObject
{
    Q_OBJECT
public:
    QVariant value;
    // Kept apart from the value because a script may return undefined, which looks the same as no
    // answer yet.
    bool received = false;
    Q_INVOKABLE void take(const QVariant &v)
    {
        value = v;
        received = true;
    }
};

} // namespace

void prepare(const QTemporaryDir &home)
{
    for (const char *name : {"XDG_DATA_HOME", "XDG_CACHE_HOME"})
        qputenv(name, home.filePath(QString::fromLatin1(name)).toUtf8());
    // The fake providers' settings do not depend on the site's port.
    WebViews::registerCallbackSchemes(
        AuthStore::callbackSchemes(AppSettings(FakeIdentityProviders::clientSettings()).signInSettings()));
    WebEngineBridge::setLibraryPath(QStringLiteral(VELMORA_WEBENGINE_LIBRARY));
}

DesktopLaunches::DesktopLaunches(const QStringList &schemes) : m_schemes(schemes)
{
    // Handlers are process-wide, one per scheme, so a second instance for the same scheme takes
    // over from the first. The slot is looked up by its name, "open".
    for (const QString &scheme : schemes)
        QDesktopServices::setUrlHandler(scheme, this, "open");
}

DesktopLaunches::~DesktopLaunches()
{
    for (const QString &scheme : std::as_const(m_schemes))
        QDesktopServices::unsetUrlHandler(scheme);
}

QVariant evaluate(QQuickItem *webView, const QString &script, int timeoutMs)
{
    ScriptResult result;
    QJSEngine *js = qmlEngine(webView);
    QJSValue sink = js->newQObject(&result);
    // The result lives on the stack. Without this the script engine would own the parentless
    // object and its garbage collector could delete it.
    QQmlEngine::setObjectOwnership(&result, QQmlEngine::CppOwnership);
    // The outer function binds the sink and returns the one-argument function that runJavaScript
    // calls with the result.
    QJSValue callback =
        js->evaluate(QStringLiteral("(function (sink) { return function (r) { sink.take(r) } })"))
            .call({sink});
    QMetaObject::invokeMethod(webView, "runJavaScript", Q_ARG(QString, script), Q_ARG(QJSValue, callback));
    if (!QTest::qWaitFor([&] { return result.received; }, timeoutMs))
        return QStringLiteral("no answer");
    return result.value;
}

// The id is pasted into a single-quoted script string, so it must hold no quote or backslash.
bool clickElement(QQuickItem *webView, const QString &id)
{
    // Where the element's middle is in the view, and whether the pointer is over it.
    static const QString where = QStringLiteral(R"((function (id) {
        let x = 0, y = 0, element = document.getElementById(id);
        for (const frame of element ? [] : document.querySelectorAll('iframe')) {
            const inner = frame.contentDocument && frame.contentDocument.getElementById(id);
            if (inner) {
                const box = frame.getBoundingClientRect();
                x = box.left;
                y = box.top;
                element = inner;
                break;
            }
        }
        if (!element)
            return [];
        const box = element.getBoundingClientRect();
        return [x + box.left + box.width / 2, y + box.top + box.height / 2, element.matches(':hover')];
    })('%1'))");
    // A missing element gives an empty list, and a timeout gives text, so neither has three
    // entries. An element's box is relative to its own frame: a frame at x 100 with an element at
    // 10, 40 wide, gives 100 + 10 + 20 = 130.
    QVariantList at = evaluate(webView, where.arg(id)).toList();
    if (at.size() != 3)
        return false;
    const QPoint point = webView->mapToScene(QPointF(at.at(0).toReal(), at.at(1).toReal())).toPoint();
    // The page takes input only once it is shown: the pointer moves onto the element until
    // the page has seen it there, and then clicks.
    int moves = 0;
    const bool over = QTest::qWaitFor(
        [&] {
            // Alternates between two neighbouring pixels, so every attempt is a real movement.
            QTest::mouseMove(webView->window(), point + QPoint(moves++ % 2, 0));
            at = evaluate(webView, where.arg(id)).toList();
            // Only the hover flag is used from later answers; the click keeps the point measured
            // first. value(2) reads as false if the element has gone.
            return at.value(2).toBool();
        },
        30000);
    if (!over)
        return false;
    QTest::mouseClick(webView->window(), Qt::LeftButton, Qt::NoModifier, point);
    return true;
}

// The store is given pointers to auth and network, so both must stay declared before it: they are
// then built first and destroyed last.
BrowserSignIn::BrowserSignIn()
    : store({&auth, settings.signInSettings(), &network, SecureRandom::system(),
             BrowserWebAuthSession::factory()})
{
    auth.setFacebookProfileEndpoint(&network, settings.facebookProfileURL());
}

} // namespace WebViewTests

#include "WebViewTests.moc"
