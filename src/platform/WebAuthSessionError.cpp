/*
 * Turns each code into its message; a value outside the enum gives an empty string.
 */
#include "WebAuthSessionError.h"

QString WebAuthSessionError::description() const
{
    switch (m_code) {
    case CanceledLogin:
        return QStringLiteral("The sign-in was cancelled.");
    case CannotStart:
        return QStringLiteral("The sign-in window could not be opened.");
    }
    return {};
}
