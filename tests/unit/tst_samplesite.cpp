/*
 * Runs the app's own API client against a local fake site filled with the sample replies, and
 * checks that those replies decode into the app's records and agree with one another. Setup
 * installs the samples, starts the site and builds one client; the tests then read through a
 * blocking helper that aborts the run if a call fails or stalls. Some tests loop over lists taken
 * from one reply and ask for the detail of each entry, so list and detail samples must match. The
 * site is shared and remembers some writes, such as a follow or a posted comment, so the order of
 * the tests matters. The sign-in test works on a separate fixture with its own site and client.
 */
#include "APIClient.h"
#include "BandAlbum.h"
#include "BandDetail.h"
#include "BandFollowResponse.h"
#include "BlockedUser.h"
#include "CommentsResponse.h"
#include "ConversationsResponse.h"
#include "CreateExternalReplyResponse.h"
#include "DecodeOutcome.h"
#include "DiscussionSearchResponse.h"
#include "EditExternalReplyResponse.h"
#include "ExternalCommentLikeResponse.h"
#include "ExternalCommentRepliesResponse.h"
#include "ExternalCommentsResponse.h"
#include "FakeSite.h"
#include "FanPhoto.h"
#include "FollowStatusResponse.h"
#include "GenericOKResponse.h"
#include "Guest.h"
#include "GuestDetail.h"
#include "HomeFeedResponses.h"
#include "LikeResponse.h"
#include "LikedIdsResponse.h"
#include "MediaURL.h"
#include "MentionSuggestion.h"
#include "MessageUnreadResponse.h"
#include "MyVotesResponse.h"
#include "NotificationListResponse.h"
#include "NotificationSettings.h"
#include "PageCommentsResponse.h"
#include "PaginatedResponse.h"
#include "PhotoComment.h"
#include "PostPageCommentRequest.h"
#include "ReactionResponse.h"
#include "RelatedResponse.h"
#include "SampleSite.h"
#include "SaveTopicBookmarkResponse.h"
#include "SendMessageResponse.h"
#include "SessionFixture.h"
#include "SubscribeResponse.h"
#include "TaskRunner.h"
#include "ThreadResponse.h"
#include "TopicDetailResponse.h"
#include "TopicsResponse.h"
#include "UnreadCountResponse.h"
#include "UserProfileResponse.h"
#include "UserTopicsResponse.h"
#include "VazaVarComment.h"
#include "VazaVarTopic.h"
#include "VazaVarTopicDetail.h"
#include "Video.h"
#include "VideoCommentsResponse.h"
#include "VideoDetailResponse.h"
#include "VoteResponse.h"
#include "WhatsNewResponse.h"

#include <QDirIterator>
#include <QImage>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QtTest>
#include <qcorotask.h>

namespace {

// Body of the follow request. The member names differ from the keys on the wire, so toJson does
// the mapping: FollowBody{101, "follow"} is sent as band_id 101 and action "follow".
struct FollowBody
{
    qint64 bandId;
    QString action;
    QJsonObject toJson() const { return {{"band_id", bandId}, {"action", action}}; }
};

// Every text in a reply that names a picture by address or site path.
void collectPictures(const QJsonValue &value, QSet<QString> &out)
{
    // Objects and arrays are walked to any depth. Numbers, booleans and null reach the last branch
    // too, but toString gives them an empty text, which fails the tests there.
    if (value.isObject()) {
        for (const QJsonValue &v : value.toObject())
            collectPictures(v, out);
    } else if (value.isArray()) {
        for (const QJsonValue &v : value.toArray())
            collectPictures(v, out);
    } else if (const QString text = value.toString();
               (text.startsWith(u'/') || text.startsWith(u"http")) &&
               (text.endsWith(u".jpg") || text.endsWith(u".jpeg") || text.endsWith(u".png"))) {
        // The result is a set, so a picture named by many replies is kept once. The match is on
        // the exact start and end: "/a.jpg" is kept, while "a.jpg" and "/a.jpg?w=2" are not.
        out.insert(text);
    }
}

// Screens own these envelopes; here they only check that the samples fit their records.
using TopicList = Under<QList<VazaVarTopic>, u"topics">;
using PhotoPage = Under<QList<FanPhoto>, u"photos">;
using PhotoComments = Under<QList<PhotoComment>, u"comments">;

// Each sample read of the fake site, by path, with the record it must decode as.
const QMap<QString, DecodeCheck> &sampleReads()
{
    // Built on the first call and shared afterwards. Each decodeOutcome instance has the same
    // signature whatever its record, which lets one map hold them all. A row added here becomes a
    // test row of readsDecode without further work. A path can stand here once, with one record,
    // though other tests read some of these paths as other records.
    static const QMap<QString, DecodeCheck> reads{
        {"vazavar/user-profile.php", &decodeOutcome<UserProfileResponse>},
        {"vazavar/follow-status.php", &decodeOutcome<FollowStatusResponse>},
        {"page-comments.php", &decodeOutcome<PageCommentsResponse>},
        {"vazavar/my-votes.php", &decodeOutcome<MyVotesResponse>},
        {"vazavar/react.php", &decodeOutcome<ReactionResponse>},
        {"vazavar/subscribe.php", &decodeOutcome<SubscribeResponse>},
        {"vazavar/save-topic.php", &decodeOutcome<SaveTopicBookmarkResponse>},
        {"vazavar/topics.php", &decodeOutcome<TopicList>},
        {"vazavar/topic.php", &decodeOutcome<TopicDetailResponse>},
        {"vazavar/comments.php", &decodeOutcome<CommentsResponse>},
        {"messages/conversations.php", &decodeOutcome<ConversationsResponse>},
        {"messages/thread.php", &decodeOutcome<ThreadResponse>},
        {"messages/blocked.php", &decodeOutcome<BlockedUsersResponse>},
        {"notifications/list.php", &decodeOutcome<NotificationListResponse>},
        {"notifications/unread-count.php", &decodeOutcome<UnreadCountResponse>},
        {"messages/unread-count.php", &decodeOutcome<MessageUnreadResponse>},
        {"whats-new.php", &decodeOutcome<WhatsNewResponse>},
        {"notifications/settings.php", &decodeOutcome<NotificationSettings>},
        {"photos.php", &decodeOutcome<PhotoPage>},
        {"photo-comments.php", &decodeOutcome<PhotoComments>},
        {"get-site-comments.php", &decodeOutcome<VideoCommentsResponse>},
        {"episode-comments.php", &decodeOutcome<ExternalCommentsResponse>},
        {"get-my-video-likes.php", &decodeOutcome<MyVideoLikesResponse>},
        {"get-my-external-comment-likes.php", &decodeOutcome<MyExternalCommentLikesResponse>},
        {"episode-comment-replies.php", &decodeOutcome<ExternalCommentRepliesResponse>},
        {"related.php", &decodeOutcome<RelatedResponse>},
    };
    return reads;
}

} // namespace

// The sample site's replies decode into the app's records, so the app and the screen tests
// can run on them.
class TestSampleSite : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Qt Test runs this slot before the others, and then the rest in the order declared here. If a
    // check in it fails, none of the tests run.
    void initTestCase();
    void episodes();
    void episodePage();
    void topicPages();
    void bands();
    void guests();
    void maps();
    void follow();
    void members();
    void homeFeeds();
    void signedInMemberFindsTheirOwn();
    void readsDecode_data();
    void readsDecode();
    void writesDecode();
    void writesEchoTheSentText();
    void picturesAreServedBySite();

private:
    // Blocking GET for the tests. It returns the decoded record by value and doesn't return at all
    // on failure, so callers can use the result without a check.
    template <typename T>
    T fetch(const QString &path, const QueryItems &query = {}, bool authenticated = false)
    {
        return waitFor(path, m_client->get<T>(path, query, authenticated));
    }
    // Runs a started call to its end. `what` serves the failure message alone.
    template <typename T> static T waitFor(const QString &what, QCoro::Task<T> task)
    {
        auto outcome = startTask(std::move(task));
        // qWaitFor keeps the event loop running, so network replies can arrive, for up to five
        // seconds. QVERIFY can't be used here, because it leaves the function with a plain return
        // and this one must return a T. qFatal is used instead, and it ends the whole program, not
        // just the current test.
        if (!QTest::qWaitFor([&] { return outcome->done; }, 5000) || !outcome->value)
            qFatal("%s: %s", qPrintable(what), qPrintable(outcome->errorText()));
        // The value is moved out, since the outcome isn't read again.
        return std::move(*outcome->value);
    }

    // Members are destroyed in reverse order, so the client goes before the network manager whose
    // address it was given, and the site goes last. Keep this order when adding members.
    FakeSite m_site;
    QNetworkAccessManager m_session;
    // Null until initTestCase has run, since the client is built from the site's address.
    std::unique_ptr<APIClient> m_client;
};

void TestSampleSite::members()
{
    // The record must carry the uid that was asked for.
    QCOMPARE(fetch<UserProfileResponse>("vazavar/user-profile.php", {{"uid", "uid-dana-reyes"}}).profile.uid,
             "uid-dana-reyes");
    const auto followers =
        fetch<MentionSearchResponse>("vazavar/followers-list.php", {{"uid", "u"}, {"type", "followers"}})
            .users;
    const auto following =
        fetch<MentionSearchResponse>("vazavar/followers-list.php", {{"uid", "u"}, {"type", "following"}})
            .users;
    QVERIFY(!followers.isEmpty());
    // The two lists are read with the same uid and differ in `type` alone. Unequal lengths show
    // that the site heeds it, as one shared reply would give equal sizes.
    QVERIFY(followers.size() != following.size());
    const auto topics = fetch<UserTopicsResponse>(
        "vazavar/topics.php", {{"uid", SampleSite::memberUid()}, {"page", "1"}, {"limit", "5"}});
    // Without this check an empty list would pass the loop below untested.
    QVERIFY(!topics.topics.isEmpty());
    for (const VazaVarTopic &topic : topics.topics)
        QCOMPARE(topic.handle, "riffwarden");
}

// The dashboard's five feeds, asked for as the home screen asks: a full dashboard.
void TestSampleSite::homeFeeds()
{
    // A full page of 25 with a total above 25 shows that total counts the whole list and not the
    // page.
    const auto episodes = fetch<EpisodesHomeFullResponse>("videos.php", {{"page", "1"}, {"limit", "25"}});
    QCOMPARE(episodes.videos.size(), 25);
    QVERIFY(episodes.total > 25);
    const auto trending = fetch<TrendingResponse>("trending.php");
    QVERIFY(trending.episodes.size() >= 4);
    // Most fires first. The comparison is strict, so neighbours with equal counts still pass as
    // sorted.
    QVERIFY(std::is_sorted(trending.episodes.cbegin(), trending.episodes.cend(),
                           [](const auto &a, const auto &b) { return a.fires > b.fires; }));
    QVERIFY(
        !fetch<TopicsHomeResponse>("vazavar/topics.php", {{"page", "1"}, {"limit", "5"}}).topics.isEmpty());
    // The same path is decoded as PhotoPage in sampleReads; here the home screen's record and its
    // limit of 6 are tested.
    QCOMPARE(fetch<PhotosHomeResponse>("photos.php", {{"page", "1"}, {"limit", "6"}}).photos.size(), 6);
    // The last argument asks for a signed-in call, which the header check below confirms.
    const auto feed = fetch<ActivityFeedResponse>("feed.php", {{"limit", "5"}}, true);
    QCOMPARE(feed.items.size(), 5);
    // The site logs requests by method and full path, so the /api prefix left out of the fetch
    // path is needed here. last() is the feed request just made.
    QCOMPARE(m_site.requests("GET", "/api/feed.php").last().hasHeader("Authorization"), true);
}

// Signed in through the real sign-in service as the identity providers' sample member (with
// Google, as a local run does), the member finds their own on the sample site: the name the
// sign-in gives them is the one their profile and posts show, a page comment
// they post comes back as theirs (so it offers "Delete"), and their profile's recent topics and
// the activity of whom they follow ("Following" at home) have entries.
void TestSampleSite::signedInMemberFindsTheirOwn()
{
    // The fixture brings its own site, store and client, so the comment posted below doesn't reach
    // m_site or the other tests.
    SessionFixture f;
    QVERIFY(f.started);
    SampleSite::install(f.site, VELMORA_SAMPLE_DIR);
    // signIn hands back its error instead of throwing it, and a null pointer means success.
    // errorDescription is therefore called just when there is an error to describe.
    const std::exception_ptr signInError = f.session.signIn(*f.store, QStringLiteral("google"));
    QVERIFY2(!signInError, qPrintable(signInError ? errorDescription(signInError) : QString()));
    // Waits until the store reports the member, because the next line dereferences user().
    QTRY_VERIFY(f.store->isSignedIn());
    const QString uid = f.store->user()->uid;
    QCOMPARE(uid, SampleSite::memberUid());
    const auto profile = waitFor(
        QStringLiteral("the member's profile"),
        f.client->get<UserProfileResponse>(QStringLiteral("vazavar/user-profile.php"), {{"uid", uid}}));
    // A profile without a display name counts as an empty one, so it matches only a member whose
    // name is empty too.
    QCOMPARE(f.store->user()->displayName, profile.profile.displayName.value_or(QString()));

    // The reply is dropped: waitFor has already stopped the run if the post failed or didn't
    // decode. Whether the comment was kept is shown by the read that follows.
    waitFor(QStringLiteral("a page comment"),
            f.client->post<GenericOKResponse>(
                QStringLiteral("page-comments.php"),
                PostPageCommentRequest{QStringLiteral("band"), 102, QStringLiteral("Mine"), std::nullopt},
                true));
    const auto page = waitFor(
        QStringLiteral("page comments"),
        f.client->get<PageCommentsResponse>(QStringLiteral("page-comments.php"),
                                            {{"page_type", "band"}, {"page_id", "102"}, {"limit", "100"}}));
    // A new page comment is expected at the end of the list, so the limit of 100 has to reach past
    // the samples already there. Episode comments go the other way and show the newest first.
    QCOMPARE(page.comments.constLast().body, QStringLiteral("Mine"));
    QCOMPARE(page.comments.constLast().uid, uid);

    const auto topics =
        waitFor(QStringLiteral("the member's topics"),
                f.client->get<UserTopicsResponse>(QStringLiteral("vazavar/topics.php"),
                                                  {{"uid", uid}, {"page", "1"}, {"limit", "5"}}));
    // Guards the loop: an empty list would make the uid comparison below pass without comparing
    // anything.
    QVERIFY(!topics.topics.isEmpty());
    for (const VazaVarTopic &topic : topics.topics)
        QCOMPARE(topic.uid, uid);
    const auto feed =
        waitFor(QStringLiteral("the feed"),
                f.client->get<ActivityFeedResponse>(QStringLiteral("feed.php"), {{"limit", "5"}}, true));
    QCOMPARE(feed.items.size(), 5);
}

void TestSampleSite::initTestCase()
{
    // The samples are in place before the site starts, so the first request already finds them.
    SampleSite::install(m_site, VELMORA_SAMPLE_DIR);
    QVERIFY(m_site.start());
    // The client keeps the address of m_session. Its token source is a coroutine that answers at
    // once with a fixed text, so authenticated calls work here without a sign-in.
    m_client =
        std::make_unique<APIClient>(m_site.apiBaseUrl(), "key", &m_session,
                                    []() -> QCoro::Task<QString> { co_return QStringLiteral("token"); });
}

void TestSampleSite::episodes()
{
    const auto first = fetch<PaginatedResponse<Video>>("videos.php", {{"page", "1"}, {"limit", "24"}});
    // A full first page of 24 and a page count of 2 put the number of sample episodes between 25
    // and 48.
    QCOMPARE(first.items.size(), 24);
    QCOMPARE(first.pages, 2);
    const auto second = fetch<PaginatedResponse<Video>>("videos.php", {{"page", "2"}, {"limit", "24"}});
    // The two pages must add up to the stated total. With a total of 30, for example, the second
    // page would hold 6.
    QCOMPARE(first.total, first.items.size() + second.items.size());

    // The limit of 100 is above the 48 episodes two pages can hold, so the order is checked over
    // the whole list. Every episode needs a view count, because the comparison dereferences it.
    const auto byViews = fetch<PaginatedResponse<Video>>("videos.php", {{"sort", "views"}, {"limit", "100"}});
    QVERIFY(std::is_sorted(byViews.items.begin(), byViews.items.end(),
                           [](const Video &a, const Video &b) { return *a.viewCount > *b.viewCount; }));

    // With an id the same path answers with one episode in another envelope. Index 3 is within
    // range, as the first page was checked to hold 24.
    const Video one = fetch<VideoDetailResponse>("videos.php", {{"id", first.items.at(3).id}}).video;
    QCOMPARE(one.title, first.items.at(3).title);
}

void TestSampleSite::episodePage()
{
    const auto related = fetch<RelatedResponse>("related.php", {{"videoId", "vid001"}}).videos;
    QVERIFY(related.size() >= 4);
    QCOMPARE(related.first().id, "vid004"); // shares Rust Saints
    // An unknown episode must give an empty list and not an error, since an error would end the
    // run inside fetch.
    QVERIFY(fetch<RelatedResponse>("related.php", {{"videoId", "nope"}}).videos.isEmpty());

    const QueryItems discussion{{"video_id", "vid001"}, {"page", "1"}, {"limit", "1"}};
    const auto topics = fetch<DiscussionSearchResponse>("vazavar/topics.php", discussion).topics;
    QCOMPARE(topics.size(), 1);
    QCOMPARE(topics.first().videoId, "vid001");
    // An episode without topics shows that video_id filters the list; a site that ignored it would
    // return topics here as well.
    QVERIFY(fetch<DiscussionSearchResponse>("vazavar/topics.php", {{"video_id", "vid002"}}).topics.isEmpty());

    // The embed page is HTML at the site's root, outside the API, so it's fetched straight from
    // the network manager with baseUrl.
    QNetworkReply *reply = m_session.get(QNetworkRequest(m_site.baseUrl().resolved(QUrl("/embed/vid001"))));
    QTRY_VERIFY(reply->isFinished());
    QCOMPARE(reply->header(QNetworkRequest::ContentTypeHeader).toString(), "text/html; charset=utf-8");
    const QString page = QString::fromUtf8(reply->readAll());
    // The title's "&" must arrive as "&amp;", which shows that the text is escaped before it goes
    // into the page.
    QVERIFY2(page.contains("Episode 30: Iron Fog &amp; Rust Saints"), qPrintable(page));
    QVERIFY(!page.contains("<script"));
    // The network manager is the reply's parent, so if a check above leaves the test early, the
    // reply is freed along with m_session.
    reply->deleteLater();
}

void TestSampleSite::topicPages()
{
    // Every listed topic opens, and between them they show every section of the page.
    const auto list = fetch<TopicsResponse>("vazavar/topics.php", {{"page", "1"}, {"limit", "20"}});
    // Each flag turns true once some topic has that part and stays true, so no single topic needs
    // them all.
    bool locked = false, pinned = false, cover = false, episode = false, related = false;
    for (const VazaVarTopic &t : list.topics) {
        const VazaVarTopicDetail topic =
            fetch<TopicDetailResponse>("vazavar/topic.php", {{"id", QString::number(t.id)}}).topic;
        QCOMPARE(topic.id, t.id);
        locked = locked || topic.isLocked;
        pinned = pinned || topic.isPinned;
        cover = cover || topic.coverArt;
        episode = episode || topic.episode;
        // Related episodes and related topics must occur together in one topic for this flag.
        related = related || (!topic.relatedEpisodes.isEmpty() && !topic.relatedTopics.isEmpty());
    }
    QVERIFY(locked && pinned && cover && episode && related);

    // A nested thread over two pages, with comments of the sample member.
    const QueryItems first{{"topic_id", "101"}, {"page", "1"}, {"limit", "20"}};
    // The second page is asked for with the same limit, so the 20 comments here plus those on page
    // two make up the thread.
    const auto page1 = fetch<CommentsResponse>("vazavar/comments.php", first);
    QCOMPARE(page1.pages, 2);
    QCOMPARE(page1.comments.size(), 20);
    const auto page2 = fetch<CommentsResponse>("vazavar/comments.php",
                                               {{"topic_id", "101"}, {"page", "2"}, {"limit", "20"}});
    QCOMPARE(page2.page, 2);
    QVERIFY(!page2.comments.isEmpty());
    QSet<qint64> depths;
    bool member = false;
    // Both pages are joined first, as neither has to show every depth by itself.
    for (const VazaVarComment &c : page1.comments + page2.comments) {
        depths.insert(c.depth);
        member = member || c.uid == SampleSite::memberUid();
    }
    // Set equality works both ways: each depth from 0 to 4 must occur, and nothing may be nested
    // deeper than 4.
    QCOMPARE(depths, (QSet<qint64>{0, 1, 2, 3, 4}));
    QVERIFY(member);
    // A reply that leaves out `ok` counts as a failure here.
    QVERIFY(QCoro::waitFor(
                m_client->del<GenericOKResponse>("vazavar/delete-topic.php", {{"topic_id", "101"}}, false))
                .ok.value_or(false));
}

void TestSampleSite::bands()
{
    const auto list =
        fetch<PaginatedResponse<Band>>("bands.php", {{"page", "1"}, {"limit", "24"}, {"sort", "name"}});
    QVERIFY(list.items.size() >= 10);
    for (const Band &b : list.items) {
        // With a slug the path returns one band in place of the list, so every listed band must
        // have a detail sample.
        const BandDetail detail = fetch<BandDetailResponse>("bands.php", {{"slug", b.slug}}).band;
        QCOMPARE(detail.id, b.id);
        // The stated count must equal the length of the list sent with it.
        QCOMPARE(detail.episodeCount, detail.episodes.size());
        // The result is dropped on purpose: fetch ends the run if the albums don't decode. A band
        // without albums gives an empty optional, which waitFor takes as a result and not as a
        // failure.
        fetch<std::optional<BandAlbumsResponse>>("band-albums.php", {{"slug", b.slug}});
    }
    const auto metal = fetch<PaginatedResponse<Band>>("bands.php", {{"genre", "Heavy Metal"}});
    QVERIFY(!metal.items.isEmpty());
    for (const Band &b : metal.items)
        QCOMPARE(b.genre, "Heavy Metal");
    QVERIFY(!fetch<std::optional<BandAlbumsResponse>>("band-albums.php", {{"slug", "no-such-band"}}));
}

void TestSampleSite::guests()
{
    const auto list = fetch<PaginatedResponse<Guest>>("guests.php", {{"page", "1"}, {"limit", "100"}});
    // At least one guest must be a dog, so that the loop below compares a true flag as well.
    QVERIFY(std::any_of(list.items.begin(), list.items.end(), [](const Guest &g) { return g.isDog; }));
    for (const Guest &g : list.items)
        QCOMPARE(fetch<GuestDetailResponse>("guests.php", {{"slug", g.slug}}).guest.isDog, g.isDog);
}

void TestSampleSite::maps()
{
    const auto videos = fetch<PaginatedResponse<Video>>("videos.php", {{"limit", "100"}}).items;
    const auto bands = fetch<BandMap>("bands-map.php");
    const auto guests = fetch<GuestMap>("guests-map.php");
    for (const Video &v : videos) {
        // The two maps follow different rules: an episode is a key of the band map exactly when it
        // has a band list, but the guest map needs a key for every episode.
        QCOMPARE(bands.contains(v.id), v.bands.has_value());
        QVERIFY(guests.contains(v.id));
    }
}

void TestSampleSite::follow()
{
    const auto before = fetch<BandFollowStatusResponse>("bands/follow.php", {{"band_id", "101"}}, true);
    // Needs band 101 to be unfollowed so far. The test leaves it followed, so a test placed
    // earlier must not follow it.
    QVERIFY(!before.following);
    // Started without waitFor, so that a failed call fails this test with its error text and the
    // run goes on.
    auto toggled =
        startTask(m_client->post<BandFollowResponse>("bands/follow.php", FollowBody{101, "follow"}, true));
    QTRY_VERIFY(toggled->done);
    QVERIFY2(toggled->value, qPrintable(toggled->errorText()));
    QVERIFY(toggled->value->ok && toggled->value->following);
    QCOMPARE(toggled->value->followerCount, before.followerCount + 1);
    // A fresh read shows that the site stored the follow and didn't merely answer the post.
    QVERIFY(fetch<BandFollowStatusResponse>("bands/follow.php", {{"band_id", "101"}}, true).following);
}

void TestSampleSite::readsDecode_data()
{
    QTest::addColumn<QString>("path");
    // One row per path, named after it, so a failure points at the sample.
    for (auto it = sampleReads().cbegin(); it != sampleReads().cend(); ++it)
        QTest::newRow(qPrintable(it.key())) << it.key();
}

void TestSampleSite::readsDecode()
{
    QFETCH(QString, path);
    // Read without a query and without a sign-in, so each path in the table must have an answer
    // for a bare request. The raw bytes are kept because the decoder differs from row to row.
    const QByteArray body = QCoro::waitFor(m_client->getBytes(path, {}, false));
    // The lookup can't miss, as the rows come from the same map. On failure the outcome text names
    // the kind of error and the key, which QCOMPARE then prints.
    QCOMPARE(sampleReads().value(path)(body), "ok");
}

void TestSampleSite::writesDecode()
{
    // These bodies are empty because the test is about the shape of the replies. QCoro::waitFor
    // rethrows the error of a failed call.
    QVERIFY(QCoro::waitFor(m_client->post<LikeResponse>("like-video.php", QJsonObject{})).liked);
    QVERIFY(QCoro::waitFor(m_client->post<VoteResponse>("vazavar/vote.php", QJsonObject{})).ok);
    QVERIFY(QCoro::waitFor(m_client->post<ReactionResponse>("vazavar/react.php", QJsonObject{})).myReaction);
    QVERIFY(
        QCoro::waitFor(m_client->post<SubscribeResponse>("vazavar/subscribe.php", QJsonObject{})).subscribed);
    QVERIFY(QCoro::waitFor(m_client->post<SaveTopicBookmarkResponse>("vazavar/save-topic.php", QJsonObject{}))
                .saved);
    QVERIFY(QCoro::waitFor(
                m_client->post<ExternalCommentLikeResponse>("like-external-comment.php", QJsonObject{}))
                .ok);
    // GenericOKResponse is judged by failed() and not by `ok`, which is optional.
    QVERIFY(!QCoro::waitFor(m_client->post<GenericOKResponse>("report.php", QJsonObject{})).failed());
    QVERIFY(!QCoro::waitFor(
                 m_client->deleteWithBody<GenericOKResponse>("page-comments.php", QJsonObject{{"id", 1}}))
                 .failed());
}

void TestSampleSite::writesEchoTheSentText()
{
    // Tags and quotes in the text show that it's escaped when put into the JSON reply: an
    // unescaped quote would break the document.
    const auto sent = QCoro::waitFor(m_client->post<SendMessageResponse>(
        "messages/send.php", QJsonObject{{"receiver", "sample-member-2"}, {"body", "<b>hi</b> \"there\""}}));
    QCOMPARE(sent.message.body, "<b>hi</b> \"there\"");
    // No episode was sent, so the echoed message must not carry one.
    QVERIFY(!sent.message.episodeID);

    const auto created = QCoro::waitFor(m_client->post<CreateExternalReplyResponse>(
        "external-comment-reply.php",
        QJsonObject{{"source", "youtube"}, {"parent_external_id", "UgzSample01"}, {"body", "Nice"}}));
    QCOMPARE(created.reply.body, "Nice");
    QCOMPARE(created.reply.parentExternalId, "UgzSample01");
    QVERIFY(created.reply.stableId().startsWith("site-"));

    // A site comment shows first in its episode's next load, and only there.
    const QueryItems comments{{"v", "vid003"}, {"limit", "50"}};
    // Counted before the post, so the check doesn't depend on how many comments the sample holds.
    const qsizetype before = fetch<VideoCommentsResponse>("get-site-comments.php", comments).comments.size();
    QVERIFY(
        !QCoro::waitFor(m_client->post<GenericOKResponse>(
                            "post-comment.php", QJsonObject{{"videoId", "vid003"}, {"body", "First!"}}, true))
             .failed());
    const auto after = fetch<VideoCommentsResponse>("get-site-comments.php", comments).comments;
    QCOMPARE(after.size(), before + 1);
    QCOMPARE(after.first().body, "First!");
    // Comparing with `before` works because both episodes start with equally many sample comments.
    // A comment added under every episode would make this one larger.
    QCOMPARE(fetch<VideoCommentsResponse>("get-site-comments.php", {{"v", "vid004"}}).comments.size(),
             before);

    const auto edited = QCoro::waitFor(m_client->patch<EditExternalReplyResponse>(
        "external-comment-reply.php", QJsonObject{{"id", 1}, {"body", "Nicer"}}));
    QCOMPARE(edited.body, "Nicer");
}

// A machine without a network still shows every thumbnail, avatar and cover.
void TestSampleSite::picturesAreServedBySite()
{
    QList<std::pair<QString, QueryItems>> reads;
    // VELMORA_SAMPLE_DIR is a string literal, which the compiler joins with "/api/". The final
    // slash matters, because the length of this text is cut off each file path below.
    const QString apiDir = QStringLiteral(VELMORA_SAMPLE_DIR "/api/");
    QDirIterator files(apiDir, {QStringLiteral("*.json")}, QDir::Files, QDirIterator::Subdirectories);
    // The directory is cut from the front and the five characters of ".json" from the end, leaving
    // the request path. A file named videos.php.json in a folder messages would be read as
    // messages/videos.php.
    while (files.hasNext())
        reads.append({files.next().mid(apiDir.size()).chopped(5), {{"limit", "100"}}});
    // The plain reads above send no slug, so the pages and albums of single bands are added one by
    // one.
    for (const Band &b : fetch<PaginatedResponse<Band>>("bands.php", {{"limit", "100"}}).items) {
        reads.append({QStringLiteral("bands.php"), {{"slug", b.slug}}});
        reads.append({QStringLiteral("band-albums.php"), {{"slug", b.slug}}});
    }

    QSet<QString> pictures;
    // Reads are signed in, so replies that need a member are covered too. A reply that isn't a
    // JSON object becomes an empty one and adds no pictures.
    for (const auto &[path, query] : reads)
        collectPictures(
            QJsonDocument::fromJson(QCoro::waitFor(m_client->getBytes(path, query, true))).object(),
            pictures);
    // Guards the loop below: if the collecting broke, a small or empty set would pass unnoticed.
    QVERIFY(pictures.size() > 50);
    for (const QString &text : std::as_const(pictures)) {
        // A text that can't be turned into an address becomes an empty QUrl, whose host fails the
        // next check and so prints the text.
        const QUrl url = mediaURL(text, m_site.baseUrl()).value_or(QUrl());
        // Host and port are checked before the request, so a picture elsewhere fails here and is
        // never fetched.
        QVERIFY2(url.host() == "127.0.0.1" && url.port() == m_site.port(), qPrintable(text));
        // The pointer frees the reply even when a check leaves the test early. It's declared
        // before the spy, so the spy goes first.
        std::unique_ptr<QNetworkReply> reply(m_session.get(QNetworkRequest(url)));
        QSignalSpy finished(reply.get(), &QNetworkReply::finished);
        // isFinished is asked first, because a reply that ended before the spy was connected would
        // emit no further signal to wait for.
        QVERIFY(reply->isFinished() || finished.wait(5000));
        // Decoding the bytes catches more than a missing file: an error page or a damaged picture
        // gives a null image as well.
        QVERIFY2(!QImage::fromData(reply->readAll()).isNull(), qPrintable(text));
    }
}

// The network calls need an application object with an event loop, but QImage works without a GUI
// one.
QTEST_GUILESS_MAIN(TestSampleSite)
#include "tst_samplesite.moc"
