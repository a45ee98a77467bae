#pragma once

#include "APIClient.h"
#include "CancelToken.h"
#include "ReactionResponse.h"
#include "TaskKeeper.h"
#include "TopicComments.h"
#include "TopicVote.h"
#include "VazaVarTopicDetail.h"
#include "Video.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QUrl>
#include <QtQml/qqmlregistration.h>
#include <optional>
#include <qcorotask.h>

class AuthStore;
class Clock;
class CreateTopicViewModel;

// The page of one forum topic: the topic, its first comment page, the member's vote,
// subscription and bookmark, and the topic's reactions, loaded together when the page
// appears; the header's and the card's actions; the body and related sections; the comment
// section, a TopicComments of its own, with its paging, composer and editor. One model per
// shown topic. A shown topic stays on screen whatever a later load does. Clicks that send
// something (subscribe, save, delete, report) are not kept by the page: they run to their
// end after it has gone and then write nothing.
class TopicDetailViewModel : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the app object for each topic page")
    Q_PROPERTY(double topicId READ topicIdValue CONSTANT)
    Q_PROPERTY(bool hasBack READ hasBack CONSTANT)
    Q_PROPERTY(QString shareLink READ shareLink CONSTANT)
    Q_PROPERTY(bool canShare READ canShare CONSTANT)

    Q_PROPERTY(DisplayState displayState READ displayState NOTIFY loadStateChanged)
    Q_PROPERTY(bool isLoadingTopic READ isLoadingTopic NOTIFY loadStateChanged)
    Q_PROPERTY(QString errorMessage READ errorMessageText NOTIFY loadStateChanged)

    Q_PROPERTY(bool isSignedIn READ isSignedIn NOTIFY memberChanged)
    Q_PROPERTY(bool isOwnTopic READ isOwnTopic NOTIFY memberChanged)
    Q_PROPERTY(bool showsComposer READ showsComposer NOTIFY memberChanged)

    Q_PROPERTY(QString title READ title NOTIFY topicChanged)
    Q_PROPERTY(QString category READ category NOTIFY topicChanged)
    Q_PROPERTY(QString categoryLabel READ categoryLabel NOTIFY topicChanged)
    Q_PROPERTY(bool isPinned READ isPinned NOTIFY topicChanged)
    Q_PROPERTY(bool isLocked READ isLocked NOTIFY topicChanged)
    Q_PROPERTY(QString authorName READ authorName NOTIFY topicChanged)
    Q_PROPERTY(QUrl authorAvatar READ authorAvatar NOTIFY topicChanged)
    Q_PROPERTY(QString dateText READ dateText NOTIFY topicChanged)
    Q_PROPERTY(QString commentCountText READ commentCountText NOTIFY topicChanged)
    Q_PROPERTY(QString viewCountText READ viewCountText NOTIFY topicChanged)
    Q_PROPERTY(QString body READ body NOTIFY topicChanged)
    Q_PROPERTY(bool hasCoverArt READ hasCoverArt NOTIFY topicChanged)
    Q_PROPERTY(QUrl coverArtImage READ coverArtImage NOTIFY topicChanged)
    Q_PROPERTY(QString coverArtCaption READ coverArtCaption NOTIFY topicChanged)
    Q_PROPERTY(bool hasLinkedEpisode READ hasLinkedEpisode NOTIFY topicChanged)
    Q_PROPERTY(QString linkedEpisodeTitle READ linkedEpisodeTitle NOTIFY topicChanged)
    Q_PROPERTY(QUrl linkedEpisodeThumbnail READ linkedEpisodeThumbnail NOTIFY topicChanged)
    Q_PROPERTY(bool hasLinkedEpisodeThumbnail READ hasLinkedEpisodeThumbnail NOTIFY topicChanged)
    Q_PROPERTY(QList<RelatedEpisodeCard> relatedEpisodes READ relatedEpisodeList NOTIFY topicChanged)
    Q_PROPERTY(QList<RelatedTopicCard> relatedTopics READ relatedTopicList NOTIFY topicChanged)

    Q_PROPERTY(bool isSubscribed READ isSubscribed NOTIFY subscriptionChanged)
    Q_PROPERTY(bool isSaved READ isSaved NOTIFY subscriptionChanged)
    Q_PROPERTY(bool showEditTopic READ showEditTopic WRITE setShowEditTopic NOTIFY showEditTopicChanged)

    Q_PROPERTY(TopicVote *vote READ vote CONSTANT)
    Q_PROPERTY(QList<ReactionChip> reactionChips READ reactionChips NOTIFY reactionsChanged)
    Q_PROPERTY(bool isReacting READ isReacting NOTIFY reactionsChanged)

    Q_PROPERTY(TopicComments *comments READ comments CONSTANT)
    Q_PROPERTY(QString commentsHeading READ commentsHeading NOTIFY topicChanged)

public:
    enum DisplayState { Loading, Failed, Empty, Page };
    Q_ENUM(DisplayState)

    struct Dependencies
    {
        APIClient *client = nullptr;
        AuthStore *authStore = nullptr;
        QUrl siteBaseURL;       // origin, no trailing "/"
        Clock *clock = nullptr; // required: the mention search's pause
    };
    // Which of the host's actions the page has: without one, the matching control is hidden
    // (Back) or does nothing (a related episode or topic).
    struct Host
    {
        bool back = false;
        bool selectVideo = false;
        bool selectTopic = false;
    };

    TopicDetailViewModel(const Dependencies &dependencies, qint64 topicId, Host host,
                         QObject *parent = nullptr);
    ~TopicDetailViewModel() override;

    qint64 topicId() const { return m_topicId; }
    bool hasBack() const { return m_host.back; }
    QString shareLink() const;
    bool canShare() const;

    DisplayState displayState() const;
    bool isLoadingTopic() const { return m_isLoadingTopic; }
    const std::optional<QString> &errorMessage() const { return m_errorMessage; }
    const std::optional<VazaVarTopicDetail> &topic() const { return m_topic; }

    bool isSignedIn() const;
    bool isOwnTopic() const;
    bool showsComposer() const { return isSignedIn() && m_topic && !m_topic->isLocked; }

    QString title() const;
    QString category() const;
    QString categoryLabel() const;
    bool isPinned() const { return m_topic && m_topic->isPinned; }
    bool isLocked() const { return m_topic && m_topic->isLocked; }
    QString authorName() const;
    QUrl authorAvatar() const;
    QString dateText() const;
    QString commentCountText() const;
    QString viewCountText() const;
    QString body() const;
    bool hasCoverArt() const { return m_topic && m_topic->coverArt; }
    QUrl coverArtImage() const;
    QString coverArtCaption() const;
    bool hasLinkedEpisode() const { return m_topic && m_topic->episode; }
    QString linkedEpisodeTitle() const;
    QUrl linkedEpisodeThumbnail() const;
    // The thumbnail's box shows for any address that parses; only a web address loads in it.
    bool hasLinkedEpisodeThumbnail() const;
    QList<RelatedEpisodeCard> relatedEpisodeList() const;
    QList<RelatedTopicCard> relatedTopicList() const;
    // The meta line of a related topic before its comment count: name, time and separators.
    static QString relatedTopicMeta(const RelatedTopic &topic);

    bool isSubscribed() const { return m_isSubscribed; }
    bool isSaved() const { return m_isSaved; }
    bool showEditTopic() const { return m_showEditTopic; }
    void setShowEditTopic(bool show);

    // The member's vote on the topic and its score.
    TopicVote *vote() const { return m_vote; }
    const std::optional<ReactionCounts> &reactionCounts() const { return m_reactionCounts; }
    const std::optional<QString> &myReaction() const { return m_myReaction; }
    bool isReacting() const { return m_isReacting; }
    QList<ReactionChip> reactionChips() const;

    // The comment section: its rows, paging, composer, editor and the comments' actions.
    TopicComments *comments() const { return m_comments; }
    QString commentsHeading() const;

    // The page came on screen: the load group, again on every appearance, without a reset.
    Q_INVOKABLE void appear();
    // The page left the screen: the load group and the member's fetch apply nothing more.
    Q_INVOKABLE void retire();
    // The error view's "Retry": the topic, then the first comment page, as the member's fetch,
    // which a further comment page supersedes and which supersedes one.
    Q_INVOKABLE void retry();

    Q_INVOKABLE void goBack();
    Q_INVOKABLE void copyTopicLink();
    Q_INVOKABLE void toggleSubscribeAction() { m_tasks.start(toggleSubscribe()); }
    Q_INVOKABLE void toggleSaveAction() { m_tasks.start(toggleSave()); }
    Q_INVOKABLE void editTopic() { setShowEditTopic(true); }
    // The topic composer in edit mode for the loaded topic; a saved edit runs `topicEdited`.
    Q_INVOKABLE CreateTopicViewModel *makeEditTopicModel();
    // The composer saved an edit: the topic record again, not the comments.
    Q_INVOKABLE void topicEdited();
    Q_INVOKABLE void deleteTopicAction() { m_tasks.start(deleteTopic()); }
    Q_INVOKABLE void reportTopic();
    Q_INVOKABLE void selectRelatedEpisode(int index);
    Q_INVOKABLE void selectRelatedTopic(int index);

    Q_INVOKABLE void reactToTopicAction(const QString &key) { m_tasks.start(reactToTopic(key)); }

    // The load group and its loaders; none of them throws. `cancel` ends what they apply.
    QCoro::Task<void> loadAll(CancelToken cancel = {});
    QCoro::Task<void> loadTopic(CancelToken cancel = {});
    QCoro::Task<void> loadMyVotes(CancelToken cancel = {});
    QCoro::Task<void> loadReactions(CancelToken cancel = {});
    QCoro::Task<void> loadSubscriptionState(CancelToken cancel = {});
    QCoro::Task<void> loadSavedState(CancelToken cancel = {});
    QCoro::Task<void> reloadTopicAndComments(CancelToken cancel = {});

    // Optimistic toggles: the site's reply wins, a failure restores the state before the click.
    QCoro::Task<void> toggleSubscribe();
    QCoro::Task<void> toggleSave();
    // On success the host's back action, when there is one; else the topic stays shown.
    QCoro::Task<void> deleteTopic();
    // Reply and failure alike change nothing.
    QCoro::Task<void> report(QString targetType, qint64 targetId);

    // Not optimistic: the reply sets the counts and the member's own reaction.
    QCoro::Task<void> reactToTopic(QString key);

Q_SIGNALS:
    void loadStateChanged();
    void memberChanged();
    void topicChanged();
    void subscriptionChanged();
    void showEditTopicChanged();
    void reactionsChanged();

    void backRequested();
    void videoSelected(const Video &video);
    void topicSelected(qint64 topicId);

private:
    QueryItems topicQuery(const QString &key) const;
    template <typename Response>
    QCoro::Task<std::optional<Response>> memberState(QString path, CancelToken cancel);
    QCoro::Task<void> sendToggle(bool TopicDetailViewModel::*flag, QCoro::Task<std::optional<bool>> request);
    void setFlag(bool &flag, bool value, void (TopicDetailViewModel::*changed)());
    void onUserChanged();

    double topicIdValue() const { return double(m_topicId); }
    QString errorMessageText() const { return m_errorMessage.value_or(QString()); }
    QUrl webImage(const std::optional<QUrl> &url) const;

    QPointer<APIClient> m_client;
    Clock *m_clock;
    QPointer<AuthStore> m_authStore;
    QUrl m_siteBaseURL;
    const qint64 m_topicId;
    const Host m_host;

    std::optional<VazaVarTopicDetail> m_topic;
    TopicComments *m_comments;
    TopicVote *m_vote;
    bool m_isLoadingTopic = true;
    std::optional<QString> m_errorMessage;
    bool m_isReacting = false;
    std::optional<ReactionCounts> m_reactionCounts;
    std::optional<QString> m_myReaction;
    bool m_isSubscribed = false;
    bool m_isSaved = false;
    bool m_showEditTopic = false;

    CancelToken m_appearance;
    quint64 m_topicGeneration = 0;
    TaskKeeper m_tasks{this};
};
