#include "MainWindowFixture.h"

#include "PictureNetworkAccess.h"
#include "RenderSupport.h"
#include "SampleSite.h"
#include "ViewWalk.h"

#include <QDir>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QQmlComponent>
#include <QQuickItem>
#include <QQuickWindow>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTest>
#include <algorithm>

MainWindowFixture::MainWindowFixture(const QString &sampleDir)
{
    // An item view that cannot make its header, footer or section component, or a Loader its
    // item, leaves that part out with no QML error, only these warnings: a test that sees one
    // fails.
    QTest::failOnWarning(QRegularExpression(QStringLiteral("Component is not ready")));
    QTest::failOnWarning(QRegularExpression(QStringLiteral("Cannot instantiate bound component")));
    SampleSite::install(site, sampleDir);
    site.start();
    settings = std::make_unique<AppSettings>(QVariantMap{
        {QStringLiteral("siteBaseURL"), site.baseUrl().toString()}, {QStringLiteral("apiKey"), "k"}});
    VelmoraApp::Options options;
    options.settings = settings.get();
    options.clock = &clock;
    options.dataDir = dir.filePath(QStringLiteral("data"));
    options.cacheDir = dir.filePath(QStringLiteral("cache"));
    options.appBundlePath = dir.filePath(QStringLiteral("Velmora.app"));
    options.hostedAuth = &auth;
    options.documents = &documents;
    options.updateServices.tempDir = dir.filePath(QStringLiteral("tmp"));
    QDir().mkpath(options.updateServices.tempDir);
    app = std::make_unique<VelmoraApp>(options);
    PictureNetworkAccessFactory::install(&engine);
    engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
    RenderSupport::useAppLook();
}

MainWindowFixture::~MainWindowFixture()
{
    root.reset();
    app.reset();
}

bool MainWindowFixture::open()
{
    QQmlComponent windowComponent(&engine, QUrl(QStringLiteral("qrc:/qt/qml/Velmora/Main.qml")));
    QQmlComponent contentComponent(&engine, QUrl(QStringLiteral("qrc:/qt/qml/Velmora/ContentView.qml")));
    const QVariant appObject = QVariant::fromValue(app.get());
    std::unique_ptr<QObject> content(contentComponent.createWithInitialProperties({{"app", appObject}}));
    if (!content) {
        qWarning().noquote() << contentComponent.errorString();
        return false;
    }
    root.reset(windowComponent.createWithInitialProperties(
        {{"app", appObject}, {"content", QVariant::fromValue(content.get())}}));
    auto *w = window();
    if (!w) {
        qWarning().noquote() << windowComponent.errorString();
        return false;
    }
    content.release()->setParent(w);
    w->show();
    w->requestActivate();
    return QTest::qWaitForWindowActive(w);
}

QQuickWindow *MainWindowFixture::window() const
{
    return qobject_cast<QQuickWindow *>(root.get());
}

bool MainWindowFixture::frame()
{
    QSignalSpy drawn(window(), &QQuickWindow::frameSwapped);
    window()->update();
    return drawn.wait(10000);
}

bool MainWindowFixture::loaded() const
{
    // The manager parents the replies it makes until they are deleted.
    const QList<QNetworkReply *> replies = app->network()->findChildren<QNetworkReply *>();
    return std::all_of(replies.cbegin(), replies.cend(), [](QNetworkReply *r) { return r->isFinished(); }) &&
           ViewWalk::picturesLoaded(window()->contentItem());
}

QQuickItem *MainWindowFixture::find(const QString &objectName) const
{
    // Walks the item tree, not the object tree: delegates live under their views. A popup is
    // no item: it is found among its item's objects and stands for the item it shows in.
    QList<QQuickItem *> queue{window()->contentItem()};
    while (!queue.isEmpty()) {
        QQuickItem *item = queue.takeFirst();
        if (!item->isVisible())
            continue;
        if (item->objectName() == objectName)
            return item;
        for (QObject *child : item->children()) {
            if (child->objectName() != objectName || qobject_cast<QQuickItem *>(child))
                continue;
            auto *content = child->property("contentItem").value<QQuickItem *>();
            if (child->property("opened").toBool() && content && content->parentItem())
                return content->parentItem();
        }
        queue.append(RenderSupport::walkedChildren(item));
    }
    return nullptr;
}
