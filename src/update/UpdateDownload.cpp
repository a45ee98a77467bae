/*
 * Fetches an update archive, unpacks it into a staging folder and holds the checks for the staged
 * app. downloadAndStage streams the reply into a temporary file, then runs extractUpdateArchive in
 * the background, which measures the archive before unpacking it. The validator and
 * verifyStagedVersion are separate steps that the caller runs on the returned path. Failures
 * travel as exceptions; a failed extraction removes its staging folder, while after a success that
 * folder is left to the caller.
 */
#include "UpdateDownload.h"

#include "APIError.h"
#include "AppBundle.h"
#include "BackgroundTask.h"
#include "CodeSignature.h"
#include "NetworkAwait.h"
#include "PlatformError.h"
#include "UpdateChecker.h"
#include "UpdateError.h"
#include "UpdateLogging.h"

#include <QDir>
#include <QFileInfo>
#include <QLocale>
#include <QNetworkReply>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryFile>
#include <QUuid>
#include <cerrno>
#include <dirent.h>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr qint64 kDownloadReadBufferBytes = 1 << 20;

QString uuidText()
{
    return QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper();
}

QString dataSize(qint64 bytes)
{
    return QLocale::system().formattedDataSize(bytes);
}

// Runs the unzip tool quietly with `arguments`; its output stays readable.
void startUnzip(QProcess &process, const QString &unzip, const QStringList &arguments)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("LC_ALL"), QStringLiteral("C")); // the listing's totals are parsed
    process.setProcessEnvironment(env);
    process.setProgram(unzip);
    process.setArguments(arguments);
    // With no input to read, a tool that asks a question meets end of file instead of blocking the
    // unlimited waits.
    process.setStandardInputFile(QProcess::nullDevice());
    process.setStandardErrorFile(QProcess::nullDevice());
    process.start();
    if (!process.waitForStarted(-1))
        throw PlatformError(process.errorString());
}

// Refuses an archive with more entries or more unpacked bytes than allowed, before anything of
// it is written. Sizes its directory declares over the limit are refused from the listing
// alone. The directory may also understate them (and unzip writes what the data inflates to),
// so the contents are then inflated once, to nowhere, and counted, stopping as soon as the
// count passes the limit. The limit follows the archive's real size, so a small archive is
// never inflated far.
void checkArchiveSize(const QString &archivePath, const QString &unzip, const UpdateLimits &limits)
{
    // With the default limits a 10 MiB archive may unpack to 256 MiB, the minimum, and a 100 MiB
    // one to 400 MiB.
    const qint64 maxUnpacked = limits.maxUnpackedBytes(QFileInfo(archivePath).size());
    QProcess list;
    startUnzip(list, unzip, {QStringLiteral("-Zt"), archivePath});
    list.waitForFinished(-1);
    // Matches a line such as "3 files, 1200 bytes uncompressed"; the multiline option lets it
    // start below other output.
    static const QRegularExpression totals(QStringLiteral("^(\\d+) files?, (\\d+) bytes uncompressed"),
                                           QRegularExpression::MultilineOption);
    const QRegularExpressionMatch m = totals.match(QString::fromLatin1(list.readAllStandardOutput()));
    if (!m.hasMatch()) // not an archive, or an empty one
        throw UpdateError(UpdateError::appNotFoundInZip);
    bool entriesOk = false;
    bool bytesOk = false;
    // The captures hold digits alone, so a failed conversion means a number too big for qint64,
    // which counts as over the limit.
    const qint64 entries = m.captured(1).toLongLong(&entriesOk);
    const qint64 declared = m.captured(2).toLongLong(&bytesOk);
    if (!entriesOk || entries > limits.maxEntries)
        throw PlatformError(
            QStringLiteral("The update archive holds more than %1 entries.").arg(limits.maxEntries));
    const auto tooLarge = [maxUnpacked] {
        return PlatformError(
            QStringLiteral("The update archive unpacks to more than %1.").arg(dataSize(maxUnpacked)));
    };
    if (!bytesOk || declared > maxUnpacked)
        throw tooLarge();

    QProcess inflate;
    startUnzip(inflate, unzip, {QStringLiteral("-p"), archivePath});
    qint64 total = 0;
    // The read comes before the test of `more`, so bytes that arrived as the process ended are
    // still counted. Each pass empties the buffer, so the unpacked contents never pile up in
    // memory.
    for (;;) {
        const bool more = inflate.waitForReadyRead(-1);
        total += inflate.readAllStandardOutput().size();
        if (total > maxUnpacked) {
            inflate.kill();
            // Waits for the killed process to end, as a QProcess must not be destroyed while its
            // program runs.
            inflate.waitForFinished(-1);
            throw tooLarge();
        }
        if (!more)
            break;
    }
    inflate.waitForFinished(-1);
    if (total + inflate.readAllStandardOutput().size() > maxUnpacked)
        throw tooLarge();
}

} // namespace

// Works depth first and ignores failures, so it can run during error handling without replacing
// the original exception. lstat describes a link itself, so a link to a folder is unlinked and its
// target stays untouched.
void UpdateDownload::removeTree(const QString &path)
{
    const QByteArray encoded = QFile::encodeName(path);
    struct stat st
    {
    };
    if (::lstat(encoded.constData(), &st) != 0)
        return;
    if (!S_ISDIR(st.st_mode)) {
        ::unlink(encoded.constData());
        return;
    }
    ::chmod(encoded.constData(), 0700);
    // The names are gathered and the folder closed before recursing, so no entry vanishes while it
    // is being read and deep trees don't hold one open descriptor per level.
    QStringList names;
    if (std::unique_ptr<DIR, int (*)(DIR *)> dir(::opendir(encoded.constData()), &::closedir); dir) {
        while (const dirent *d = ::readdir(dir.get())) {
            const QByteArray name(d->d_name);
            // Following ".." would climb out of the tree and delete its parent.
            if (name != "." && name != "..")
                names.append(QFile::decodeName(name));
        }
    }
    for (const QString &name : names)
        removeTree(path + QLatin1Char('/') + name);
    ::rmdir(encoded.constData());
}

// The parameters are taken by value because the coroutine outlives the call that starts it, and
// references could dangle across a co_await.
QCoro::Task<QString> UpdateDownload::downloadAndStage(QPointer<QNetworkAccessManager> session,
                                                      QNetworkRequest request, QString temp, QString unzip,
                                                      UpdateLimits limits)
{
    if (!session)
        throw TransportError(QNetworkReply::OperationCanceledError, QStringLiteral("Operation canceled"));

    // Removed when this ends: once unpacked, or after any failure.
    QTemporaryFile archive(temp + QStringLiteral("/VLMDownload-XXXXXX.zip"));
    if (!archive.open())
        throw PlatformError(
            QStringLiteral("Cannot create %1: %2").arg(archive.fileTemplate(), archive.errorString()));

    // The reply belongs to the session and can be deleted with it during the wait; the QPointer
    // then turns null.
    QPointer<QNetworkReply> reply = session->get(request);
    // Qt holds at most this much of what has arrived and is not yet written; the rest waits in
    // the connection, so memory stays small however large the download.
    reply->setReadBufferSize(kDownloadReadBufferBytes);
    bool writeFailed = false;
    bool tooLarge = false;
    qint64 received = 0;
    // Runs on each readyRead and once more after the end. Its references stay valid because the
    // locals live in the coroutine's frame while it is suspended.
    const auto save = [&archive, &writeFailed, &tooLarge, &received, &limits, reply] {
        if (!reply || writeFailed || tooLarge)
            return;
        const QByteArray chunk = reply->readAll();
        // Counted before writing, so the chunk that crosses the limit is not saved; a download of
        // exactly the limit passes.
        received += chunk.size();
        if (received > limits.maxDownloadBytes) {
            // The time-out only notices a server that stops sending; an endless reply ends here.
            tooLarge = true;
            // Queued because abort emits finished itself, which would otherwise happen inside the
            // readyRead handler.
            QMetaObject::invokeMethod(reply, &QNetworkReply::abort, Qt::QueuedConnection);
            return;
        }
        if (archive.write(chunk) < 0)
            writeFailed = true;
    };
    const QMetaObject::Connection connection =
        QObject::connect(reply, &QNetworkReply::readyRead, reply, save);
    ReplyFinished finished{reply.data()};
    co_await finished;
    QObject::disconnect(connection);
    if (!reply)
        throw TransportError(QNetworkReply::OperationCanceledError, QStringLiteral("Operation canceled"));
    // Deletion waits for the event loop, so the reply can still be read below, before the next
    // co_await.
    reply->deleteLater();
    // The status is not examined: an error page is saved like an archive and fails to unpack.
    if (!tooLarge && isTransportFailure(reply->error()))
        throw TransportError(reply->error(), reply->errorString());
    // Collects what was still buffered at the end. This may set either flag, so both are tested
    // afterwards.
    save();
    // Stopping at the limit leaves the reply with an abort error; the transport check skips that
    // case so that this message is the one reported.
    if (tooLarge)
        throw PlatformError(
            QStringLiteral("The update is larger than %1.").arg(dataSize(limits.maxDownloadBytes)));
    // Flushing brings out errors, such as a full disk, that buffered writes have not shown yet.
    if (writeFailed || !archive.flush())
        throw PlatformError(
            QStringLiteral("Cannot write %1: %2").arg(archive.fileName(), archive.errorString()));
    const QString archivePath = archive.fileName();
    // Closing keeps the file on disk. It goes when `archive` is destroyed, after the extraction
    // has read it by path.
    archive.close();

    std::function<QString()> job = [archivePath, temp, unzip, limits] {
        return extractUpdateArchive(archivePath, temp, unzip, limits);
    };
    const QCoro::Task<QString> extraction = runInBackground<QString>(std::move(job));
    QString staged = co_await extraction;
    co_return staged;
}

QString UpdateDownload::extractUpdateArchive(const QString &archivePath, const QString &tempDir,
                                             const QString &unzip, const UpdateLimits &limits)
{
    if (!QDir().mkpath(tempDir))
        throw PlatformError(QStringLiteral("Cannot create ") + tempDir);
    // mkdir fails on an existing path, so a folder that someone else made is never reused.
    const QString staging = tempDir + QStringLiteral("/VLMUpdate-") + uuidText();
    // Private to the user: the staged app is checked here and then run.
    if (::mkdir(QFile::encodeName(staging).constData(), 0700) != 0)
        throw PlatformError::fromErrno(QStringLiteral("Cannot create ") + staging, errno);

    // Starts after mkdir, so the cleanup can remove just the folder made by this call.
    try {
        checkArchiveSize(archivePath, unzip, limits);
        QProcess process;
        process.setProgram(unzip);
        // With -o a name that occurs twice is overwritten without a question.
        process.setArguments({QStringLiteral("-o"), archivePath, QStringLiteral("-d"), staging});
        process.setStandardInputFile(QProcess::nullDevice());
        process.setStandardOutputFile(QProcess::nullDevice());
        process.setStandardErrorFile(QProcess::nullDevice());
        process.start();
        if (!process.waitForStarted(-1))
            throw PlatformError(process.errorString());
        process.waitForFinished(-1);

        const QString candidate = staging + QLatin1Char('/') + QLatin1String(kAppName);
        if (!QFileInfo::exists(candidate))
            throw UpdateError(UpdateError::appNotFoundInZip);
        return candidate;
    } catch (...) {
        removeTree(staging);
        // Rethrows the same exception, so its kind still reaches installMessage.
        throw;
    }
}

// The identity moves into the returned function, which can therefore outlive this call. The cheap
// checks run first, and the signature is checked last.
UpdateDownload::AppBundleValidator UpdateDownload::defaultAppBundleValidator(UpdateIdentity identity)
{
    return [identity = std::move(identity)](const QString &stagedAppPath) {
        const QFileInfo info(stagedAppPath);
        if (info.fileName() != QLatin1String(kAppName))
            throw UpdateError(UpdateError::invalidAppBundle);
        if (!info.isDir())
            throw UpdateError(UpdateError::invalidAppBundle);
        // A bundle without an identifier is refused like one with the wrong identifier.
        const std::optional<QString> identifier = AppBundle(stagedAppPath).identifier();
        if (!identifier || *identifier != identity.identifier)
            throw UpdateError(UpdateError::invalidBundleIdentifier);
        verifyCodeSignature(stagedAppPath, identity);
    };
}

// The offer is compared as text: if "2.1.0" was offered, a staged "2.2.0" is refused although it
// is newer, and so is "2.1".
void UpdateDownload::verifyStagedVersion(const QString &stagedAppPath, const QString &offered,
                                         const QString &running)
{
    const QString version =
        AppBundle(stagedAppPath).infoString(AppBundle::kShortVersionKey).value_or(QString());
    if (version.isEmpty() || version != offered || !UpdateChecker::isNewer(version, running)) {
        qCWarning(lcUpdate, "Update rejected: it is version \"%s\", the offer was \"%s\" and this is \"%s\"",
                  qPrintable(version), qPrintable(offered), qPrintable(running));
        throw UpdateError(UpdateError::invalidVersion);
    }
}

// Turns any AppError into the one signature kind; the detailed reason goes to the log alone.
void UpdateDownload::verifyCodeSignature(const QString &stagedAppPath, const UpdateIdentity &identity)
{
    try {
        CodeSignature::verify(stagedAppPath, identity.identifier, identity.team, identity.publicKey);
    } catch (const AppError &e) {
        qCWarning(lcUpdate, "Update rejected: %s", qPrintable(e.description()));
        throw UpdateError(UpdateError::invalidCodeSignature);
    }
}
