#pragma once

#include "MemorySecretStore.h"

#include <QObject>
#include <QPointer>
#include <QSet>

namespace QKeychain {
class Job;
}

// The system keychain (QtKeychain). Where no keychain runs (no D-Bus session or secret
// service) it falls back to memory for the rest of the run: the member signs in again next run.
// A removal always reaches the keychain, since a copy stored earlier may still be there. Its key
// is remembered in `pendingRemovalsFile` (keys only, never a value) until the keychain has shown
// the entry and then no longer shows it after the removal: a locked keychain reports a removal
// as done while the entry stays, and reads as empty meanwhile. A remembered key is never read
// back from the keychain (in this run or a later one); a read that finds its entry removes it
// again, and a new write forgets it.
class KeychainSecretStore : public QObject, public SecretStore
{
    Q_OBJECT
public:
    // No file: a failed removal is only logged.
    explicit KeychainSecretStore(QString service, QString pendingRemovalsFile = {},
                                 QObject *parent = nullptr);

    QCoro::Task<std::optional<QByteArray>> read(QString key) override;
    QCoro::Task<void> write(QString key, QByteArray value) override;
    QCoro::Task<void> remove(QString key) override;

    bool usesMemory() const { return m_useMemory; }
    bool isRemovalPending(const QString &key) const { return m_pendingRemovals.contains(key); }

protected:
    // The keychain itself; each throws an AppError when the keychain fails (a missing entry is
    // no failure).
    virtual QCoro::Task<std::optional<QByteArray>> keychainRead(QString key);
    virtual QCoro::Task<void> keychainWrite(QString key, QByteArray value);
    virtual QCoro::Task<void> keychainRemove(QString key);

private:
    void fallBackToMemory(const QString &reason);
    void setRemovalPending(const QString &key, bool pending);

    QString m_service;
    QString m_pendingRemovalsFile;
    QSet<QString> m_pendingRemovals;
    bool m_useMemory = false;
    MemorySecretStore m_memory;
};
