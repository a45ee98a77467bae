#pragma once

#include "Clock.h"
#include "UpdateTools.h"

#include <QNetworkAccessManager>
#include <QString>
#include <algorithm>
#include <functional>
#include <limits>

// How large an update may be. An archive over a limit is refused before anything of it stays
// on disk.
struct UpdateLimits
{
    // Unpacked, the files' contents may come to this many times the archive's own size.
    static constexpr qint64 kUnpackedPerArchiveByte = 4;

    qint64 maxDownloadBytes = qint64(1) << 30;
    // Whatever the archive's size, it may unpack to this much: an app folder up to this size
    // fits however well it packs.
    qint64 minUnpackedBytes = qint64(256) << 20;
    qint64 maxEntries = 100'000;           // files, folders and links in the archive
    qint64 maxFeedBytes = qint64(1) << 20; // the update feed's reply

    // The most the files of an archive of `archiveBytes` bytes may unpack to.
    qint64 maxUnpackedBytes(qint64 archiveBytes) const
    {
        const qint64 relative = archiveBytes > std::numeric_limits<qint64>::max() / kUnpackedPerArchiveByte
                                    ? std::numeric_limits<qint64>::max()
                                    : archiveBytes * kUnpackedPerArchiveByte;
        return std::max(minUnpackedBytes, relative);
    }
};

// What the updater uses of the machine, fixed at construction; tests replace any of it.
struct UpdateServices
{
    QNetworkAccessManager *session = nullptr;
    Clock *clock = nullptr; // SystemClock when null
    QString siteHost;       // downloads come only from this host
    QString mainBundlePath; // the running app's folder; AppBundle::mainBundlePath() when empty
    QString tempDir;        // QDir::tempPath() when empty
    // Where a failed installer script leaves its reason for the next start; none when empty.
    QString installStatusPath;
    UpdateTools tools;
    UpdateLimits limits;
    std::function<qint64()> processId;        // the running app's; this process when empty
    std::function<void(int)> exitApplication; // ends the event loop when empty
};
