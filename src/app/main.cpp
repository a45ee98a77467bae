#include "AppSettings.h"
#include "AuthStore.h"
#include "ContentViewModel.h"
#include "GraphicsDriverPreload.h"
#include "PictureNetworkAccess.h"
#include "SingleInstance.h"
#include "SymbolIcon.h"
#include "VelmoraApp.h"
#include "WebViews.h"

#include <QCryptographicHash>
#include <QGuiApplication>
#include <QIcon>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQmlExtensionPlugin>
#include <QQuickStyle>
#include <QQuickWindow>
#include <cstdio>
#include <memory>
#include <optional>

Q_IMPORT_QML_PLUGIN(VelmoraPlugin)
Q_IMPORT_QML_PLUGIN(VelmoraScreensPlugin)

int main(int argc, char *argv[])
{
    // Qt Quick packs small images into one texture atlas sized to the screen (2048×1024 for a
    // 1440×900 window, 8 MiB), which is allocated and uploaded with the first frame. The app's
    // small images (tab icons, avatars, badges) fill a fraction of 512×512; larger images get
    // textures of their own either way. Set in the environment, the sizes are left alone.
    for (const char *name : {"QSG_ATLAS_WIDTH", "QSG_ATLAS_HEIGHT"})
        if (!qEnvironmentVariableIsSet(name))
            qputenv(name, "512");

    QGuiApplication app(argc, argv);
    QGuiApplication::setOrganizationName(QStringLiteral("Velmora"));
    QGuiApplication::setApplicationName(QStringLiteral("Velmora"));
    QGuiApplication::setApplicationVersion(QStringLiteral(VELMORA_VERSION));
    QGuiApplication::setDesktopFileName(QStringLiteral("org.velmora.Velmora"));
    QGuiApplication::setWindowIcon(QIcon(QStringLiteral(":/velmora/icons/velmora.svg")));
    SymbolIcon::useTheme();

    auto *settings = AppSettings::fromFile(AppSettings::defaultFilePath(), &app);
    if (const QStringList problems = settings->problems(); !problems.isEmpty()) {
        std::fprintf(stderr, "Velmora cannot start: the settings in %s are not usable:\n",
                     qPrintable(AppSettings::defaultFilePath()));
        for (const QString &p : problems)
            std::fprintf(stderr, "  - %s\n", qPrintable(p));
        return 2;
    }
    WebViews::registerCallbackSchemes(AuthStore::callbackSchemes(settings->signInSettings()));

    // Site links arrive as arguments (the desktop entry passes them); a second start hands
    // them to the running app and ends.
    const QStringList links = QGuiApplication::arguments().mid(1);
    // One running app per user and settings file.
    SingleInstance instance(
        QStringLiteral("velmora-") +
        QString::fromLatin1(
            QCryptographicHash::hash(AppSettings::defaultFilePath().toUtf8(), QCryptographicHash::Sha256)
                .toHex()
                .left(12)));
    if (instance.forwardToRunning(links))
        return 0;
    instance.listen();

    // Made once the graphics driver is loading (below), and gone after the engine.
    std::optional<VelmoraApp> velmoraApp;

    QQuickStyle::setStyle(QStringLiteral("Basic"));
    QQmlEngine engine;
    // The site's pictures load through it: http(s) only, each up to a limit.
    PictureNetworkAccessFactory::install(&engine);
    QObject::connect(&engine, &QQmlEngine::quit, &app, &QCoreApplication::quit, Qt::QueuedConnection);
    QObject::connect(&engine, &QQmlEngine::exit, &app, &QCoreApplication::exit, Qt::QueuedConnection);
    engine.addImportPath(QStringLiteral("qrc:/qt/qml"));

    // The graphics driver takes long to load, and loading a library or starting a thread waits
    // while another thread loads one (see GraphicsDriverPreload). So the plugins of the modules
    // the interface imports load first; then the driver loads on a worker thread while this one
    // makes the app object, compiles the interface and builds its content, which is plain work.
    // The window, whose creation needs the driver, comes last.
    {
        QQmlComponent imports(&engine);
        // The style's own controls import its impl module.
        imports.setData("import QtQuick\nimport QtQuick.Controls\nimport QtQuick.Controls.Basic\n"
                        "import QtQuick.Controls.Basic.impl\nimport QtQuick.Controls.impl\n"
                        "import Velmora\nQtObject {}\n",
                        QUrl());
    }
    GraphicsDriverPreload driver;
    driver.start();
    VelmoraApp &velmora = velmoraApp.emplace(VelmoraApp::Options{.settings = settings});
    QQmlComponent windowComponent(&engine, QUrl(QStringLiteral("qrc:/qt/qml/Velmora/Main.qml")));
    QQmlComponent contentComponent(&engine, QUrl(QStringLiteral("qrc:/qt/qml/Velmora/ContentView.qml")));
    const auto printErrors = [](const QQmlComponent &component) {
        for (const QQmlError &error : component.errors())
            std::fprintf(stderr, "%s\n", qPrintable(error.toString()));
    };
    // Creating from a component that did not compile would crash.
    for (const QQmlComponent *component : {&windowComponent, &contentComponent})
        if (!component->isReady()) {
            printErrors(*component);
            return 1;
        }
    const QVariant appObject = QVariant::fromValue(&velmora);
    // tools/bench-startup.sh measures the shell alone too, as it is before Home is built.
    const bool buildsHome = !qEnvironmentVariableIsSet("VELMORA_BENCH_WITHOUT_HOME");
    std::unique_ptr<QObject> content(contentComponent.createWithInitialProperties(
        {{QStringLiteral("app"), appObject}, {QStringLiteral("buildsHome"), buildsHome}}));
    if (!content) {
        printErrors(contentComponent);
        return 1;
    }
    driver.wait();
    std::unique_ptr<QObject> root(windowComponent.createWithInitialProperties(
        {{QStringLiteral("app"), appObject},
         {QStringLiteral("content"), QVariant::fromValue(content.get())}}));
    auto *window = qobject_cast<QQuickWindow *>(root.get());
    if (!window) {
        printErrors(windowComponent);
        return 1;
    }
    // The window's item tree owns the content from here; the window goes before the engine.
    content.release()->setParent(window);

    // Work the first frame does not need starts after it.
    auto started = std::make_shared<QMetaObject::Connection>();
    *started = QObject::connect(window, &QQuickWindow::frameSwapped, &velmora, [started, &velmora] {
        QObject::disconnect(*started);
        QMetaObject::invokeMethod(&velmora, &VelmoraApp::windowAppeared, Qt::QueuedConnection);
    });

    const auto openLinks = [&velmora](const QStringList &urls) {
        for (const QString &url : urls)
            velmora.content()->handleDeepLink(QUrl(url, QUrl::StrictMode));
    };
    openLinks(links);
    QObject::connect(&instance, &SingleInstance::linksReceived, &velmora,
                     [window, openLinks](const QStringList &urls) {
                         openLinks(urls);
                         window->raise();
                         window->requestActivate();
                     });
    return app.exec();
}
