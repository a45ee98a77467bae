/*
 * Carries one error kind, which outside code can set only through the two static makers because
 * the constructor is private; the text and equality both depend on that kind alone.
 */
#pragma once

#include "AppError.h"

// The session store's errors, with fixed texts.
class AuthError : public AppError
{
public:
    enum class Kind { NotSignedIn, InvalidCredential };

    static AuthError notSignedIn() { return AuthError(Kind::NotSignedIn); }
    static AuthError invalidCredential() { return AuthError(Kind::InvalidCredential); }

    Kind kind() const { return m_kind; }
    QString description() const override;
    bool operator==(const AuthError &other) const { return m_kind == other.m_kind; }

private:
    explicit AuthError(Kind kind) : m_kind(kind) {}
    Kind m_kind;
};
