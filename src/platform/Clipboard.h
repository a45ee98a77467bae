#pragma once

#include <QObject>
#include <QString>
#include <qqmlintegration.h>

// The general clipboard, for every screen's "Copy Link" and "Copy Text".
class Clipboard : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
public:
    using QObject::QObject;

    // Empties the clipboard, then puts `text` on it as plain text.
    Q_INVOKABLE static void copyText(const QString &text);
};
