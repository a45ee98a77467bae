/*
 * Holds the loaded forum topics and works out each row's text, flag or URL from its topic when a
 * view asks for a role. Replacing the list resets the model, while additions at either end
 * announce just the new rows, so a view can keep the ones it has. The selection is a topic id kept
 * beside the list: it outlives a replacement of the topics and applies again as soon as a topic
 * with that id is listed.
 */
#include "TopicListModel.h"

#include "Clock.h"
#include "ForumCategory.h"
#include "MediaURL.h"
#include "RelativeTime.h"

TopicListModel::TopicListModel(Clock *clock, QUrl siteBaseURL, QObject *parent)
    : QAbstractListModel(parent), m_clock(clock), m_siteBaseURL(std::move(siteBaseURL))
{}

void TopicListModel::setTopics(const QList<VazaVarTopic> &topics)
{
    beginResetModel();
    m_topics = topics;
    endResetModel();
}

void TopicListModel::append(const QList<VazaVarTopic> &topics)
{
    // An empty page must return here, since the last row announced below would come out one less
    // than the first.
    if (topics.isEmpty())
        return;
    // Both bounds are inclusive and counted before the append: with 20 topics held and 5 new ones,
    // rows 20 to 24 are announced.
    beginInsertRows({}, int(m_topics.size()), int(m_topics.size() + topics.size() - 1));
    m_topics.append(topics);
    endInsertRows();
}

void TopicListModel::prepend(const VazaVarTopic &topic)
{
    // The other rows move down by one, and the selection moves with its topic because it is an id
    // and not a row number.
    beginInsertRows({}, 0, 0);
    m_topics.prepend(topic);
    endInsertRows();
}

void TopicListModel::setSelectedTopicId(std::optional<qint64> id)
{
    if (id == m_selectedTopicId)
        return;
    const auto old = m_selectedTopicId;
    // Stored before the signals go out, because a view may call data() from inside dataChanged and
    // must then read the new selection.
    m_selectedTopicId = id;
    // The loop does not stop at a match: the old and the new topic both need a refresh, and one id
    // can stand in several rows. An empty old selection equals no id, so a first selection touches
    // the new topic's rows alone.
    for (int row = 0; row < m_topics.size(); ++row) {
        const qint64 topicId = m_topics.at(row).id;
        if (topicId == old || topicId == id)
            Q_EMIT dataChanged(index(row), index(row), {IsSelectedRole});
    }
}

int TopicListModel::rowCount(const QModelIndex &parent) const
{
    // The list is flat: a valid parent is itself a row, and rows have no children.
    return parent.isValid() ? 0 : int(m_topics.size());
}

QString TopicListModel::authorName(const VazaVarTopic &topic)
{
    if (topic.displayName)
        return *topic.displayName;
    if (topic.handle)
        return *topic.handle;
    return QStringLiteral("Anonymous");
}

bool TopicListModel::isBotAuthor(const VazaVarTopic &topic)
{
    // Either sign is enough, and the prefix is case-sensitive: "bot7" counts as a bot even when
    // the flag does not say so, "Bot7" needs the flag.
    return topic.isBot == true || topic.uid.startsWith(QLatin1String("bot"));
}

QVariant TopicListModel::data(const QModelIndex &index, int role) const
{
    // Turns away an index that is out of range, has a parent or belongs to another model, so the
    // row used below lies within the list.
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const VazaVarTopic &t = m_topics.at(index.row());
    switch (role) {
    case TopicIdRole:
        return t.id;
    case TitleRole:
        return t.title;
    case PreviewRole:
        return t.bodyPreview.value_or(QString());
    case CategoryRole:
        return t.category.value_or(QString());
    case CategoryLabelRole:
        return t.category ? forumCategoryDisplayName(*t.category) : QString();
    case BarCategoryRole:
        return t.category.value_or(QStringLiteral("general"));
    case TimeTextRole:
        // Measured against the clock at the moment of the request; nothing in this model refreshes
        // it as time passes.
        return relativeTimeText(t.createdAt, m_clock->now());
    case AuthorNameRole:
        return authorName(t);
    case AvatarRole: {
        const auto url = t.photoURL ? mediaURL(*t.photoURL, m_siteBaseURL) : std::nullopt;
        return url.value_or(QUrl());
    }
    case IsPinnedRole:
        return t.isPinned;
    case IsTopContributorRole:
        return t.isTopContributor == true;
    case IsBotRole:
        return isBotAuthor(t);
    case CommentCountRole:
        return t.commentCount;
    case VoteScoreRole:
        return t.voteScore;
    case ViewCountRole:
        return t.viewCount;
    case IsSelectedRole:
        return m_selectedTopicId == t.id;
    case AccessibleTextRole:
        return QStringLiteral("%1, by %2, %3 comments, score %4")
            .arg(t.title, authorName(t))
            .arg(t.commentCount)
            .arg(t.voteScore);
    case CommentCountTextRole:
        return QString::number(t.commentCount);
    case VoteScoreTextRole:
        return QString::number(t.voteScore);
    case ViewCountTextRole:
        return QString::number(t.viewCount);
    default:
        return {};
    }
}

QHash<int, QByteArray> TopicListModel::roleNames() const
{
    // Delegates reach a role by these names, so a new role needs an entry here as well as a case
    // in data().
    return {{TopicIdRole, "topicId"},
            {TitleRole, "title"},
            {PreviewRole, "preview"},
            {CategoryRole, "category"},
            {CategoryLabelRole, "categoryLabel"},
            {BarCategoryRole, "barCategory"},
            {TimeTextRole, "timeText"},
            {AuthorNameRole, "authorName"},
            {AvatarRole, "avatar"},
            {IsPinnedRole, "isPinned"},
            {IsTopContributorRole, "isTopContributor"},
            {IsBotRole, "isBot"},
            {CommentCountRole, "commentCount"},
            {VoteScoreRole, "voteScore"},
            {ViewCountRole, "viewCount"},
            {IsSelectedRole, "isSelected"},
            {AccessibleTextRole, "accessibleText"},
            {CommentCountTextRole, "commentCountText"},
            {VoteScoreTextRole, "voteScoreText"},
            {ViewCountTextRole, "viewCountText"}};
}
