#pragma once

#include "AppError.h"

#include <optional>

// An answer that says "ok": false is a refused action, however it decodes; it carries the
// reply's own "error" text when there is one.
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
