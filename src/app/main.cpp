#include "AppSettings.h"
#include "AuthStore.h"
#include "BrowserWebAuthSession.h"

#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QQmlExtensionPlugin>
#include <QQuickStyle>
#include <QtWebEngineQuick>
#include <cstdio>
#include <memory>

Q_IMPORT_QML_PLUGIN(VelmoraPlugin)

int main(int argc, char *argv[])
{
    // The sign-in window's callback schemes and web view must be set up before the
    // application object exists.
    {
        const std::unique_ptr<AppSettings> early(AppSettings::fromFile(AppSettings::defaultFilePath()));
        BrowserWebAuthSession::registerCallbackSchemes(AuthStore::callbackSchemes(*early));
    }
    QtWebEngineQuick::initialize();
    QGuiApplication app(argc, argv);
    QGuiApplication::setOrganizationName(QStringLiteral("Velmora"));
    QGuiApplication::setApplicationName(QStringLiteral("Velmora"));
    QGuiApplication::setApplicationVersion(QStringLiteral(VELMORA_VERSION));

    auto *settings = AppSettings::fromFile(AppSettings::defaultFilePath(), &app);
    if (const QStringList problems = settings->problems(); !problems.isEmpty()) {
        std::fprintf(stderr, "Velmora cannot start: the settings in %s are not usable:\n",
                     qPrintable(AppSettings::defaultFilePath()));
        for (const QString &p : problems)
            std::fprintf(stderr, "  - %s\n", qPrintable(p));
        return 2;
    }

    QQuickStyle::setStyle(QStringLiteral("Basic"));
    QQmlApplicationEngine engine;
    engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
    engine.setInitialProperties({{QStringLiteral("settings"), QVariant::fromValue(settings)}});
    QObject::connect(
        &engine, &QQmlApplicationEngine::objectCreationFailed, &app, [] { QCoreApplication::exit(1); },
        Qt::QueuedConnection);
    engine.load(QUrl(QStringLiteral("qrc:/qt/qml/Velmora/Main.qml")));
    return app.exec();
}
