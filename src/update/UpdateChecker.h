#pragma once

#include "Clock.h"
#include "UpdateCheckError.h"
#include "UpdateDownload.h"
#include "UpdateIdentity.h"
#include "UpdateServices.h"

#include <QNetworkAccessManager>
#include <QNetworkRequest>
#include <QObject>
#include <QPointer>
#include <QUrl>
#include <QVariant>
#include <functional>
#include <optional>
#include <qcorotask.h>

// The self-updater: checks the update feed (unforced at most once a day), offers a newer
// version, downloads, unpacks and verifies it, and hands it to the installer script, which
// replaces the app once it has ended. Lives on the main thread for the whole run.
class UpdateChecker : public QObject
{
    Q_OBJECT
    Q_PROPERTY(
        bool updateAvailable READ updateAvailable WRITE setUpdateAvailable NOTIFY updateAvailableChanged)
    Q_PROPERTY(QString availableVersion READ availableVersion NOTIFY availableVersionChanged)
    Q_PROPERTY(bool isChecking READ isChecking NOTIFY isCheckingChanged)
    Q_PROPERTY(bool isUpToDate READ isUpToDate NOTIFY isUpToDateChanged)
    Q_PROPERTY(bool hasCheckError READ hasCheckError NOTIFY checkErrorChanged)
    Q_PROPERTY(UpdatePhase updatePhase READ updatePhase NOTIFY updatePhaseChanged)
    // The message of a failed installation as text, or undefined; QML resets it when its alert closes.
    Q_PROPERTY(
        QVariant installError READ installErrorValue WRITE setInstallErrorValue NOTIFY installErrorChanged)
public:
    enum class UpdatePhase { idle, downloading, installing };
    Q_ENUM(UpdatePhase)

    // Runs off the main thread, as it reads the whole staged app: it touches no state of it.
    using AppBundleValidator = UpdateDownload::AppBundleValidator;
    using DownloadAndStage = std::function<QCoro::Task<QString>(QUrl location)>;
    using InstallRunner = std::function<void(const QString &stagedAppPath)>;

    static constexpr auto kLastCheckKey = "lastUpdateCheck";
    static constexpr double kCheckInterval = 86400;
    static constexpr auto kAppName = UpdateDownload::kAppName;

    UpdateChecker(QString apiKey, QUrl endpoint, QString appBundlePath, AppBundleValidator appBundleValidator,
                  DownloadAndStage downloadAndStageOverride, InstallRunner installRunnerOverride,
                  UpdateServices services, QObject *parent = nullptr);

    bool updateAvailable() const { return m_updateAvailable; }
    void setUpdateAvailable(bool value);
    QString availableVersion() const { return m_availableVersion; }
    bool isChecking() const { return m_isChecking; }
    bool isUpToDate() const { return m_isUpToDate; }
    std::optional<UpdateCheckError> checkError() const { return m_checkError; }
    bool hasCheckError() const { return m_checkError.has_value(); }
    UpdatePhase updatePhase() const { return m_updatePhase; }
    std::optional<QString> installError() const { return m_installError; }
    void setInstallError(std::optional<QString> value);
    std::optional<QUrl> pendingDownloadURL() const { return m_pendingDownloadURL; }

    QString lastCheckKey() const { return QString::fromLatin1(kLastCheckKey); }
    double checkInterval() const { return kCheckInterval; }

    // Never fails: the outcome is left in the published fields.
    QCoro::Task<void> checkForUpdates(bool force);
    QCoro::Task<void> installUpdate(std::optional<QUrl> location = std::nullopt);
    Q_INVOKABLE void dismissUpdate();

    // For QML, which cannot await: start the operations above.
    Q_INVOKABLE void startCheckForUpdates(bool force);
    Q_INVOKABLE void startInstallUpdate();

    static bool isNewer(const QString &remote, const QString &local);
    bool isAllowedDownloadURL(const QUrl &url) const;

    // The validator the app passes: name, folder, identifier, then our code signature.
    static AppBundleValidator defaultAppBundleValidator(UpdateIdentity identity);
    static void verifyCodeSignature(const QString &stagedAppPath, const UpdateIdentity &identity);

    // The staged app must be the version the member agreed to install, newer than this one.
    // Reads only the staged app; safe off the main thread.
    static void verifyStagedVersion(const QString &stagedAppPath, const QString &offered,
                                    const QString &running);

    // Unpacks the archive into a fresh private folder "VLMUpdate-<UUID>" in `tempDir` and returns
    // the path of "Velmora.app" at its top. An archive over the limits is refused before it is
    // unpacked, and the folder is removed again on any failure. Blocking; runs off the main thread.
    static QString extractUpdateArchive(const QString &archivePath, const QString &tempDir,
                                        const QString &unzip, const UpdateLimits &limits = {});

    QCoro::Task<QString> defaultDownloadAndStage(QUrl location);
    void defaultInstallRunner(const QString &stagedAppPath);

    // The version of the running app: its Info.json's, "0.0.0" when that names none, and the
    // version the program was built as when it runs outside an app folder.
    QString localVersion() const;

    // Shows, as installError, the reason a failed installer script left for this start, and
    // removes it so that it shows once.
    void readInstallStatus();

Q_SIGNALS:
    void updateAvailableChanged();
    void availableVersionChanged();
    void isCheckingChanged();
    void isUpToDateChanged();
    void checkErrorChanged();
    void updatePhaseChanged();
    void installErrorChanged();
    void pendingDownloadURLChanged();

private:
    // Sets a published field and tells its observers when it changed.
    template <typename T> void assign(T &field, T value, void (UpdateChecker::*changed)());
    void setAvailableVersion(const QString &value);
    void setIsChecking(bool value);
    void setIsUpToDate(bool value);
    void setCheckError(std::optional<UpdateCheckError> value);
    void setUpdatePhase(UpdatePhase value);
    void setPendingDownloadURL(const QUrl &value);
    QVariant installErrorValue() const;
    void setInstallErrorValue(const QVariant &value);

    QNetworkRequest makeRequest(const QUrl &url, int timeoutMs) const;
    QString tempDir() const;
    QString mainBundlePath() const;
    double nowSeconds() const;

    // Configuration, fixed at construction.
    QString m_apiKey;
    QUrl m_endpoint;
    QString m_appBundlePath;
    AppBundleValidator m_appBundleValidator;
    DownloadAndStage m_downloadAndStageOverride;
    InstallRunner m_installRunnerOverride;
    UpdateServices m_services;
    QPointer<QNetworkAccessManager> m_session;
    Clock *m_clock;

    // Published state.
    bool m_updateAvailable = false;
    QString m_availableVersion;
    bool m_isChecking = false;
    bool m_isUpToDate = false;
    std::optional<UpdateCheckError> m_checkError;
    UpdatePhase m_updatePhase = UpdatePhase::idle;
    std::optional<QString> m_installError;
    std::optional<QUrl> m_pendingDownloadURL;
};
