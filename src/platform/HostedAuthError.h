#pragma once

#include "AppError.h"

// The hosted authentication service refused a request.
class HostedAuthError : public AppError
{
public:
    explicit HostedAuthError(QString text) : m_text(std::move(text)) {}
    QString description() const override { return m_text; }

private:
    QString m_text;
};
