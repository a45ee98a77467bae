#pragma once

#include <QObject>
#include <QQmlEngine>
#include <QUrl>

// Opens outside links in the browser. Only web addresses open: a member's text may hold any
// scheme, and nothing else it names is handed to the system.
class LinkOpener : public QObject
{
    Q_OBJECT

public:
    explicit LinkOpener(QObject *parent = nullptr) : QObject(parent) {}

    static bool canOpen(const QUrl &url);
    // The same for a link as text, read strictly as open() reads it.
    Q_INVOKABLE static bool canOpenLink(const QString &url);
    Q_INVOKABLE bool open(const QString &url) const;
    // The same for an address a web view hands over as it is.
    Q_INVOKABLE bool openAddress(const QUrl &url) const;
};
