#pragma once

#include "UpdateTools.h"

#include <QString>

// The shell script that swaps the installed app for the staged one once the app has ended.
// Every path it works on arrives as an argument ($1 the app's process id, $2 the installed
// app, $3 the staged app, $4 the staging folder, $5 the incoming copy, $6 the backup, $7 the
// status file that receives the reason of a failure, or empty); only the tools' paths are
// written into its text, quoted.
class InstallerScript
{
public:
    static QString text(const UpdateTools &tools);
    static QString shellQuote(const QString &word);
};
