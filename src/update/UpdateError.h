#pragma once

#include "AppError.h"

#include <exception>

// The failures of an installation, each with a fixed description of its own. What the member
// sees is the message that installMessage() maps them to.
class UpdateError : public AppError
{
public:
    enum Kind {
        appNotFoundInZip,
        invalidAppBundle,
        invalidBundleIdentifier,
        invalidCodeSignature,
        installPreparationFailed,
        installReplacementFailed,
        installRollbackFailed,
        invalidVersion, // not the version on offer, or not newer than the running one
    };

    // Shown when the installed app stays (or was put back), and when it could not be restored;
    // the installer script shows the same two texts.
    static constexpr auto kKeptMessage = "The update could not be installed. Your current app was kept.";
    static constexpr auto kRestoreMessage =
        "The update could not be installed safely. Please reinstall Velmora.";

    explicit UpdateError(Kind kind) : m_kind(kind) {}
    Kind kind() const { return m_kind; }
    QString description() const override;

    // The message for the member when staging or validating an update failed with `error`.
    static QString installMessage(std::exception_ptr error);

private:
    Kind m_kind;
};
