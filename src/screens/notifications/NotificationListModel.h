#pragma once

#include "AppNotification.h"

#include <QAbstractListModel>
#include <QDateTime>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

// The loaded notifications for the view, one row each in the order received, with what a
// notification row draws: its symbol and sentence by type, its context and preview lines, the
// time since it was made and its read state. Rows are keyed by position: a notification that
// a later page brings again is listed twice.
class NotificationListModel : public QAbstractListModel
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Owned by a screen model")
public:
    enum Role {
        NotificationIdRole = Qt::UserRole + 1,
        IconNameRole,
        SentenceRole,
        ContextTitleRole, // empty: no context line
        PreviewRole,      // empty: no preview line
        TimeTextRole,     // empty: no time line
        IsReadRole,
        AvatarRole, // empty when there is no picture to load
        AccessibleTextRole,
    };

    explicit NotificationListModel(QUrl siteBaseURL, QObject *parent = nullptr);

    const QList<AppNotification> &notifications() const { return m_notifications; }
    void setNotifications(const QList<AppNotification> &notifications);
    void append(const QList<AppNotification> &notifications);
    void markRead(int row);
    void markAllRead();
    // The moment the time lines count to; rows refresh their time when it moves.
    void setNow(const QDateTime &now);

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    // The row's symbol and sentence by type; unknown types ring a bell and say their preview.
    static QString iconName(const QString &type);
    static QString sentence(const AppNotification &notification);
    // The preview line, empty when there is none or the preview already is the sentence.
    static QString previewLine(const AppNotification &notification);
    // The time since `time` in whole units, as "5 minutes ago"; a time ahead of `now` (a clock
    // running behind the site's) reads "now".
    static QString timeText(const QDateTime &time, const QDateTime &now);

private:
    QUrl m_siteBaseURL;
    QList<AppNotification> m_notifications;
    QDateTime m_now;
};
