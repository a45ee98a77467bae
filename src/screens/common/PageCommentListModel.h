#pragma once

#include "KeyedListModel.h"
#include "PageComment.h"

#include <QUrl>
#include <QtQml/qqmlregistration.h>

class PageCommentsViewModel;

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

// The rows of a page's comments for the view. Whose comment a row is and where the reply
// composer stands are the section's; rows ask it when drawn.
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

    explicit PageCommentListModel(const PageCommentsViewModel *section, QObject *parent = nullptr);

    // The member or the reply composer changed: every row redraws its actions.
    void refreshActions();

    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    // The comment's picture as the site gives it, only when it is a web address.
    static QUrl photoUrl(const PageComment &comment);

private:
    const PageCommentsViewModel *m_section;
};
