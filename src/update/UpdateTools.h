#pragma once

#include <QString>

// The programs the updater runs. Tests put stubs in their place.
struct UpdateTools
{
    QString shell = QStringLiteral("/bin/sh");
    QString unzip = QStringLiteral("/usr/bin/unzip");
    QString copy = QStringLiteral("/bin/cp"); // run as "cp -a", which keeps modes and links
    QString move = QStringLiteral("/bin/mv");
    QString remove = QStringLiteral("/bin/rm");
    QString launcher = QStringLiteral("/usr/bin/setsid");   // "setsid -f" starts the app detached
    QString alert = QStringLiteral("/usr/bin/notify-send"); // a desktop alert; missing is fine
    QString executable; // the app's program inside its folder; the running one's when empty
};
