#pragma once

#include <QObject>
#include <QString>
#include <qqmlintegration.h>

// Maps the app's symbol names ("house", "bell"…) to names of the freedesktop icon theme.
class SymbolIcon : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
public:
    using QObject::QObject;
    // The theme icon name for a symbol; an unknown symbol gives "image-missing-symbolic".
    Q_INVOKABLE static QString themeName(const QString &symbol);
};
