/*
 * Turns errors into text, for callers of what() and for screens.
 */
#include "AppError.h"

const char *AppError::what() const noexcept
{
    // Kept in a member so the returned pointer outlives this call; the next what() replaces it.
    m_what = description().toUtf8();
    return m_what.constData();
}

QString errorDescription(std::exception_ptr error)
{
    try {
        std::rethrow_exception(error);
    } catch (const AppError &e) {
        // Must precede the std::exception handler, which would also catch an AppError.
        return e.description();
    } catch (const std::exception &e) {
        return QString::fromUtf8(e.what());
    } catch (...) {
        return QStringLiteral("Unknown error");
    }
}
