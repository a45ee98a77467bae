/*
 * Gives each kind of update failure a fixed description and maps a caught exception to the message
 * shown to the member. Several kinds share one message, so the precise cause is found in
 * description() rather than in installMessage().
 */
#include "UpdateError.h"

QString UpdateError::description() const
{
    // Without a default case, compilers can warn when a new kind lacks a text; the empty return
    // serves values outside the enum.
    switch (m_kind) {
    case appNotFoundInZip:
        return QStringLiteral("Velmora.app not found in update archive.");
    case invalidAppBundle:
        return QStringLiteral("The update archive did not contain the expected app bundle.");
    case invalidBundleIdentifier:
        return QStringLiteral("The downloaded app bundle identifier did not match the expected app.");
    case invalidCodeSignature:
        return QStringLiteral("The downloaded app failed signature verification.");
    case installPreparationFailed:
        return QStringLiteral("The downloaded app could not be staged for installation.");
    case installReplacementFailed:
        return QStringLiteral("The installed app could not be replaced safely.");
    case installRollbackFailed:
        return QStringLiteral("The installed app could not be restored after an update failure.");
    case invalidVersion:
        return QStringLiteral("The downloaded app is not the version on offer.");
    }
    return {};
}

// Rethrows the stored exception to recover its type, so `error` must not be null.
QString UpdateError::installMessage(std::exception_ptr error)
{
    try {
        std::rethrow_exception(error);
    } catch (const UpdateError &e) {
        switch (e.kind()) {
        case appNotFoundInZip:
        case invalidAppBundle:
            return QStringLiteral("The update archive did not contain a valid app.");
        case invalidBundleIdentifier:
        case invalidCodeSignature:
        case invalidVersion:
            return QStringLiteral("The downloaded update failed verification and was not installed.");
        case installPreparationFailed:
        case installReplacementFailed:
            return QString::fromLatin1(kKeptMessage);
        case installRollbackFailed:
            return QString::fromLatin1(kRestoreMessage);
        }
    } catch (...) {
    }
    // Reached by exceptions other than UpdateError, such as transport failures or an archive over
    // its size limit.
    return QStringLiteral("Download failed: ") + errorDescription(error);
}
