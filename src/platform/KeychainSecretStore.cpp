#include "KeychainSecretStore.h"

#include <QCoroSignal>
#include <memory>
#include <qt6keychain/keychain.h>

namespace {
struct JobDeleter
{
    void operator()(QKeychain::Job *job) const { job->deleteLater(); }
};
} // namespace

KeychainSecretStore::KeychainSecretStore(QString service, QObject *parent)
    : QObject(parent), m_service(std::move(service))
{}

QCoro::Task<bool> KeychainSecretStore::run(QKeychain::Job *job)
{
    QPointer<KeychainSecretStore> self(this);
    std::unique_ptr<QKeychain::Job, JobDeleter> owned(job);
    job->setAutoDelete(false);
    job->start();
    co_await qCoro(job, &QKeychain::Job::finished);
    if (!self)
        co_return false;
    switch (job->error()) {
    case QKeychain::NoError:
    case QKeychain::EntryNotFound:
        co_return true;
    default:
        // The message names the failure only, never the secret.
        qWarning("Keychain unavailable (%s); the session is kept in memory for this run",
                 qPrintable(job->errorString()));
        m_useMemory = true;
        co_return false;
    }
}

QCoro::Task<std::optional<QByteArray>> KeychainSecretStore::read(QString key)
{
    QPointer<KeychainSecretStore> self(this);
    if (!m_useMemory) {
        auto *job = new QKeychain::ReadPasswordJob(m_service);
        job->setKey(key);
        QPointer<QKeychain::ReadPasswordJob> guard(job);
        const bool ok = co_await run(job);
        if (ok && guard && guard->error() == QKeychain::NoError)
            co_return guard->binaryData();
        if (ok)
            co_return std::nullopt;
    }
    if (!self)
        co_return std::nullopt;
    co_return co_await m_memory.read(key);
}

QCoro::Task<void> KeychainSecretStore::write(QString key, QByteArray value)
{
    QPointer<KeychainSecretStore> self(this);
    if (!m_useMemory) {
        auto *job = new QKeychain::WritePasswordJob(m_service);
        job->setKey(key);
        job->setBinaryData(value);
        if (co_await run(job))
            co_return;
    }
    if (self)
        co_await m_memory.write(key, value);
}

QCoro::Task<void> KeychainSecretStore::remove(QString key)
{
    QPointer<KeychainSecretStore> self(this);
    if (!m_useMemory) {
        auto *job = new QKeychain::DeletePasswordJob(m_service);
        job->setKey(key);
        co_await run(job);
    }
    if (self)
        co_await m_memory.remove(key);
}
