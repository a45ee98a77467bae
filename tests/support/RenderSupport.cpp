#include "RenderSupport.h"

#include <QBuffer>
#include <QEventLoop>
#include <QIcon>
#include <QImage>
#include <QQuickStyle>
#include <QTimer>

namespace {

int qmlWarnings = 0;
QtMessageHandler previousHandler = nullptr;

void countingHandler(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (type != QtDebugMsg && type != QtInfoMsg && message.contains(QStringLiteral(".qml:")))
        ++qmlWarnings;
    previousHandler(type, context, message);
}

} // namespace

namespace RenderSupport {

void settle(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

bool settleUntil(const std::function<bool()> &done)
{
    for (int i = 0; i < 200 && !done(); ++i)
        settle(10);
    return done();
}

void preferOffscreen()
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
}

void prepareRendering()
{
    QQuickStyle::setStyle(QStringLiteral("Basic"));
    QIcon::setThemeSearchPaths(QIcon::themeSearchPaths() << QStringLiteral("/usr/share/icons"));
    QIcon::setThemeName(QStringLiteral("Adwaita"));
    previousHandler = qInstallMessageHandler(countingHandler);
}

int qmlWarningCount()
{
    return qmlWarnings;
}

QByteArray pngBytes(const QImage &image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

} // namespace RenderSupport
