// reply_memory api|download BYTES|endless: runs the real API client (a GET of videos.php) or
// the updater's download against a loopback site that sends a body of BYTES bytes, or one
// without end, through a network manager with an HTTP disk cache as the app's. Prints the
// outcome, the time it took and the peak resident memory of the process (VmHWM).
#include "APIClient.h"
#include "AppError.h"
#include "StreamingServer.h"
#include "UpdateChecker.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QNetworkDiskCache>
#include <QTemporaryDir>
#include <cstdio>
#include <qcorotask.h>

namespace {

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

// What the task ended with: the size of its result, or the text of its error.
template <typename T> QCoro::Task<QString> outcomeOf(QCoro::Task<T> task)
{
    try {
        const T result = co_await std::move(task);
        co_return QStringLiteral("%1 bytes").arg(result.size());
    } catch (...) {
        co_return QStringLiteral("failed: ") + errorDescription(std::current_exception());
    }
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 3 || (args[1] != u"api" && args[1] != u"download")) {
        std::fprintf(stderr, "usage: reply_memory api|download BYTES|endless\n");
        return 2;
    }
    const bool api = args[1] == u"api";
    const qint64 bytes = args[2] == u"endless" ? -1 : args[2].toLongLong();

    QTemporaryDir dir;
    QNetworkAccessManager network;
    auto *cache = new QNetworkDiskCache(&network);
    cache->setCacheDirectory(dir.filePath(QStringLiteral("http")));
    cache->setMaximumCacheSize(200LL * 1024 * 1024);
    network.setCache(cache);

    const QByteArray head = R"({"ok":true,"videos":[]})";
    StreamingServer site({.contentType = api ? "application/json" : "application/zip",
                          .head = head,
                          .fillerBytes = bytes < 0 ? -1 : bytes - head.size()});
    if (!site.start()) {
        std::fprintf(stderr, "cannot listen on 127.0.0.1\n");
        return 1;
    }

    const qint64 before = peakResidentKiB();
    QElapsedTimer timer;
    timer.start();
    QString outcome;
    if (api) {
        APIClient client(site.apiBaseUrl(), QStringLiteral("key"), &network);
        outcome = QCoro::waitFor(outcomeOf(client.getBytes(QStringLiteral("videos.php"), {}, false)));
    } else {
        UpdateServices services;
        services.session = &network;
        services.tempDir = dir.path();
        UpdateChecker checker(QStringLiteral("key"), site.apiBaseUrl(), dir.path(), {}, {}, {}, services);
        outcome = QCoro::waitFor(outcomeOf(checker.defaultDownloadAndStage(
            QUrl(site.apiBaseUrl().toString() + QStringLiteral("mac-download.php")))));
    }
    const double seconds = timer.elapsed() / 1000.0;
    std::printf("%s %s: %s\n", qPrintable(args[1]), qPrintable(args[2]), qPrintable(outcome));
    std::printf("sent %.1f MiB in %.1f s; peak resident memory %.1f MiB (%.1f MiB before the request)\n",
                site.bytesSent() / 1048576.0, seconds, peakResidentKiB() / 1024.0, before / 1024.0);
    return 0;
}
