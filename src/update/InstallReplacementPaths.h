#pragma once

#include <QString>

// Hidden siblings of the installed app: where the new copy is assembled and where the old
// one waits while they are swapped. Both share one token.
struct InstallReplacementPaths
{
    QString incomingAppPath; // ".Velmora.incoming-TOKEN.app"
    QString backupAppPath;   // ".Velmora.backup-TOKEN.app"
};

InstallReplacementPaths makeInstallReplacementPaths(const QString &bundlePath, const QString &token);
