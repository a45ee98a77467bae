/*
 * Checks the update feed and, on request, downloads, verifies and installs the offered version,
 * publishing its state through setters that signal a change. A check leaves a version and a
 * download location behind; installUpdate takes these, has the app staged, verifies it on a
 * background thread and passes it to the install runner. The default runner starts a detached
 * shell script and schedules the app's exit; a failure text left by the script is picked up by
 * readInstallStatus. Both coroutines may outlive the object, so after a suspension they test a
 * QPointer before touching members.
 */
#include "UpdateChecker.h"

#include "APIError.h"
#include "AppBundle.h"
#include "BackgroundTask.h"
#include "InstallReplacementPaths.h"
#include "InstallerScript.h"
#include "NetworkAwait.h"
#include "PlatformError.h"
#include "RegularFile.h"
#include "ReplyBody.h"
#include "UpdateDownload.h"
#include "UpdateError.h"
#include "UpdateLogging.h"
#include "UpdateManifest.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QNetworkReply>
#include <QProcess>
#include <QRegularExpression>
#include <QSaveFile>
#include <QSettings>
#include <QUuid>
#include <unistd.h>

namespace {

// Both timeouts go to setTransferTimeout, which aborts a transfer when no bytes move for that
// long. A slow download that keeps moving may therefore take longer than 60 seconds in total.
constexpr int kFeedTimeoutMs = 10'000;
constexpr int kDownloadTimeoutMs = 60'000;
constexpr qint64 kExitDelayMs = 500;
constexpr qint64 kMaxStatusBytes = 4096;

QString uuidText()
{
    return QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper();
}

// The app's own settings, where the time of the last good feed reply is kept.
QSettings localSettings()
{
    return QSettings(QStringLiteral("Velmora"), QStringLiteral("Velmora"));
}

// The whole numbers of a version text; a piece that is not one is left out.
QList<qint64> versionNumbers(const QString &version)
{
    // Anchored to the whole piece: "$" alone also matches before a final line feed.
    static const QRegularExpression number(
        QRegularExpression::anchoredPattern(QStringLiteral("[+-]?[0-9]+")));
    QList<qint64> out;
    for (const QString &piece : version.split(QLatin1Char('.'), Qt::SkipEmptyParts)) {
        // "1.2.3-beta" gives 1 and 2, as "3-beta" is not a whole number. The test comes before
        // toLongLong, which would also accept surrounding spaces.
        if (!number.match(piece).hasMatch())
            continue;
        bool ok = false;
        const qint64 n = piece.toLongLong(&ok);
        // Digits that do not fit into 64 bits fail the conversion and are left out as well.
        if (ok)
            out.append(n);
    }
    return out;
}

} // namespace

// m_session and m_clock read the member m_services, since the parameter has been moved from by
// then. Members are initialised in the order of their declaration, so m_services must be declared
// before both.
UpdateChecker::UpdateChecker(QString apiKey, QUrl endpoint, QString appBundlePath,
                             AppBundleValidator appBundleValidator, DownloadAndStage downloadAndStageOverride,
                             InstallRunner installRunnerOverride, UpdateServices services, QObject *parent)
    : QObject(parent), m_apiKey(std::move(apiKey)), m_endpoint(std::move(endpoint)),
      m_appBundlePath(std::move(appBundlePath)), m_appBundleValidator(std::move(appBundleValidator)),
      m_downloadAndStageOverride(std::move(downloadAndStageOverride)),
      m_installRunnerOverride(std::move(installRunnerOverride)), m_services(std::move(services)),
      m_session(m_services.session), m_clock(m_services.clock ? m_services.clock : SystemClock::instance())
{}

// ---- published state ----

template <typename T> void UpdateChecker::assign(T &field, T value, void (UpdateChecker::*changed)())
{
    // An equal value sends no signal, and the field is set before the signal goes out, so a
    // directly connected slot reads the new value.
    if (field == value)
        return;
    field = std::move(value);
    Q_EMIT(this->*changed)();
}

void UpdateChecker::setUpdateAvailable(bool value)
{
    assign(m_updateAvailable, value, &UpdateChecker::updateAvailableChanged);
}

void UpdateChecker::setAvailableVersion(const QString &value)
{
    assign(m_availableVersion, value, &UpdateChecker::availableVersionChanged);
}

void UpdateChecker::setIsChecking(bool value)
{
    assign(m_isChecking, value, &UpdateChecker::isCheckingChanged);
}

void UpdateChecker::setIsUpToDate(bool value)
{
    assign(m_isUpToDate, value, &UpdateChecker::isUpToDateChanged);
}

void UpdateChecker::setCheckError(std::optional<UpdateCheckError> value)
{
    assign(m_checkError, value, &UpdateChecker::checkErrorChanged);
}

void UpdateChecker::setUpdatePhase(UpdatePhase value)
{
    assign(m_updatePhase, value, &UpdateChecker::updatePhaseChanged);
}

void UpdateChecker::setInstallError(std::optional<QString> value)
{
    assign(m_installError, std::move(value), &UpdateChecker::installErrorChanged);
}

void UpdateChecker::setPendingDownloadURL(const QUrl &value)
{
    assign(m_pendingDownloadURL, std::optional(value), &UpdateChecker::pendingDownloadURLChanged);
}

QVariant UpdateChecker::installErrorValue() const
{
    return m_installError ? QVariant(*m_installError) : QVariant();
}

void UpdateChecker::setInstallErrorValue(const QVariant &value)
{
    // An invalid or null variant clears the error; an empty string does not, and is stored as an
    // error with an empty text.
    setInstallError(value.isValid() && !value.isNull() ? std::optional(value.toString()) : std::nullopt);
}

void UpdateChecker::dismissUpdate()
{
    setUpdateAvailable(false);
}

void UpdateChecker::startCheckForUpdates(bool force)
{
    // The returned task is dropped on purpose: a QCoro task starts at once and runs on without its
    // handle.
    checkForUpdates(force);
}

void UpdateChecker::startInstallUpdate()
{
    installUpdate();
}

// ---- configuration ----

QString UpdateChecker::tempDir() const
{
    return m_services.tempDir.isEmpty() ? QDir::tempPath() : m_services.tempDir;
}

QString UpdateChecker::mainBundlePath() const
{
    return m_services.mainBundlePath.isEmpty() ? AppBundle::mainBundlePath() : m_services.mainBundlePath;
}

QString UpdateChecker::localVersion() const
{
    const AppBundle bundle(mainBundlePath());
    // Without an info dictionary the version built into the program counts. A dictionary that
    // lacks the version key gives "0.0.0" instead, below any release with a positive number.
    if (!bundle.infoDictionary()) {
        const QString built = QCoreApplication::applicationVersion();
        return built.isEmpty() ? QStringLiteral("0.0.0") : built;
    }
    return bundle.infoString(AppBundle::kShortVersionKey).value_or(QStringLiteral("0.0.0"));
}

void UpdateChecker::readInstallStatus()
{
    const QString path = m_services.installStatusPath;
    if (path.isEmpty())
        return;
    QString reason;
    try {
        // A file over 4096 bytes throws and so counts as no status. The file is removed whether or
        // not it could be read, so a reason is shown once and not again at the next start.
        reason = QString::fromUtf8(readRegularFile(path, kMaxStatusBytes)).trimmed();
    } catch (const AppError &e) {
        // None was left (the usual case), or something that is no status of ours.
        qCDebug(lcUpdate, "No installation status read: %s", qPrintable(e.description()));
    }
    ::unlink(QFile::encodeName(path).constData());
    if (!reason.isEmpty())
        setInstallError(reason);
}

double UpdateChecker::nowSeconds() const
{
    return double(m_clock->now().toMSecsSinceEpoch()) / 1000.0;
}

QNetworkRequest UpdateChecker::makeRequest(const QUrl &url, int timeoutMs) const
{
    QNetworkRequest request(url);
    request.setTransferTimeout(timeoutMs);
    // The API key never follows a redirect to another origin.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::SameOriginRedirectPolicy);
    request.setRawHeader("X-Api-Key", m_apiKey.toUtf8());
    return request;
}

// ---- check ----

bool UpdateChecker::isNewer(const QString &remote, const QString &local)
{
    const QList<qint64> r = versionNumbers(remote);
    const QList<qint64> l = versionNumbers(local);
    // The shorter list is filled up with zeros, so "1.2" equals "1.2.0". Pieces compare as
    // numbers, not text: "1.10" is newer than "1.9" because 10 > 9.
    for (qsizetype i = 0; i < std::max(r.size(), l.size()); ++i) {
        const qint64 a = i < r.size() ? r[i] : 0;
        const qint64 b = i < l.size() ? l[i] : 0;
        if (a != b)
            return a > b;
    }
    return false;
}

bool UpdateChecker::isAllowedDownloadURL(const QUrl &url) const
{
    // The host must match as a whole, so a subdomain of siteHost is refused, and with an empty
    // siteHost every location is. The path is compared after percent-decoding.
    return !url.scheme().isEmpty() && url.scheme().toLower() == u"https" && !url.host().isEmpty() &&
           url.host().toLower() == m_services.siteHost.toLower() &&
           url.path(QUrl::FullyDecoded) == u"/api/mac-download.php";
}

QCoro::Task<void> UpdateChecker::checkForUpdates(bool force)
{
    // The code up to the first co_await runs inside the call itself, so the flag is set before the
    // caller gets control back, and a second call during a check ends here.
    if (m_isChecking)
        co_return;
    if (!force) {
        // A missing entry reads as 0, which the test on last takes as "never checked", so the
        // first check goes ahead.
        const double last = localSettings().value(lastCheckKey()).toDouble();
        if (last > 0 && nowSeconds() - last < kCheckInterval)
            co_return;
    }
    // Set before the results are cleared: a slot that reacts to one of those signals by starting a
    // check is then turned away by the guard above.
    setIsChecking(true);
    setIsUpToDate(false);
    setUpdateAvailable(false);
    setAvailableVersion({});
    setCheckError(std::nullopt);
    setInstallError(std::nullopt);

    QPointer<UpdateChecker> self(this);
    if (!m_session) {
        setCheckError(UpdateCheckError::network());
        setIsChecking(false);
        co_return;
    }
    QPointer<QNetworkReply> reply = m_session->get(makeRequest(m_endpoint, kFeedTimeoutMs));
    ReplyBody received(reply.data(), m_services.limits.maxFeedBytes);
    ReplyFinished finished{reply.data()};
    co_await finished;
    if (!self) {
        // The checker is gone, so only locals may be used; the reply, if it still exists, is still
        // to be released.
        if (reply)
            reply->deleteLater();
        co_return;
    }

    std::optional<QByteArray> body;
    received.take();
    // An oversized body is kept out of the network errors even when the reply carries one. With
    // status 200 it ends as an invalid response further down, and with another status as a server
    // error.
    if (!reply || (!received.tooLarge() && isTransportFailure(reply->error()))) {
        setCheckError(UpdateCheckError::network());
    } else if (const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
               !status.isValid()) {
        setCheckError(UpdateCheckError::server(0));
    } else if (status.toInt() != 200) {
        setCheckError(UpdateCheckError::server(status.toInt()));
    } else {
        // Stored before the body is read: an unusable 200 reply still starts the daily wait.
        localSettings().setValue(lastCheckKey(), nowSeconds());
        if (received.tooLarge())
            setCheckError(UpdateCheckError::invalid());
        else
            body = std::move(received).bytes();
    }
    if (reply)
        reply->deleteLater();

    if (body) {
        std::optional<UpdateManifest> manifest;
        try {
            manifest = decodeJson<UpdateManifest>(*body);
        } catch (const DecodingError &) {
            setCheckError(UpdateCheckError::invalid());
        }
        if (manifest) {
            QString remote = manifest->version;
            // Without this "v1.4.0" would compare as 4 and 0, because versionNumbers leaves out
            // the piece "v1".
            if (remote.startsWith(QLatin1Char('v')))
                remote.remove(0, 1);
            const QUrl location(manifest->downloadURL, QUrl::StrictMode);
            // Asked before the location is looked at, so an app that is up to date reports no
            // error over an unusable link in the feed.
            if (!isNewer(remote, localVersion())) {
                setIsUpToDate(true);
            } else if (manifest->downloadURL.isEmpty() || !location.isValid()) {
                setCheckError(UpdateCheckError::invalid());
            } else if (!isAllowedDownloadURL(location)) {
                setCheckError(UpdateCheckError::invalid());
                setInstallError(QStringLiteral("The update server returned an invalid download location."));
            } else {
                // Location and version come before the flag, so a slot on updateAvailableChanged
                // finds both in place and may start the installation at once.
                setPendingDownloadURL(location);
                setAvailableVersion(remote);
                setUpdateAvailable(true);
            }
        }
    }
    // Cleared last, so whoever waits for the end of the check already sees its outcome.
    setIsChecking(false);
}

// ---- installation ----

QCoro::Task<void> UpdateChecker::installUpdate(std::optional<QUrl> location)
{
    // A location passed in wins over the one left by the last check. With neither, the call
    // returns without changing any state.
    const std::optional<QUrl> url = location ? location : m_pendingDownloadURL;
    if (!url)
        co_return;
    // Only an installed app folder is ever replaced: not a build tree, nor a folder of system
    // files (an install below /usr, say).
    if (::access(QFile::encodeName(m_appBundlePath).constData(), W_OK) != 0 ||
        !AppBundle(m_appBundlePath).hasInstalledLayout()) {
        setUpdateAvailable(false);
        setInstallError(QStringLiteral("Cannot update in the current location. Move the app to your "
                                       "Applications folder and try again."));
        co_return;
    }
    // The version the member agreed to install.
    const QString offered = m_availableVersion;
    // Taken along with the offered version before the first suspension: a check that runs during
    // the download clears m_availableVersion, and the staged app must still be measured against
    // what was agreed to.
    const QString running = localVersion();
    setUpdateAvailable(false);
    setCheckError(std::nullopt);
    setUpdatePhase(UpdatePhase::downloading);

    QPointer<UpdateChecker> self(this);
    QString staged;
    // The default staging folder is ours to remove once it is of no use; an override's is not.
    const bool ownStaging = !m_downloadAndStageOverride;
    // Captures a flag and not the checker, so it can run on the background thread or after the
    // checker is destroyed. It removes the folder around the staged app, not just the app.
    const auto discardStaging = [ownStaging](const QString &stagedApp) {
        if (ownStaging && !stagedApp.isEmpty())
            UpdateDownload::removeTree(QFileInfo(stagedApp).path());
    };
    try {
        // Tasks are named locals: g++ 12 destroys temporaries of a co_await expression twice.
        // The override is copied into this frame, as it may be a lambda coroutine with captures.
        const DownloadAndStage stage = m_downloadAndStageOverride;
        const QCoro::Task<QString> staging = stage ? stage(*url) : defaultDownloadAndStage(*url);
        staged = co_await staging;
        if (!self) {
            discardStaging(staged);
            co_return;
        }
        // Verifying reads every file of the staged app, and a refused one is removed: never on
        // the main thread.
        std::function<bool()> verify = [validator = m_appBundleValidator, staged, offered, running,
                                        discardStaging] {
            try {
                // A missing validator refuses the app instead of skipping the check.
                if (!validator)
                    throw UpdateError(UpdateError::invalidCodeSignature);
                validator(staged);
                // Runs after the validator, so the version is looked at only in an app whose
                // validation passed.
                verifyStagedVersion(staged, offered, running);
            } catch (...) {
                discardStaging(staged);
                throw;
            }
            return true;
        };
        // The function holds copies of all it needs, so it can finish even if the checker is
        // destroyed meanwhile.
        const QCoro::Task<bool> verification = runInBackground<bool>(std::move(verify));
        co_await verification;
    } catch (...) {
        // Nothing to remove here: unpacking and verifying remove what they refuse.
        if (!self)
            co_return;
        setUpdatePhase(UpdatePhase::idle);
        // current_exception must be read inside the handler; the phase is already idle, so a slot
        // on the error may start another attempt.
        setInstallError(UpdateError::installMessage(std::current_exception()));
        co_return;
    }
    if (!self) {
        // Verification succeeded and so removed nothing, but nobody is left to install the staged
        // app.
        discardStaging(staged);
        co_return;
    }

    setUpdatePhase(UpdatePhase::installing);
    if (m_installRunnerOverride) {
        m_installRunnerOverride(staged);
    } else {
        defaultInstallRunner(staged);
        // defaultInstallRunner reports a failed start only by setting the phase back to idle.
        // After a good start the staging folder must stay, because the script copies from it and
        // removes it at the end.
        if (m_updatePhase == UpdatePhase::idle) // the script could not be started
            discardStaging(staged);
    }
}

QCoro::Task<QString> UpdateChecker::defaultDownloadAndStage(QUrl location)
{
    // Not a coroutine itself: it hands on the task of downloadAndStage for installUpdate to await.
    return UpdateDownload::downloadAndStage(m_session, makeRequest(location, kDownloadTimeoutMs), tempDir(),
                                            m_services.tools.unzip, m_services.limits);
}

QString UpdateChecker::extractUpdateArchive(const QString &archivePath, const QString &tempDir,
                                            const QString &unzip, const UpdateLimits &limits)
{
    return UpdateDownload::extractUpdateArchive(archivePath, tempDir, unzip, limits);
}

UpdateChecker::AppBundleValidator UpdateChecker::defaultAppBundleValidator(UpdateIdentity identity)
{
    return UpdateDownload::defaultAppBundleValidator(std::move(identity));
}

void UpdateChecker::verifyStagedVersion(const QString &stagedAppPath, const QString &offered,
                                        const QString &running)
{
    UpdateDownload::verifyStagedVersion(stagedAppPath, offered, running);
}

void UpdateChecker::verifyCodeSignature(const QString &stagedAppPath, const UpdateIdentity &identity)
{
    UpdateDownload::verifyCodeSignature(stagedAppPath, identity);
}

// ---- installer ----

void UpdateChecker::defaultInstallRunner(const QString &stagedAppPath)
{
    // The script polls this process id and touches nothing until it is gone, so it must belong to
    // the process that is about to exit.
    const qint64 pid = m_services.processId ? m_services.processId() : QCoreApplication::applicationPid();
    const QString staged = QFileInfo(stagedAppPath).absoluteFilePath();
    // The script deletes this whole folder after a successful swap, so the staged app must lie
    // directly in a folder of its own.
    const QString stagingDir = QFileInfo(staged).absolutePath();
    const QString bundle = QFileInfo(mainBundlePath()).absoluteFilePath();
    const InstallReplacementPaths paths = makeInstallReplacementPaths(bundle, uuidText());
    const QString scriptPath = QDir(tempDir()).absoluteFilePath(QStringLiteral("velmora_update_") +
                                                                uuidText() + QStringLiteral(".sh"));
    UpdateTools tools = m_services.tools;
    // The script appends this to the installed app's path to start it again, so it must be
    // relative: /opt/A.app/bin/a inside /opt/A.app gives bin/a.
    if (tools.executable.isEmpty())
        tools.executable = QDir(bundle).relativeFilePath(QCoreApplication::applicationFilePath());
    // A reason left by an earlier script must not be taken for this one's.
    const QString statusPath = m_services.installStatusPath;
    if (!statusPath.isEmpty()) {
        ::unlink(QFile::encodeName(statusPath).constData());
        // The script's redirection can create the status file but not its folder.
        QDir().mkpath(QFileInfo(statusPath).path());
    }
    try {
        // QSaveFile puts the script under its final name only on commit, so a failed write leaves
        // no half script there.
        QSaveFile file(scriptPath);
        if (!file.open(QIODevice::WriteOnly) || file.write(InstallerScript::text(tools).toUtf8()) < 0 ||
            !file.commit())
            throw PlatformError(file.errorString());
        if (!QFile::setPermissions(scriptPath, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner |
                                                   QFile::ReadGroup | QFile::ExeGroup | QFile::ReadOther |
                                                   QFile::ExeOther))
            throw PlatformError(QStringLiteral("Cannot set the permissions of ") + scriptPath);
        QProcess process;
        process.setProgram(tools.shell);
        // The order must match $1 to $7 in InstallerScript; the script's own path becomes $0. An
        // empty statusPath is still passed, and the script then writes no status file.
        process.setArguments({scriptPath, QString::number(pid), bundle, staged, stagingDir,
                              paths.incomingAppPath, paths.backupAppPath, statusPath});
        process.setStandardInputFile(QProcess::nullDevice());
        // Detached, because the script must live on after this process ends.
        if (!process.startDetached())
            throw PlatformError(QStringLiteral("Cannot run %1: %2").arg(tools.shell, process.errorString()));
    } catch (const AppError &e) {
        QFile::remove(scriptPath);
        // The idle phase also tells installUpdate to discard the staged app.
        setUpdatePhase(UpdatePhase::idle);
        setInstallError(QStringLiteral("Could not start the install script: ") + e.description());
        return;
    }
    const auto exitApplication = m_services.exitApplication;
    // The exit is put off by 500 ms so that this call and installUpdate can return first. The
    // callback holds a copy of the exit function and not the checker, which may be gone by then.
    m_clock->schedule(kExitDelayMs, [exitApplication] {
        if (exitApplication)
            exitApplication(0);
        else
            QCoreApplication::exit(0);
    });
}
