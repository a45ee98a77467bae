#pragma once

#include "ExternalCommentReply.h"

#include <QAbstractListModel>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

class ExternalCommentReplyThreadModel;

// The replies of one thread for the view: one row per reply with what its row draws. The
// thread decides the author, the time and whose reply it is; rows ask it when drawn, so a
// relative time is as fresh as the row.
class ExternalCommentReplyListModel : public QAbstractListModel
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Owned by a reply thread")
public:
    enum Role {
        StableIdRole = Qt::UserRole + 1,
        ReplyIdRole, // null for a reply without a site id
        BodyRole,
        AuthorNameRole,
        OriginRole, // "site", "youtube" or "facebook"
        BadgeTextRole,
        AvatarUrlRole, // empty unless an http or https address
        TimeTextRole,  // empty when the reply has no time
        LikeCountRole, // 0 when absent
        WasEditedRole,
        IsPendingRole,
        IsOwnRole,
        IsEditingRole,
        LikeCountTextRole, // the count as the row writes it, every digit
    };

    ExternalCommentReplyListModel(const ExternalCommentReplyThreadModel *thread, QUrl siteBaseURL,
                                  QObject *parent = nullptr);

    const QList<ExternalCommentReply> &replies() const { return m_replies; }
    void setReplies(const QList<ExternalCommentReply> &replies);
    void append(const ExternalCommentReply &reply);
    void removeId(qint64 id);
    // The editor moved: rows redraw whether they show it.
    void refreshEditing();

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

private:
    QUrl avatarUrl(const ExternalCommentReply &reply) const;

    const ExternalCommentReplyThreadModel *m_thread;
    QUrl m_siteBaseURL;
    QList<ExternalCommentReply> m_replies;
};
