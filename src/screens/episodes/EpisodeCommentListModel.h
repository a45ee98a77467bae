#pragma once

#include "FacebookComment.h"
#include "KeyedListModel.h"
#include "VideoComment.h"
#include "YouTubeComment.h"

#include <QtQml/qqmlregistration.h>
#include <variant>

// One row of an episode's comments: one of the site's own, or one mirrored from the video
// platform or the social network.
struct EpisodeCommentRow
{
    std::variant<VideoComment, YouTubeComment, FacebookComment> comment;

    bool operator==(const EpisodeCommentRow &) const = default;
};

// A row is its kind and its id within that kind.
QString rowKey(const EpisodeCommentRow &row);

class PlayerViewModel;

// The comments of an episode page for its list: the site's own comments first, then those
// mirrored from the video platform, then those from the social network, each in the order the
// site sent it. A reload changes only the rows that changed, so the rows that stay keep their
// place on screen. The page decides the likes, counts and reply threads of the mirrored rows;
// rows ask it when drawn, so a relative time is as fresh as the row.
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

    EpisodeCommentListModel(PlayerViewModel *page, QObject *parent = nullptr);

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

    // The like state of mirrored comments with this id changed.
    void refreshLikes(const QString &commentId);
    // The member signed in or out: the reply threads follow.
    void refreshThreads();
    // Times are relative: rows read them again when the app's minute ticks.
    void refreshTimes();

    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

private:
    PlayerViewModel *m_page;
};
