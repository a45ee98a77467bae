#pragma once

#include "AppError.h"

// A failure of a file, process or crypto operation, with the text the platform gave for it.
class PlatformError : public AppError
{
public:
    explicit PlatformError(QString text) : m_text(std::move(text)) {}
    QString description() const override { return m_text; }

    // The text of errno, prefixed by what was being done ("Cannot create /tmp/x: Permission denied").
    static PlatformError fromErrno(const QString &what, int error);

private:
    QString m_text;
};
