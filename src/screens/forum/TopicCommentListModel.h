#pragma once

#include "KeyedListModel.h"
#include "ReactionResponse.h"
#include "VazaVarComment.h"

#include <QUrl>
#include <QtQml/qqmlregistration.h>

inline qint64 rowKey(const VazaVarComment &c)
{
    return c.id;
}

// A topic's loaded comments in the site's order, drawn as a thread by depth alone. A later page
// may repeat a comment, and both rows stay. A reload changes only the rows that changed, so the
// rows that stay keep their place on screen.
class TopicCommentListModel : public KeyedListModel<VazaVarComment>
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Owned by a screen model")
public:
    enum Role {
        CommentIdRole = Qt::UserRole + 1,
        DepthRole,
        IndentRole,
        AuthorNameRole,
        AvatarRole,
        TimeTextRole,
        BodyRole,
        VoteScoreRole,
        ReplyCountRole,
        IsOwnRole,
        ReactionsRole,
        AccessibleTextRole,
        VoteScoreTextRole, // the counts as the row writes them, every digit
        ReplyCountTextRole,
    };

    static constexpr int kIndentStep = 16;
    static constexpr int kMaxIndentLevel = 3;

    // Relative avatar paths are resolved against `siteBaseURL`.
    explicit TopicCommentListModel(QUrl siteBaseURL, QObject *parent = nullptr);

    const QList<VazaVarComment> &comments() const { return rows(); }
    void setComments(const QList<VazaVarComment> &comments);
    void append(const QList<VazaVarComment> &comments);
    // Removes every row of that comment; returns how many went.
    int removeComment(qint64 commentId);
    // The signed-in member's id, empty when nobody is signed in; decides `isOwn`.
    void setMemberUid(const QString &uid);

    // The member's reactions on comments, from the replies to their own clicks only; kept by
    // comment id, so they outlive reloads and paging.
    const QHash<qint64, ReactionCounts> &commentReactions() const { return m_commentReactions; }
    const QHash<qint64, QString> &myCommentReactions() const { return m_myCommentReactions; }
    void setCommentReaction(qint64 commentId, const ReactionCounts &counts,
                            const std::optional<QString> &mine);

    // The four chips of a reaction bar: key, emoji, count (0 when absent) and whether it is the
    // member's own.
    static QVariantList reactionChips(const std::optional<ReactionCounts> &counts,
                                      const std::optional<QString> &mine);

    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    // The indent before a row's thread rule, in points: none at depth 0 or less.
    static int indentFor(qint64 depth);
    // `displayName`, else `handle`, else "Anonymous"; a present empty name stays empty.
    static QString authorName(const std::optional<QString> &displayName,
                              const std::optional<QString> &handle);

private:
    QUrl m_siteBaseURL;
    QString m_memberUid;
    QHash<qint64, ReactionCounts> m_commentReactions;
    QHash<qint64, QString> m_myCommentReactions;
};
