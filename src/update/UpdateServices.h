#pragma once

#include "Clock.h"
#include "UpdateTools.h"

#include <QNetworkAccessManager>
#include <QString>
#include <functional>

// How large an update may be. An archive over a limit is refused before anything of it stays
// on disk.
struct UpdateLimits
{
    qint64 maxDownloadBytes = qint64(1) << 30;
    qint64 maxUnpackedBytes = qint64(4) << 30; // the files' contents, as unpacked
    qint64 maxEntries = 100'000;               // files, folders and links in the archive
    qint64 maxFeedBytes = qint64(1) << 20;     // the update feed's reply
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
