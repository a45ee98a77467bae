/*
 * Builds both paths beside the installed app, so the swap moves within one folder; cleaning first
 * keeps a trailing slash from emptying the name.
 */
#include "InstallReplacementPaths.h"

#include <QDir>
#include <QFileInfo>

InstallReplacementPaths makeInstallReplacementPaths(const QString &bundlePath, const QString &token)
{
    const QFileInfo bundle(QDir::cleanPath(bundlePath));
    const QString prefix = bundle.path() + QStringLiteral("/.") + bundle.completeBaseName();
    return {prefix + QStringLiteral(".incoming-") + token + QStringLiteral(".app"),
            prefix + QStringLiteral(".backup-") + token + QStringLiteral(".app")};
}
