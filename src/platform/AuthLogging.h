#pragma once

#include <QLoggingCategory>

// Sign-in, the member's session and the keychain that keeps it. Never a token, code or nonce.
Q_DECLARE_LOGGING_CATEGORY(lcAuth)
