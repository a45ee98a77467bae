#pragma once

#include <QObject>
#include <QString>
#include <QUrl>
#include <QtQml/qqmlregistration.h>
#include <optional>

// What the episode player's web view loads, and when: the embed page of one video id, once
// per id. A redraw of the page hands the same id again and must not restart the video.
class YouTubePlayerCoordinator : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    // The origin of the platform's embedded player; the site base URL is the page's base.
    Q_PROPERTY(QUrl embedBaseURL MEMBER m_embedBaseURL NOTIFY urlsChanged)
    Q_PROPERTY(QUrl siteBaseURL MEMBER m_siteBaseURL NOTIFY urlsChanged)
public:
    using QObject::QObject;

    const std::optional<QString> &loadedVideoId() const { return m_loadedVideoId; }

    // Letters, marks and digits of any script, "-" and "_"; the empty id passes.
    static bool isAllowedVideoId(const QString &videoId);
    // The generated page whose only content is the platform's player for `videoId`.
    static QString embedPage(const QUrl &embedBaseURL, const QString &videoId);

    // The update step: a new id is remembered (even one that is refused) and, when allowed,
    // its embed page is handed to the view with loadRequested.
    Q_INVOKABLE void update(const QString &videoId);

Q_SIGNALS:
    void urlsChanged();
    // `baseURL` is empty when the site base URL does not parse.
    void loadRequested(const QString &html, const QUrl &baseURL);

private:
    QUrl m_embedBaseURL;
    QUrl m_siteBaseURL;
    std::optional<QString> m_loadedVideoId;
};
