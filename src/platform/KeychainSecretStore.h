#pragma once

#include "MemorySecretStore.h"

#include <QObject>
#include <QPointer>

namespace QKeychain {
class Job;
}

// The system keychain (QtKeychain). Where no keychain runs (no D-Bus session or secret
// service) it falls back to memory for the rest of the run: the member signs in again next run.
class KeychainSecretStore : public QObject, public SecretStore
{
    Q_OBJECT
public:
    explicit KeychainSecretStore(QString service, QObject *parent = nullptr);

    QCoro::Task<std::optional<QByteArray>> read(QString key) override;
    QCoro::Task<void> write(QString key, QByteArray value) override;
    QCoro::Task<void> remove(QString key) override;

    bool usesMemory() const { return m_useMemory; }

private:
    // Runs a job; false when the keychain itself failed (then memory takes over).
    QCoro::Task<bool> run(QKeychain::Job *job);

    QString m_service;
    bool m_useMemory = false;
    MemorySecretStore m_memory;
};
