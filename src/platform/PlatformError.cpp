/*
 * Joins the caller's description and strerror's text, decoded from the local encoding.
 */
#include "PlatformError.h"

#include <cstring>

PlatformError PlatformError::fromErrno(const QString &what, int error)
{
    return PlatformError(what + QStringLiteral(": ") + QString::fromLocal8Bit(std::strerror(error)));
}
