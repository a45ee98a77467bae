#pragma once

#include <QString>
#include <exception>

// Base of every error the app throws across a co_await; screens show description().
class AppError : public std::exception
{
public:
    virtual QString description() const = 0;
    const char *what() const noexcept override;

private:
    mutable QByteArray m_what;
};

// A task that was cancelled (a superseded load, a screen that went away).
class CancelledError : public AppError
{
public:
    QString description() const override { return QStringLiteral("cancelled"); }
};

// Returns the user-facing text of whatever a task threw.
QString errorDescription(std::exception_ptr error);
