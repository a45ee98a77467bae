#pragma once

#include "AppError.h"

#include <QString>
#include <optional>

// An answer that says "ok": false is a refused action, however it decodes; its "error" text,
// when it sends one, is what the member reads.
class RefusedError : public AppError
{
public:
    explicit RefusedError(std::optional<QString> text) : m_text(std::move(text)) {}
    QString description() const override
    {
        return m_text.value_or(QStringLiteral("The site refused the change"));
    }

private:
    std::optional<QString> m_text;
};
