#pragma once

#include <QObject>
#include <QString>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

// A page of the public site shown in the window (the concert guide, the new releases): its
// fixed address and the clean-up that makes it read as part of the app.
class SitePageModel : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the app object for each site page")
    Q_PROPERTY(QString pageLink READ pageLink CONSTANT)
    Q_PROPERTY(QUrl pageURL READ pageURL CONSTANT)
    Q_PROPERTY(QString cleanupScript READ pageCleanupScript CONSTANT)
public:
    // `path` goes after the site base URL unchanged.
    SitePageModel(const QUrl &siteBaseURL, const QString &path, QObject *parent = nullptr);

    // The base and the path joined as text.
    QString pageLink() const { return m_pageLink; }
    // The page as a web address; empty when the text forms none, and then nothing loads.
    QUrl pageURL() const { return m_pageURL; }
    // Run after every finished navigation: hides the site's own header, footer and
    // navigation, paints the page in the app's background and drops the body's top padding.
    static QString pageCleanupScript();

private:
    QString m_pageLink;
    QUrl m_pageURL;
};
