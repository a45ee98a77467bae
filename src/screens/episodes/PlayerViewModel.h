#pragma once

#include "APIClient.h"
#include "Composer.h"
#include "DiscussionPreview.h"
#include "EpisodeCommentListModel.h"
#include "EpisodeListModel.h"
#include "TaskKeeper.h"
#include "Video.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QUrl>
#include <QtQml/qqmlregistration.h>
#include <optional>
#include <qcorotask.h>

class AuthStore;
class Clock;

// A band of the episode, as its pill shows it.
struct BandPill
{
    Q_GADGET
    QML_VALUE_TYPE(bandPill)
    QML_UNCREATABLE("Made by the episode page's model")
    Q_PROPERTY(QString slug MEMBER slug CONSTANT)
    Q_PROPERTY(QString name MEMBER name CONSTANT)
public:
    QString slug;
    QString name;

    bool operator==(const BandPill &) const = default;
};
class LiveNow;
class ExternalCommentReplyThreadModel;
class FirestoreManager;
class WatchHistoryStore;

// The episode page: one episode, its like, saved state, share link, previous and next in the
// list the window holds, the related episodes, the forum discussion, the bands and the
// comments (the site's own, with the member's composer and reactions, and those mirrored from
// the video platform and the social network, with their likes and reply threads). One model
// per shown episode; its loads run once, when the page appears. Clicks that start a request or
// a wait (like, favourite, watchlist, the copy mark) run to their end after the page has gone,
// and write nothing then.
class PlayerViewModel : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the app object for each episode page")
    Q_PROPERTY(QString videoId READ videoId CONSTANT)
    Q_PROPERTY(QString title READ title CONSTANT)
    Q_PROPERTY(QString description READ description CONSTANT)
    Q_PROPERTY(bool hasDescription READ hasDescription CONSTANT)
    Q_PROPERTY(bool hasLongDescription READ hasLongDescription CONSTANT)
    Q_PROPERTY(bool showFullDescription READ showFullDescription NOTIFY showFullDescriptionChanged)
    Q_PROPERTY(QString viewCountText READ viewCountText CONSTANT)
    Q_PROPERTY(QString shareLink READ shareLink CONSTANT)
    Q_PROPERTY(bool canShare READ canShare CONSTANT)
    Q_PROPERTY(QUrl siteBaseURL READ siteBaseURL CONSTANT)
    Q_PROPERTY(QUrl videoEmbedBaseURL READ videoEmbedBaseURL CONSTANT)

    Q_PROPERTY(bool isSignedIn READ isSignedIn NOTIFY signedInChanged)
    Q_PROPERTY(bool isFavorite READ isFavorite NOTIFY savedChanged)
    Q_PROPERTY(bool isOnWatchlist READ isOnWatchlist NOTIFY savedChanged)
    Q_PROPERTY(bool copiedLink READ copiedLink NOTIFY copiedLinkChanged)

    Q_PROPERTY(bool showsEpisodeSteps READ showsEpisodeSteps NOTIFY episodesChanged)
    Q_PROPERTY(bool hasPreviousEpisode READ hasPreviousEpisode NOTIFY episodesChanged)
    Q_PROPERTY(bool hasNextEpisode READ hasNextEpisode NOTIFY episodesChanged)

    Q_PROPERTY(bool isLiked READ isLiked NOTIFY likeChanged)
    Q_PROPERTY(qint64 likeCount READ likeCount NOTIFY likeChanged)
    Q_PROPERTY(QString likeCountText READ likeCountText NOTIFY likeChanged)
    Q_PROPERTY(bool isLiking READ isLiking NOTIFY likeChanged)

    Q_PROPERTY(EpisodeListModel *relatedVideos READ relatedVideos CONSTANT)
    Q_PROPERTY(bool hasRelatedVideos READ hasRelatedVideos NOTIFY relatedVideosChanged)
    Q_PROPERTY(bool hasDiscussionTopic READ hasDiscussionTopic NOTIFY discussionTopicChanged)
    Q_PROPERTY(DiscussionPreview discussionTopic READ discussionTopicValue NOTIFY discussionTopicChanged)
    Q_PROPERTY(QList<BandPill> bands READ bandList NOTIFY bandsChanged)

    Q_PROPERTY(EpisodeCommentListModel *comments READ comments CONSTANT)
    Q_PROPERTY(int totalCommentCount READ totalCommentCount NOTIFY commentsChanged)
    Q_PROPERTY(bool isLoadingComments READ isLoadingComments NOTIFY commentsChanged)
    Q_PROPERTY(Composer *composer READ composer CONSTANT)

public:
    // A description longer than this many user-perceived characters can be shown in full.
    static constexpr int kShortDescriptionLength = 150;

    struct Dependencies
    {
        APIClient *client = nullptr;
        Clock *clock = nullptr;
        AuthStore *authStore = nullptr;
        WatchHistoryStore *watchHistory = nullptr;
        FirestoreManager *firestore = nullptr;
        QUrl siteBaseURL;           // origin, no trailing "/"
        QUrl videoEmbedBaseURL;     // origin of the embedded player
        LiveNow *liveNow = nullptr; // the app's; the page keeps its own on `clock` when null
    };

    PlayerViewModel(const Dependencies &dependencies, Video video, QList<Video> episodes,
                    QObject *parent = nullptr);
    ~PlayerViewModel() override;

    const Video &video() const { return m_video; }
    QString videoId() const { return m_video.id; }
    QString title() const { return m_video.title; }
    QString description() const { return m_video.description.value_or(QString()); }
    bool hasDescription() const { return !description().isEmpty(); }
    bool hasLongDescription() const;
    bool showFullDescription() const { return m_showFullDescription; }
    QString viewCountText() const;
    QString shareLink() const;
    bool canShare() const;
    QUrl siteBaseURL() const { return m_siteBaseURL; }
    QUrl videoEmbedBaseURL() const { return m_videoEmbedBaseURL; }

    bool isSignedIn() const;
    bool isFavorite() const;
    bool isOnWatchlist() const;
    bool copiedLink() const { return m_copiedLink; }

    const QList<Video> &episodes() const { return m_episodes; }
    void setEpisodes(const QList<Video> &episodes);
    bool showsEpisodeSteps() const { return m_episodes.size() >= 2; }
    std::optional<Video> previousEpisode() const;
    std::optional<Video> nextEpisode() const;
    bool hasPreviousEpisode() const { return previousEpisode().has_value(); }
    bool hasNextEpisode() const { return nextEpisode().has_value(); }

    bool isLiked() const { return m_isLiked; }
    qint64 likeCount() const { return m_likeCount; }
    QString likeCountText() const { return QString::number(m_likeCount); }
    bool isLiking() const { return m_isLiking; }

    EpisodeListModel *relatedVideos() const { return m_relatedVideos; }
    bool hasRelatedVideos() const { return !m_relatedVideos->videos().isEmpty(); }
    const std::optional<DiscussionPreview> &discussionTopic() const { return m_discussionTopic; }
    bool hasDiscussionTopic() const { return m_discussionTopic.has_value(); }
    const QList<BandRef> &bands() const { return m_bands; }

    EpisodeCommentListModel *comments() const { return m_comments; }
    int totalCommentCount() const { return m_comments->total(); }
    bool isLoadingComments() const { return m_isLoadingComments; }
    // The site comment's composer; only a signed-in member sends.
    Composer *composer() const { return m_composer; }
    const QSet<QString> &likedExternalCommentIds() const { return m_likedExternalCommentIds; }
    const QHash<QString, qint64> &externalCommentCounts() const { return m_externalCommentCounts; }
    // A mirrored comment's count: the member's own toggle on this page wins over the record's.
    qint64 displayedLikeCount(const QString &commentId, qint64 recordCount) const
    {
        return m_externalCommentCounts.value(commentId, recordCount);
    }
    bool isLikingExternalComment(const QString &commentId) const
    {
        return m_likingExternalIds.contains(commentId);
    }
    // The reply thread under a mirrored row (`EpisodeCommentListModel::replyThreadAt`).
    ExternalCommentReplyThreadModel *replyThreadAt(int row);
    QDateTime now() const;

    // The page came on screen: the episode goes first in the watch history, then the loads.
    Q_INVOKABLE void appear();

    Q_INVOKABLE void goBack();
    Q_INVOKABLE void showPreviousEpisode();
    Q_INVOKABLE void showNextEpisode();
    Q_INVOKABLE void toggleDescription();
    Q_INVOKABLE void copyLink();
    Q_INVOKABLE void toggleFavoriteAction();
    Q_INVOKABLE void toggleWatchlistAction();
    // The like control: a toggle while a member is signed in and no other one runs.
    Q_INVOKABLE void likeAction();
    Q_INVOKABLE void selectRelated(int row);
    Q_INVOKABLE void openDiscussion();
    Q_INVOKABLE void selectBand(const QString &slug);
    // The comment actions, by row of `comments`; each does nothing where its control is not shown.
    Q_INVOKABLE void sendComment();
    Q_INVOKABLE void copyCommentText(int row);
    Q_INVOKABLE void reactToComment(int row, const QString &reaction);
    Q_INVOKABLE void likeCommentAt(int row);

    // The load group and its loads; none of them fails.
    QCoro::Task<void> loadAll();
    QCoro::Task<void> loadMyLikes();
    QCoro::Task<void> loadRelated();
    QCoro::Task<void> loadDiscussion();
    QCoro::Task<void> loadBands();
    // Optimistic: shows the new state at once; the site's reply wins, a failure (an "ok"
    // false reply included) restores the state from before.
    QCoro::Task<void> toggleLike();

    // Site and mirrored comments at once; either failing leaves its lists empty. A load that a
    // later one has overtaken applies nothing.
    QCoro::Task<void> loadComments();
    // The trimmed composer text as a new site comment, then a reload; a failure keeps the text
    // and shows why.
    QCoro::Task<void> postComment();
    // Sent and forgotten: neither the reply nor a failure changes the page.
    QCoro::Task<void> sendSiteCommentReaction(qint64 commentId, QString reaction);
    // Optimistic like of a mirrored comment; the site's reply wins, a failure (an "ok" false
    // reply included) restores the state and the count the row showed.
    QCoro::Task<void> toggleExternalCommentLike(QString commentId, QString source, qint64 currentCount);
    QCoro::Task<void> loadMyExternalCommentLikes();

Q_SIGNALS:
    void showFullDescriptionChanged();
    void signedInChanged();
    void savedChanged();
    void copiedLinkChanged();
    void episodesChanged();
    void likeChanged();
    void relatedVideosChanged();
    void discussionTopicChanged();
    void bandsChanged();
    void commentsChanged();

    void backRequested();
    void videoSelected(const Video &video);
    void topicSelected(qint64 topicId);
    void bandSelected(const QString &slug);

private:
    using SavedToggle = QCoro::Task<void> (FirestoreManager::*)(QString, QString, QString,
                                                                std::optional<QString>);
    void toggleSaved(SavedToggle toggle);
    QCoro::Task<void> clearCopiedLinkLater();
    void setCopiedLink(bool copied);
    std::optional<qsizetype> currentPosition() const;
    DiscussionPreview discussionTopicValue() const { return m_discussionTopic.value_or(DiscussionPreview()); }
    QList<BandPill> bandList() const;
    QCoro::Task<void> pressExternalLike(QString commentId, QString source, qint64 currentCount);
    void setLiking(const QString &commentId, bool liking);
    // Hands the list what its rows of this mirrored comment show of the member's like.
    void showLike(const QString &commentId);
    QCoro::Task<Composer::Outcome> deliverComment(QString body);
    std::optional<QString> currentUserUID() const;

    QPointer<APIClient> m_client;
    Clock *m_clock;
    LiveNow *m_liveNow;
    QPointer<AuthStore> m_authStore;
    QPointer<WatchHistoryStore> m_watchHistory;
    QPointer<FirestoreManager> m_firestore;
    QUrl m_siteBaseURL;
    QUrl m_videoEmbedBaseURL;

    const Video m_video;
    QList<Video> m_episodes;

    bool m_isLiked = false;
    qint64 m_likeCount = 0;
    bool m_isLiking = false;
    bool m_showFullDescription = false;
    EpisodeListModel *m_relatedVideos;
    bool m_copiedLink = false;
    std::optional<DiscussionPreview> m_discussionTopic;
    QList<BandRef> m_bands;

    EpisodeCommentListModel *m_comments;
    bool m_isLoadingComments = true;
    quint64 m_commentsGeneration = 0;
    Composer *m_composer;
    QSet<QString> m_likedExternalCommentIds;
    QHash<QString, qint64> m_externalCommentCounts;
    QSet<QString> m_likingExternalIds;
    TaskKeeper m_tasks{this};
};
