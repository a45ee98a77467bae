/*
 * Turns the stored error kind into its fixed text.
 */
#include "AuthError.h"

QString AuthError::description() const
{
    switch (m_kind) {
    case Kind::NotSignedIn:
        return QStringLiteral("Not signed in");
    case Kind::InvalidCredential:
        return QStringLiteral("Invalid credential");
    }
    // Reached only by a value outside the enum.
    return {};
}
