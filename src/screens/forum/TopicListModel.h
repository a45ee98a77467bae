#pragma once

#include "VazaVarTopic.h"

#include <QAbstractListModel>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

class Clock;

// The topics of the forum list for the view: one row per loaded topic with what its row shows.
// Rows are not keyed by id: a topic that a later page brings again is listed twice.
class TopicListModel : public QAbstractListModel
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Owned by a screen model")
public:
    enum Role {
        TopicIdRole = Qt::UserRole + 1,
        TitleRole,
        PreviewRole,  // empty when there is none
        CategoryRole, // the key, empty when there is none
        CategoryLabelRole,
        BarCategoryRole, // "general" when there is none
        TimeTextRole,
        AuthorNameRole,
        AvatarRole, // empty when no URL can be made
        IsPinnedRole,
        IsTopContributorRole,
        IsBotRole,
        CommentCountRole,
        VoteScoreRole,
        ViewCountRole,
        IsSelectedRole,
        AccessibleTextRole,
        CommentCountTextRole, // the counts as the row writes them, every digit
        VoteScoreTextRole,
        ViewCountTextRole,
    };

    TopicListModel(Clock *clock, QUrl siteBaseURL, QObject *parent = nullptr);

    const QList<VazaVarTopic> &topics() const { return m_topics; }
    void setTopics(const QList<VazaVarTopic> &topics);
    void append(const QList<VazaVarTopic> &topics);
    void prepend(const VazaVarTopic &topic);
    void setSelectedTopicId(std::optional<qint64> id);

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    // Display name, else handle, else "Anonymous": only absent names fall back.
    static QString authorName(const VazaVarTopic &topic);
    static bool isBotAuthor(const VazaVarTopic &topic);

private:
    Clock *m_clock;
    QUrl m_siteBaseURL;
    QList<VazaVarTopic> m_topics;
    std::optional<qint64> m_selectedTopicId;
};
