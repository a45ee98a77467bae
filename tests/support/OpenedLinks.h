#pragma once

#include <QDesktopServices>
#include <QObject>
#include <QStringList>
#include <QUrl>

// Stands in for the browser while it lives: the web links the app hands to the desktop are
// kept here, in order, and none opens.
class OpenedLinks : public QObject
{
    Q_OBJECT
public:
    OpenedLinks()
    {
        QDesktopServices::setUrlHandler(QStringLiteral("http"), this, "open");
        QDesktopServices::setUrlHandler(QStringLiteral("https"), this, "open");
    }
    ~OpenedLinks() override
    {
        QDesktopServices::unsetUrlHandler(QStringLiteral("http"));
        QDesktopServices::unsetUrlHandler(QStringLiteral("https"));
    }

    QList<QUrl> links;

public Q_SLOTS:
    void open(const QUrl &url) { links << url; }
};
