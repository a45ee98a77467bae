#pragma once

#include <QByteArray>
#include <QString>
#include <optional>
#include <qcorotask.h>

// Where secrets (the member's session) are kept between runs.
class SecretStore
{
public:
    virtual ~SecretStore() = default;
    virtual QCoro::Task<std::optional<QByteArray>> read(QString key) = 0;
    virtual QCoro::Task<void> write(QString key, QByteArray value) = 0;
    virtual QCoro::Task<void> remove(QString key) = 0;
};
