/*
 * Keeps secrets in a hash, through coroutines that never await anything.
 */
#include "MemorySecretStore.h"

QCoro::Task<std::optional<QByteArray>> MemorySecretStore::read(QString key)
{
    auto it = m_values.constFind(key);
    if (it == m_values.cend())
        co_return std::nullopt;
    co_return *it;
}

QCoro::Task<void> MemorySecretStore::write(QString key, QByteArray value)
{
    m_values.insert(key, value);
    // With no co_await in the body, this line is what makes the function a coroutine.
    co_return;
}

QCoro::Task<void> MemorySecretStore::remove(QString key)
{
    m_values.remove(key);
    co_return;
}
