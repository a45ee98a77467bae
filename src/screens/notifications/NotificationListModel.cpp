/*
 * Turns a list of notifications into rows that QML delegates draw. Lists come in whole or page by
 * page and are kept in order; data() then builds each text on demand through the static helpers,
 * so no finished text is stored. Read state and the reference time are the two things that change
 * in place, and each change names only the roles that depend on it. Time lines stay empty until
 * setNow() has supplied a valid moment.
 */
#include "NotificationListModel.h"

#include "MediaURL.h"

NotificationListModel::NotificationListModel(QUrl siteBaseURL, QObject *parent)
    : QAbstractListModel(parent), m_siteBaseURL(std::move(siteBaseURL))
{}

void NotificationListModel::setNotifications(const QList<AppNotification> &notifications)
{
    // The reset makes views drop every index and delegate they hold, so it suits a full
    // replacement; append() keeps the existing rows alive instead.
    beginResetModel();
    m_notifications = notifications;
    endResetModel();
}

void NotificationListModel::append(const QList<AppNotification> &notifications)
{
    // An empty page must stop here: the last row computed below would come before the first, which
    // is not a valid range for beginInsertRows().
    if (notifications.isEmpty())
        return;
    // Both ends of the range are inclusive and are taken before the list grows. With 20 rows held
    // and 10 arriving, rows 20 to 29 are announced.
    const int first = int(m_notifications.size());
    beginInsertRows({}, first, first + int(notifications.size()) - 1);
    m_notifications.append(notifications);
    endInsertRows();
}

void NotificationListModel::markRead(int row)
{
    // A row out of range is ignored, and one already read sends no signal, so repeated calls cost
    // the view nothing.
    if (row < 0 || row >= m_notifications.size() || m_notifications.at(row).isRead)
        return;
    m_notifications[row].isRead = true;
    // The accessible text is named as well because it ends in "unread" until the row is read.
    Q_EMIT dataChanged(index(row), index(row), {IsReadRole, AccessibleTextRole});
}

void NotificationListModel::markAllRead()
{
    for (AppNotification &n : m_notifications)
        n.isRead = true;
    // With no rows, index(0) would be invalid, so the signal is sent only when there is a first
    // and a last row to name.
    if (!m_notifications.isEmpty())
        Q_EMIT dataChanged(index(0), index(rowCount() - 1), {IsReadRole, AccessibleTextRole});
}

void NotificationListModel::setNow(const QDateTime &now)
{
    m_now = now;
    // Time is part of the accessible text too, so both roles are refreshed for the whole list in
    // one signal.
    if (!m_notifications.isEmpty())
        Q_EMIT dataChanged(index(0), index(rowCount() - 1), {TimeTextRole, AccessibleTextRole});
}

int NotificationListModel::rowCount(const QModelIndex &parent) const
{
    // A flat list has children only under the invalid root index; a valid parent is a row and has
    // none.
    return parent.isValid() ? 0 : int(m_notifications.size());
}

QString NotificationListModel::iconName(const QString &type)
{
    // Built once on the first call and shared by all rows. A type not listed here falls through to
    // the bell below.
    static const QHash<QString, QString> icons = {
        {QStringLiteral("comment_reply"), QStringLiteral("arrowshape.turn.up.left.fill")},
        {QStringLiteral("topic_reply"), QStringLiteral("arrowshape.turn.up.left.fill")},
        {QStringLiteral("photo_comment_reply"), QStringLiteral("arrowshape.turn.up.left.fill")},
        {QStringLiteral("like"), QStringLiteral("flame.fill")},
        {QStringLiteral("comment_like"), QStringLiteral("flame.fill")},
        {QStringLiteral("topic_vote"), QStringLiteral("arrow.up.circle.fill")},
        {QStringLiteral("comment_vote"), QStringLiteral("arrow.up.circle.fill")},
        {QStringLiteral("mention"), QStringLiteral("at")},
        {QStringLiteral("follow"), QStringLiteral("person.badge.plus")},
        {QStringLiteral("milestone"), QStringLiteral("star.fill")},
        {QStringLiteral("badge_earned"), QStringLiteral("trophy.fill")},
        {QStringLiteral("content_approved"), QStringLiteral("checkmark.circle.fill")},
        {QStringLiteral("content_hidden"), QStringLiteral("eye.slash.fill")},
    };
    return icons.value(type, QStringLiteral("bell.fill"));
}

QString NotificationListModel::sentence(const AppNotification &n)
{
    // Each phrase starts with a space because it is joined straight onto the actor's name: a
    // follow without a name reads "Someone followed you".
    static const QHash<QString, QString> verbs = {
        {QStringLiteral("comment_reply"), QStringLiteral(" replied")},
        {QStringLiteral("topic_reply"), QStringLiteral(" replied")},
        {QStringLiteral("photo_comment_reply"), QStringLiteral(" replied")},
        {QStringLiteral("like"), QStringLiteral(" liked your content")},
        {QStringLiteral("comment_like"), QStringLiteral(" liked your content")},
        {QStringLiteral("topic_vote"), QStringLiteral(" voted on your topic")},
        {QStringLiteral("comment_vote"), QStringLiteral(" voted on your comment")},
        {QStringLiteral("mention"), QStringLiteral(" mentioned you")},
        {QStringLiteral("follow"), QStringLiteral(" followed you")},
    };
    // Types with an actor are settled here; those below have no actor in their wording and use the
    // body preview or a fixed text.
    if (const auto verb = verbs.constFind(n.type); verb != verbs.constEnd())
        return n.actorName.value_or(QStringLiteral("Someone")) + *verb;
    if (n.type == u"milestone")
        return n.bodyPreview.value_or(QStringLiteral("Milestone reached!"));
    if (n.type == u"badge_earned")
        return n.bodyPreview.value_or(QStringLiteral("Badge earned!"));
    if (n.type == u"content_approved")
        return QStringLiteral("Your content was approved");
    if (n.type == u"content_hidden")
        return QStringLiteral("Content moderated");
    return n.bodyPreview.value_or(QStringLiteral("New notification"));
}

QString NotificationListModel::previewLine(const AppNotification &n)
{
    if (n.type == u"milestone" || n.type == u"badge_earned")
        return {};
    return n.bodyPreview.value_or(QString());
}

QString NotificationListModel::timeText(const QDateTime &time, const QDateTime &now)
{
    // Negative when the time lies after now. No unit then reaches a count of 1, so the loop falls
    // through to "now", as it does for zero seconds.
    const qint64 seconds = time.secsTo(now);
    struct Unit
    {
        qint64 seconds;
        const char *one;
        const char *many;
    };
    // Must stay ordered from largest to smallest, since the first unit that fits at least once
    // wins. Years and months are fixed at 365 and 30 days, so 364 days give "12 months ago".
    static constexpr Unit units[] = {
        {365 * 86400, "1 year ago", "%1 years ago"}, {30 * 86400, "1 month ago", "%1 months ago"},
        {7 * 86400, "1 week ago", "%1 weeks ago"},   {86400, "1 day ago", "%1 days ago"},
        {3600, "1 hour ago", "%1 hours ago"},        {60, "1 minute ago", "%1 minutes ago"},
        {1, "1 second ago", "%1 seconds ago"},
    };
    for (const Unit &unit : units) {
        // Integer division drops the remainder: 13 days are 1,123,200 seconds, which divided by
        // 604,800 gives 1, so "1 week ago".
        const qint64 count = seconds / unit.seconds;
        if (count >= 1)
            return count == 1 ? QString::fromLatin1(unit.one) : QString::fromLatin1(unit.many).arg(count);
    }
    return QStringLiteral("now");
}

QVariant NotificationListModel::data(const QModelIndex &index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const AppNotification &n = m_notifications.at(index.row());
    switch (role) {
    case NotificationIdRole:
        // QML numbers are doubles, which hold whole numbers exactly up to 2^53.
        return double(n.id);
    case IconNameRole:
        return iconName(n.type);
    case SentenceRole:
        return sentence(n);
    case ContextTitleRole:
        return n.contextTitle.value_or(QString());
    case PreviewRole:
        return previewLine(n);
    case TimeTextRole:
        return n.createdAt && m_now.isValid() ? timeText(*n.createdAt, m_now) : QString();
    case IsReadRole:
        return n.isRead;
    case AvatarRole: {
        const auto url = n.actorPhoto ? mediaURL(*n.actorPhoto, m_siteBaseURL) : std::nullopt;
        return url ? *url : QUrl();
    }
    case AccessibleTextRole: {
        // The sentence always leads and empty parts are left out, so no stray commas appear:
        // "Someone followed you, 5 minutes ago, unread".
        QStringList parts{sentence(n)};
        for (const QString &line :
             {n.contextTitle.value_or(QString()), previewLine(n),
              n.createdAt && m_now.isValid() ? timeText(*n.createdAt, m_now) : QString()})
            if (!line.isEmpty())
                parts.append(line);
        if (!n.isRead)
            parts.append(QStringLiteral("unread"));
        return parts.join(QStringLiteral(", "));
    }
    default:
        return {};
    }
}

QHash<int, QByteArray> NotificationListModel::roleNames() const
{
    // Delegates bind to these names, so renaming one here breaks the QML that uses it. The base
    // class's default names are not included.
    return {{NotificationIdRole, "notificationId"},
            {IconNameRole, "iconName"},
            {SentenceRole, "sentence"},
            {ContextTitleRole, "contextTitle"},
            {PreviewRole, "preview"},
            {TimeTextRole, "timeText"},
            {IsReadRole, "isRead"},
            {AvatarRole, "avatar"},
            {AccessibleTextRole, "accessibleText"}};
}
