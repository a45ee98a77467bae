#pragma once

#include <QObject>
#include <QString>

// The general clipboard, for every screen's "Copy Link" and "Copy Text".
class Clipboard : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;

    // Empties the clipboard, then puts `text` on it as plain text.
    Q_INVOKABLE static void copyText(const QString &text);
};
