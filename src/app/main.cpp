#include "AppSettings.h"
#include "AuthStore.h"
#include "BrowserWebAuthSession.h"
#include "ContentViewModel.h"
#include "SingleInstance.h"
#include "VelmoraApp.h"

#include <QCryptographicHash>
#include <QGuiApplication>
#include <QIcon>
#include <QQmlApplicationEngine>
#include <QQmlExtensionPlugin>
#include <QQuickStyle>
#include <QQuickWindow>
#include <cstdio>
#include <memory>

Q_IMPORT_QML_PLUGIN(VelmoraPlugin)

int main(int argc, char *argv[])
{
    QGuiApplication app(argc, argv);
    QGuiApplication::setOrganizationName(QStringLiteral("Velmora"));
    QGuiApplication::setApplicationName(QStringLiteral("Velmora"));
    QGuiApplication::setApplicationVersion(QStringLiteral(VELMORA_VERSION));
    QGuiApplication::setDesktopFileName(QStringLiteral("velmora"));
    QGuiApplication::setWindowIcon(QIcon(QStringLiteral(":/velmora/icons/velmora.svg")));
    if (QIcon::themeName().isEmpty() || QIcon::themeName() == u"hicolor")
        QIcon::setThemeName(QStringLiteral("Adwaita"));

    auto *settings = AppSettings::fromFile(AppSettings::defaultFilePath(), &app);
    if (const QStringList problems = settings->problems(); !problems.isEmpty()) {
        std::fprintf(stderr, "Velmora cannot start: the settings in %s are not usable:\n",
                     qPrintable(AppSettings::defaultFilePath()));
        for (const QString &p : problems)
            std::fprintf(stderr, "  - %s\n", qPrintable(p));
        return 2;
    }
    BrowserWebAuthSession::registerCallbackSchemes(AuthStore::callbackSchemes(*settings));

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

    VelmoraApp velmora({.settings = settings});

    QQuickStyle::setStyle(QStringLiteral("Basic"));
    QQmlApplicationEngine engine;
    engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
    engine.setInitialProperties({{QStringLiteral("app"), QVariant::fromValue(&velmora)}});
    QObject::connect(
        &engine, &QQmlApplicationEngine::objectCreationFailed, &app, [] { QCoreApplication::exit(1); },
        Qt::QueuedConnection);
    engine.load(QUrl(QStringLiteral("qrc:/qt/qml/Velmora/Main.qml")));
    if (engine.rootObjects().isEmpty())
        return 1;

    // Work the first frame does not need starts after it.
    auto *window = qobject_cast<QQuickWindow *>(engine.rootObjects().constFirst());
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
