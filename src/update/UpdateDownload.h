#pragma once

#include "UpdateIdentity.h"
#include "UpdateServices.h"

#include <QNetworkAccessManager>
#include <QNetworkRequest>
#include <QPointer>
#include <QString>
#include <functional>
#include <qcorotask.h>

// The steps of an update after the member agreed to it: downloading the archive, unpacking it
// into a private staging folder and verifying the staged app. Holds no state of its own; the
// blocking steps are safe off the main thread.
class UpdateDownload
{
public:
    static constexpr auto kAppName = "Velmora.app";

    using AppBundleValidator = std::function<void(const QString &stagedAppPath)>;

    // Downloads `request` into a temporary archive in `temp`, written as it arrives and
    // refused once over the download limit, then unpacks it off the main thread and returns the
    // path of the staged app.
    static QCoro::Task<QString> downloadAndStage(QPointer<QNetworkAccessManager> session,
                                                 QNetworkRequest request, QString temp, QString unzip,
                                                 UpdateLimits limits);

    // Unpacks the archive into a fresh private folder "VLMUpdate-<UUID>" in `tempDir` and returns
    // the path of "Velmora.app" at its top. An archive over the limits is refused before it is
    // unpacked, and the folder is removed again on any failure. Blocking; runs off the main thread.
    static QString extractUpdateArchive(const QString &archivePath, const QString &tempDir,
                                        const QString &unzip, const UpdateLimits &limits = {});

    // The validator the app passes: name, folder, identifier, then our code signature.
    static AppBundleValidator defaultAppBundleValidator(UpdateIdentity identity);
    static void verifyCodeSignature(const QString &stagedAppPath, const UpdateIdentity &identity);

    // The staged app must be the version the member agreed to install, newer than this one.
    // Reads only the staged app; safe off the main thread.
    static void verifyStagedVersion(const QString &stagedAppPath, const QString &offered,
                                    const QString &running);

    // Removes `path` and everything below it without following links. Folders are made writable
    // first: an archive may have unpacked read-only ones.
    static void removeTree(const QString &path);
};
