#include "KeychainSecretStore.h"

#include "AuthLogging.h"
#include "PlatformError.h"
#include "RegularFile.h"

#include <QCoroSignal>
#include <QDBusConnection>
#include <QJsonArray>
#include <QJsonDocument>
#include <QSaveFile>
#include <cerrno>
#include <memory>
#include <qt6keychain/keychain.h>

namespace {

struct JobDeleter
{
    void operator()(QKeychain::Job *job) const { job->deleteLater(); }
};

// The keychains are services on the session bus. Without one the keychain library is not
// started at all: it would load the secret service client (and GIO with it) only to fail.
void requireSessionBus()
{
    if (!QDBusConnection::sessionBus().isConnected())
        throw PlatformError(QStringLiteral("no D-Bus session bus"));
}

// Runs a job to its end; throws when the keychain failed.
QCoro::Task<void> finish(QKeychain::Job *job)
{
    job->setAutoDelete(false);
    job->start();
    co_await qCoro(job, &QKeychain::Job::finished);
    if (job->error() != QKeychain::NoError && job->error() != QKeychain::EntryNotFound)
        throw PlatformError(job->errorString()); // names the failure only, never the secret
}

// The list names a key or two; one far larger was not written by this store.
constexpr qint64 kMaxRemovalsFileBytes = 64 * 1024;

// `what` names the list in a warning.
QSet<QString> readKeys(const QString &path, const char *what)
{
    QSet<QString> keys;
    if (path.isEmpty())
        return keys;
    QByteArray text;
    try {
        text = readRegularFile(path, kMaxRemovalsFileBytes);
    } catch (const RegularFileError &e) {
        // None yet is the usual case.
        if (e.reason() != RegularFileError::Reason::unreadable || e.errorNumber() != ENOENT)
            qCWarning(lcAuth, "The list of keychain entries %s is not read: %s", what,
                      qPrintable(e.description()));
        return keys;
    }
    for (const QJsonValue &v : QJsonDocument::fromJson(text).array())
        if (v.isString())
            keys.insert(v.toString());
    return keys;
}

void writeKeys(const QString &path, const QSet<QString> &set)
{
    if (path.isEmpty())
        return;
    QJsonArray keys;
    for (const QString &k : set)
        keys.append(k);
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) ||
        file.write(QJsonDocument(keys).toJson(QJsonDocument::Compact)) < 0 || !file.commit())
        qCWarning(lcAuth, "Cannot write %s: %s", qPrintable(path), qPrintable(file.errorString()));
}

} // namespace

KeychainSecretStore::KeychainSecretStore(QString service, QString pendingRemovalsFile, QObject *parent,
                                         QString absentKeysFile)
    : QObject(parent), m_service(std::move(service)), m_pendingRemovalsFile(std::move(pendingRemovalsFile)),
      m_pendingRemovals(readKeys(m_pendingRemovalsFile, "to keep removed")),
      m_absentKeysFile(std::move(absentKeysFile)),
      m_absentKeys(readKeys(m_absentKeysFile, "last seen absent"))
{}

QCoro::Task<std::optional<QByteArray>> KeychainSecretStore::keychainRead(QString key)
{
    requireSessionBus();
    std::unique_ptr<QKeychain::ReadPasswordJob, JobDeleter> job(new QKeychain::ReadPasswordJob(m_service));
    job->setKey(key);
    co_await finish(job.get());
    if (job->error() == QKeychain::EntryNotFound)
        co_return std::nullopt;
    co_return job->binaryData();
}

QCoro::Task<void> KeychainSecretStore::keychainWrite(QString key, QByteArray value)
{
    requireSessionBus();
    std::unique_ptr<QKeychain::WritePasswordJob, JobDeleter> job(new QKeychain::WritePasswordJob(m_service));
    job->setKey(key);
    job->setBinaryData(value);
    co_await finish(job.get());
}

QCoro::Task<void> KeychainSecretStore::keychainRemove(QString key)
{
    requireSessionBus();
    std::unique_ptr<QKeychain::DeletePasswordJob, JobDeleter> job(
        new QKeychain::DeletePasswordJob(m_service));
    job->setKey(key);
    co_await finish(job.get());
}

void KeychainSecretStore::fallBackToMemory(const QString &reason)
{
    qCWarning(lcAuth, "Keychain unavailable (%s); the session is kept in memory for this run",
              qPrintable(reason));
    m_useMemory = true;
}

void KeychainSecretStore::setRemovalPending(const QString &key, bool pending)
{
    if (m_pendingRemovals.contains(key) == pending)
        return;
    if (pending)
        m_pendingRemovals.insert(key);
    else
        m_pendingRemovals.remove(key);
    writeKeys(m_pendingRemovalsFile, m_pendingRemovals);
}

void KeychainSecretStore::setKnownAbsent(const QString &key, bool absent)
{
    if (m_absentKeysFile.isEmpty() || m_absentKeys.contains(key) == absent)
        return;
    if (absent)
        m_absentKeys.insert(key);
    else
        m_absentKeys.remove(key);
    writeKeys(m_absentKeysFile, m_absentKeys);
}

QCoro::Task<std::optional<QByteArray>> KeychainSecretStore::read(QString key)
{
    QPointer<KeychainSecretStore> self(this);
    // The keychain had no entry when last asked, and nothing was written since.
    if (!m_useMemory && m_absentKeys.contains(key) && !m_pendingRemovals.contains(key))
        co_return co_await m_memory.read(key);
    if (!m_useMemory) {
        std::optional<QByteArray> value;
        std::optional<QString> failure;
        try {
            value = co_await keychainRead(key);
        } catch (...) {
            failure = errorDescription(std::current_exception());
        }
        if (!self)
            co_return std::nullopt;
        if (failure) {
            fallBackToMemory(*failure);
        } else if (m_pendingRemovals.contains(key)) {
            // Removed earlier (maybe in an earlier run) but not yet known to be gone: the entry
            // stays removed, and goes now if the keychain lets it.
            if (value)
                co_await remove(key);
            co_return std::nullopt;
        } else {
            setKnownAbsent(key, !value);
            co_return value;
        }
    }
    co_return co_await m_memory.read(key);
}

QCoro::Task<void> KeychainSecretStore::write(QString key, QByteArray value)
{
    QPointer<KeychainSecretStore> self(this);
    if (!m_useMemory) {
        // Forgotten first: should the run end during the write, the next one asks the keychain.
        setKnownAbsent(key, false);
        std::optional<QString> failure;
        try {
            co_await keychainWrite(key, value);
        } catch (...) {
            failure = errorDescription(std::current_exception());
        }
        if (!self)
            co_return;
        if (!failure) {
            // The new value took the place of whatever a failed removal left there.
            setRemovalPending(key, false);
            co_return;
        }
        fallBackToMemory(*failure);
    }
    co_await m_memory.write(key, value);
}

QCoro::Task<void> KeychainSecretStore::remove(QString key)
{
    QPointer<KeychainSecretStore> self(this);
    co_await m_memory.remove(key);
    // Noted before the keychain is asked, and dropped only once the entry is known to be gone:
    // a locked keychain reports a removal as done while the entry stays, and reads as empty.
    setRemovalPending(key, true);
    // Also after a failure earlier in this run: a copy stored before it may still be there.
    std::optional<QByteArray> before;
    std::optional<QByteArray> after;
    std::optional<QString> failure;
    try {
        before = co_await keychainRead(key);
    } catch (...) {
        qCDebug(lcAuth, "The keychain entry \"%s\" could not be read before its removal: %s", qPrintable(key),
                qPrintable(errorDescription(std::current_exception())));
    }
    if (!self)
        co_return;
    try {
        co_await keychainRemove(key);
        // Only a keychain that has just shown the entry tells the truth about its absence.
        if (before)
            after = co_await keychainRead(key);
    } catch (...) {
        failure = errorDescription(std::current_exception());
    }
    if (!self)
        co_return;
    if (failure)
        qCWarning(lcAuth, "The keychain entry \"%s\" could not be removed (%s); it will not be read back",
                  qPrintable(key), qPrintable(*failure));
    else if (after)
        qCWarning(lcAuth,
                  "The keychain entry \"%s\" is still there after its removal; it will not be read back",
                  qPrintable(key));
    else if (!before)
        qCDebug(lcAuth,
                "The keychain showed no entry \"%s\" to remove; it will not be read back until written",
                qPrintable(key));
    const bool pending = failure || after || !before;
    setRemovalPending(key, pending);
    setKnownAbsent(key, !pending);
}
