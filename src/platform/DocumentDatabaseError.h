#pragma once

#include "AppError.h"

#include <QString>

// A failed read, write, delete or listen of the document database.
class DocumentDatabaseError : public AppError
{
public:
    explicit DocumentDatabaseError(QString message) : m_message(std::move(message)) {}
    QString description() const override { return m_message; }

private:
    QString m_message;
};
