#pragma once

#include "AppError.h"

// How a browser sign-in session ended without a callback.
class WebAuthSessionError : public AppError
{
public:
    // Code 1 is the member closing the window or a newer sign-in cancelling this one.
    enum Code { CanceledLogin = 1, CannotStart = 2 };

    explicit WebAuthSessionError(Code code) : m_code(code) {}
    Code code() const { return m_code; }
    QString description() const override;

private:
    Code m_code;
};
