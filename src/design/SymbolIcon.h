#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

// Maps the app's symbol names ("house", "bell"…) to icons of one freedesktop icon theme.
class SymbolIcon : public QObject
{
    Q_OBJECT
public:
    // The theme the table is made for: a few drawings of ours (resources/icons/velmora-symbols)
    // over the desktop theme it inherits, "breeze-dark". Its icons are light on dark; the views
    // tint them anyway.
    static constexpr auto kThemeName = "velmora-symbols";

    using QObject::QObject;
    // The theme icon name for a symbol; an unknown symbol gives "image-missing".
    Q_INVOKABLE static QString themeName(const QString &symbol);
    // Every symbol the table maps, sorted.
    Q_INVOKABLE static QStringList symbols();
    // Makes the table's theme the application's, whatever the desktop uses: the names are
    // chosen for what its icons show.
    static void useTheme();
};
