#pragma once

#include "Clock.h"
#include "UpdateTools.h"

#include <QNetworkAccessManager>
#include <QString>
#include <functional>

// What the updater uses of the machine, fixed at construction; tests replace any of it.
struct UpdateServices
{
    QNetworkAccessManager *session = nullptr;
    Clock *clock = nullptr; // SystemClock when null
    QString siteHost;       // downloads come only from this host
    QString mainBundlePath; // the running app's folder; AppBundle::mainBundlePath() when empty
    QString tempDir;        // QDir::tempPath() when empty
    UpdateTools tools;
    std::function<qint64()> processId;        // the running app's; this process when empty
    std::function<void(int)> exitApplication; // ends the event loop when empty
};
