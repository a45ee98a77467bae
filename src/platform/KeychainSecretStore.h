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
//
// Keys the keychain was last seen without are remembered in `absentKeysFile` (keys only): a
// read of such a key answers "none" without asking the keychain, so a run that stays signed out
// never starts the keychain's client (the secret service library and what it loads). A key
// not remembered either way, as in a first run, is read from the keychain.
class KeychainSecretStore : public QObject, public SecretStore
{
    Q_OBJECT
public:
    // No removals file: a failed removal is only logged. No absent keys file: every read asks
    // the keychain.
    explicit KeychainSecretStore(QString service, QString pendingRemovalsFile = {}, QObject *parent = nullptr,
                                 QString absentKeysFile = {});

    QCoro::Task<std::optional<QByteArray>> read(QString key) override;
    QCoro::Task<void> write(QString key, QByteArray value) override;
    QCoro::Task<void> remove(QString key) override;

    bool usesMemory() const { return m_useMemory; }
    bool isRemovalPending(const QString &key) const { return m_pendingRemovals.contains(key); }
    bool isKnownAbsent(const QString &key) const { return m_absentKeys.contains(key); }

protected:
    // The keychain itself; each throws an AppError when the keychain fails (a missing entry is
    // no failure).
    virtual QCoro::Task<std::optional<QByteArray>> keychainRead(QString key);
    virtual QCoro::Task<void> keychainWrite(QString key, QByteArray value);
    virtual QCoro::Task<void> keychainRemove(QString key);

private:
    void fallBackToMemory(const QString &reason);
    void setRemovalPending(const QString &key, bool pending);
    void setKnownAbsent(const QString &key, bool absent);

    QString m_service;
    QString m_pendingRemovalsFile;
    QSet<QString> m_pendingRemovals;
    QString m_absentKeysFile;
    QSet<QString> m_absentKeys;
    bool m_useMemory = false;
    MemorySecretStore m_memory;
};
