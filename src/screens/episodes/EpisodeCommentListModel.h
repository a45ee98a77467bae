#pragma once

#include "FacebookComment.h"
#include "KeyedListModel.h"
#include "VideoComment.h"
#include "YouTubeComment.h"

#include <QDateTime>
#include <QHash>
#include <QPointer>
#include <QUrl>
#include <QtQml/qqmlregistration.h>
#include <optional>
#include <variant>

class APIClient;
class ExternalCommentReplyThreadModel;

// One row of an episode's comments: one of the site's own, or one mirrored from the video
// platform or the social network.
struct EpisodeCommentRow
{
    std::variant<VideoComment, YouTubeComment, FacebookComment> comment;

    bool operator==(const EpisodeCommentRow &) const = default;
};

// A row is its kind and its id within that kind.
QString rowKey(const EpisodeCommentRow &row);

// The member's like of a mirrored comment as the page decides it.
struct MirroredLike
{
    bool isLiked = false;
    bool isLiking = false;       // the like is on its way
    std::optional<qint64> count; // the member's own toggle on this page; else the record's count

    bool operator==(const MirroredLike &) const = default;
};

// The comments of an episode page for its list: the site's own comments first, then those
// mirrored from the video platform, then those from the social network, each in the order the
// site sent it. A reload changes only the rows that changed, so the rows that stay keep their
// place on screen. The page hands in the time rows are relative to, the likes of mirrored
// comments and who reads; the list keeps the reply thread of each mirrored comment.
class EpisodeCommentListModel : public KeyedListModel<EpisodeCommentRow>
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Owned by the episode page")
public:
    enum Role {
        KindRole = Qt::UserRole + 1, // "site", "youtube" or "facebook"
        CommentIdRole,               // the site's number as text, or the platform's id
        AuthorNameRole,
        BodyRole,      // the raw text, markup included
        TimeTextRole,  // empty when the comment has no time
        HasAvatarRole, // the platform gave a picture address that parses (video platform only)
        AvatarUrlRole, // empty unless an http or https address
        LikeCountRole, // mirrored: the count the row shows
        IsLikedRole,
        IsLikingRole, // the row's like is on its way
        ReplyThreadRole,
        LikeCountTextRole, // the count as the row writes it, every digit
    };

    // Reply threads reach the site through `client`; their pictures resolve against `siteBaseURL`.
    EpisodeCommentListModel(APIClient *client, QUrl siteBaseURL, QObject *parent = nullptr);

    void setComments(const QList<VideoComment> &site, const QList<YouTubeComment> &youtube,
                     const QList<FacebookComment> &facebook);
    int total() const { return int(rows().size()); }

    // What a row is, for the page's actions on it.
    QString kindAt(int row) const;
    // The site's comment on that row; null for a mirrored row or no row.
    const VideoComment *siteCommentAt(int row) const;
    QString commentIdAt(int row) const;
    QString bodyAt(int row) const;
    // A mirrored row's record counts: likes and replies (a missing count counts as 0).
    qint64 recordLikeCountAt(int row) const;
    qint64 replyTotalAt(int row) const;

    // The like of mirrored comments with this id.
    void setLike(const QString &commentId, const MirroredLike &like);
    MirroredLike like(const QString &commentId) const { return m_likes.value(commentId); }
    // The member signed in (their uid) or out: the reply threads follow.
    void setMemberUid(const std::optional<QString> &uid);
    // Times are relative to this; rows read them again when it moves.
    void setNow(const QDateTime &now);

    // The reply thread under a mirrored row, kept so it keeps its state while the row scrolls
    // away; a new one when the member signs in or out. Null for a site comment.
    ExternalCommentReplyThreadModel *replyThreadAt(int row);

    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

private:
    qint64 shownLikeCount(int row) const;

    QPointer<APIClient> m_client;
    QUrl m_siteBaseURL;
    QDateTime m_now;
    std::optional<QString> m_memberUid;
    QHash<QString, MirroredLike> m_likes;
    QHash<QString, ExternalCommentReplyThreadModel *> m_replyThreads;
};
