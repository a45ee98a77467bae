#pragma once

#include "AppError.h"

#include <QString>
#include <optional>

// An answer that says "ok": false is a refused action, however it decodes; its "error" text,
// when it sends one, is what the member reads, and otherwise the action's own `fallback`.
class RefusedError : public AppError
{
public:
    explicit RefusedError(std::optional<QString> text,
                          QString fallback = QStringLiteral("The site refused the change"))
        : m_text(std::move(text)), m_fallback(std::move(fallback))
    {}
    QString description() const override { return m_text.value_or(m_fallback); }

private:
    std::optional<QString> m_text;
    QString m_fallback;
};
