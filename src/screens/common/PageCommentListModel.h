#pragma once

#include "KeyedListModel.h"
#include "PageComment.h"

#include <QUrl>
#include <QtQml/qqmlregistration.h>
#include <optional>

// One shown row of a page's comments: a top-level comment, or a reply drawn under its parent.
struct PageCommentRow
{
    PageComment comment;
    bool isReply = false;

    bool operator==(const PageCommentRow &other) const;
};

inline qint64 rowKey(const PageCommentRow &row)
{
    return row.comment.id;
}

// The site's flat list as shown: each top-level comment, in list order, followed by its
// replies in list order. Replies to replies and replies whose parent is missing show nowhere.
QList<PageCommentRow> arrangePageComments(const QList<PageComment> &comments);

// What a row's actions depend on besides its comment: who reads, and where the reply composer
// stands.
struct PageCommentActions
{
    std::optional<QString> memberUid; // present while a member is signed in
    std::optional<qint64> replyingTo; // the comment the reply composer is open under

    bool operator==(const PageCommentActions &) const = default;
};

// The rows of a page's comments for the view. The section hands in who reads and where the
// reply composer stands; every row redraws its actions when that changes.
class PageCommentListModel : public KeyedListModel<PageCommentRow>
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Owned by a comment section")
public:
    enum Role {
        CommentIdRole = Qt::UserRole + 1, // a double for QML, which has no 64-bit integer
        IsReplyRole,
        DisplayNameRole,
        CreatedAtRole,
        BodyRole,
        PhotoUrlRole, // empty unless an http or https address
        IsOwnRole,
        CanReplyRole,
        IsReplyTargetRole, // the reply composer is open under this row
    };

    explicit PageCommentListModel(QObject *parent = nullptr);

    const PageCommentActions &actions() const { return m_actions; }
    void setActions(const PageCommentActions &actions);
    // Exactly the signed-in member's uid.
    bool isOwn(const PageComment &comment) const;

    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    // The comment's picture as the site gives it, only when it is a web address.
    static QUrl photoUrl(const PageComment &comment);

private:
    PageCommentActions m_actions;
};
