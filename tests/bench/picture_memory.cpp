// picture_memory app|plain BYTES|endless: loads one QML Image from a loopback site that sends
// a picture of BYTES bytes, or one without end, through a QML engine with the app's network
// access (app) or Qt's own (plain). A load that has not ended when 1 GiB has been sent is
// stopped there. Prints the outcome, what was sent, the time it took and the peak resident
// memory of the process (VmHWM).
#include "PictureNetworkAccess.h"
#include "StreamingServer.h"

#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QTimer>
#include <cstdio>
#include <memory>

namespace {

constexpr qint64 kStopAfterBytes = qint64(1) << 30;

qint64 peakResidentKiB()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n'))
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').first().toLongLong();
    return -1;
}

} // namespace

int main(int argc, char *argv[])
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 3 || (args[1] != u"app" && args[1] != u"plain")) {
        std::fprintf(stderr, "usage: picture_memory app|plain BYTES|endless\n");
        return 2;
    }
    const qint64 bytes = args[2] == u"endless" ? -1 : args[2].toLongLong();

    StreamingServer site({.contentType = "image/png", .fillerBytes = bytes});
    if (!site.start()) {
        std::fprintf(stderr, "cannot listen on 127.0.0.1\n");
        return 1;
    }
    QQmlEngine engine;
    if (args[1] == u"app")
        PictureNetworkAccessFactory::install(&engine);
    QQmlComponent component(&engine);
    component.setData("import QtQuick\nImage { asynchronous: true }\n", QUrl());

    const qint64 before = peakResidentKiB();
    QElapsedTimer timer;
    timer.start();
    std::unique_ptr<QObject> image(component.createWithInitialProperties(
        {{QStringLiteral("source"), site.baseUrl().resolved(QUrl(QStringLiteral("/picture.png")))}}));
    if (!image) {
        std::fprintf(stderr, "%s\n", qPrintable(component.errorString()));
        return 1;
    }
    // Image.status: Null, Ready, Loading, Error.
    const auto status = [&image] { return image->property("status").toInt(); };
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, &app, [&] {
        if (status() != 2 || site.bytesSent() >= kStopAfterBytes)
            app.quit();
    });
    poll.start(10);
    app.exec();
    const double seconds = timer.elapsed() / 1000.0;
    const char *outcome = status() == 1 ? "loaded" : status() == 3 ? "failed" : "still loading, stopped";
    std::printf("%s %s: %s\n", qPrintable(args[1]), qPrintable(args[2]), outcome);
    std::printf("sent %.1f MiB in %.1f s; peak resident memory %.1f MiB (%.1f MiB before the load)\n",
                site.bytesSent() / 1048576.0, seconds, peakResidentKiB() / 1024.0, before / 1024.0);
    return 0;
}
