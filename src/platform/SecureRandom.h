#pragma once

#include "AppError.h"

#include <QByteArray>

// The system's cryptographically secure random source could not fill the bytes.
class SecureRandomError : public AppError
{
public:
    QString description() const override { return QStringLiteral("Secure random bytes are unavailable"); }
};

// Secure random bytes. It throws SecureRandomError rather than ever returning bytes it
// could not fill; tests inject fixed bytes.
class SecureRandom
{
public:
    virtual ~SecureRandom() = default;
    virtual QByteArray bytes(int count) = 0;

    // The operating system's source (getrandom).
    static SecureRandom *system();
};
