/*
 * Pins the exact JSON that each request body turns into. The table builds a request, encodes it
 * with APIClient::encodeBody on the spot and sets the expected text beside it; the slot below then
 * only compares the two byte arrays. A renamed key, a number turned into text or a null in place
 * of an absent value therefore fails its own named row.
 */
#include "APIClient.h"
#include "ArchiveConversationRequest.h"
#include "BlockUserRequest.h"
#include "CreateExternalReplyRequest.h"
#include "DeleteExternalReplyRequest.h"
#include "EditCommentRequest.h"
#include "EditExternalReplyRequest.h"
#include "EditMessageRequest.h"
#include "EditTopicRequest.h"
#include "ExternalCommentLikeRequest.h"
#include "HeartbeatRequest.h"
#include "MarkReadAllRequest.h"
#include "MarkReadSingleRequest.h"
#include "MessageReactRequest.h"
#include "MessageReadRequest.h"
#include "PhotoCommentRequest.h"
#include "ReactionRequest.h"
#include "ReportRequest.h"
#include "SaveBioRequest.h"
#include "SaveDisplayNameRequest.h"
#include "SaveHandleRequest.h"
#include "SaveProfileFieldsRequest.h"
#include "SaveTopicBookmarkRequest.h"
#include "SendMessageRequest.h"
#include "SubscribeRequest.h"
#include "TopicCommentRequest.h"
#include "VideoCommentRequest.h"
#include "VideoLikeRequest.h"
#include "VoteRequest.h"

#include <QtTest>

// The exact bytes each body sends: keys as the site spells them per body, integers as
// numbers, text ids as strings, absent optionals left out (never null).
class TestRequestBodies : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Requests are built in member order, but the bytes have their keys in alphabetical order and
    // no spaces. VideoCommentRequest{"v1", "Loud"} thus gives body before videoId.
    void bytes_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QByteArray>("expected");
        // The id is all digits but remains text, since as a number 0042 would become 42.
        QTest::newRow("video like, digits id")
            << APIClient::encodeBody(VideoLikeRequest{"0042"}) << QByteArray(R"({"videoId":"0042"})");
        QTest::newRow("video comment") << APIClient::encodeBody(VideoCommentRequest{"v1", "Loud"})
                                       << QByteArray(R"({"body":"Loud","videoId":"v1"})");
        // Even an id without leading zeros stays in quotes when its field is text.
        QTest::newRow("external like keeps text id")
            << APIClient::encodeBody(ExternalCommentLikeRequest{"123456", "youtube"})
            << QByteArray(R"({"commentId":"123456","source":"youtube"})");
        // The values go in as source, parent id and text, and come out sorted as body,
        // parent_external_id and source. A swap of two members of the same type would show only
        // here, not when compiling.
        QTest::newRow("external reply")
            << APIClient::encodeBody(CreateExternalReplyRequest{"facebook", "987", "Same"})
            << QByteArray(R"({"body":"Same","parent_external_id":"987","source":"facebook"})");
        // This id is a number and has no quotes, unlike the parent id in the row above.
        QTest::newRow("edit external reply") << APIClient::encodeBody(EditExternalReplyRequest{5, "New"})
                                             << QByteArray(R"({"body":"New","id":5})");
        QTest::newRow("delete external reply")
            << APIClient::encodeBody(DeleteExternalReplyRequest{5}) << QByteArray(R"({"id":5})");
        // Reactions use item_id and item_type, while the vote body below uses itemId and itemType.
        // The spellings differ between bodies and must not be made alike.
        QTest::newRow("reaction")
            << APIClient::encodeBody(ReactionRequest{"video_comment", 9, "mind_blown"})
            << QByteArray(R"({"item_id":9,"item_type":"video_comment","reaction":"mind_blown"})");
        // Taking a reaction back is expressed by leaving the key out, not by null or an empty
        // text.
        QTest::newRow("reaction withdrawn")
            << APIClient::encodeBody(ReactionRequest{"topic", 9, std::nullopt})
            << QByteArray(R"({"item_id":9,"item_type":"topic"})");
        // The key is topicId here but topic_id when a topic is edited, two rows down.
        QTest::newRow("topic comment") << APIClient::encodeBody(TopicCommentRequest{7, "Hi"})
                                       << QByteArray(R"({"body":"Hi","topicId":7})");
        QTest::newRow("edit comment") << APIClient::encodeBody(EditCommentRequest{11, "Fixed"})
                                      << QByteArray(R"({"body":"Fixed","comment_id":11})");
        QTest::newRow("edit topic") << APIClient::encodeBody(EditTopicRequest{7, "T", "B"})
                                    << QByteArray(R"({"body":"B","title":"T","topic_id":7})");
        // A down vote is the plain number -1, with its sign kept.
        QTest::newRow("down vote") << APIClient::encodeBody(VoteRequest{"topic", 7, -1})
                                   << QByteArray(R"({"itemId":7,"itemType":"topic","value":-1})");
        // All three values are required members here, so each one appears in the body.
        QTest::newRow("report")
            << APIClient::encodeBody(ReportRequest{"vazavar_comment", 11, "inappropriate"})
            << QByteArray(R"({"reason":"inappropriate","target_id":11,"target_type":"vazavar_comment"})");
        QTest::newRow("subscribe") << APIClient::encodeBody(SubscribeRequest{7})
                                   << QByteArray(R"({"topicId":7})");
        QTest::newRow("bookmark") << APIClient::encodeBody(SaveTopicBookmarkRequest{7})
                                  << QByteArray(R"({"topicId":7})");
        QTest::newRow("handle") << APIClient::encodeBody(SaveHandleRequest{"riffmaster"})
                                << QByteArray(R"({"handle":"riffmaster"})");
        // Without an episode the key is absent. The receiver is a text id and keeps its zeros.
        QTest::newRow("message without episode")
            << APIClient::encodeBody(SendMessageRequest{"0042", "yo", std::nullopt})
            << QByteArray(R"({"body":"yo","receiver":"0042"})");
        // When present, episode_id is text as well, and it sorts between body and receiver.
        QTest::newRow("message with episode")
            << APIClient::encodeBody(SendMessageRequest{"0042", "watch", "0099"})
            << QByteArray(R"({"body":"watch","episode_id":"0099","receiver":"0042"})");
        QTest::newRow("edit message") << APIClient::encodeBody(EditMessageRequest{77, "fixed"})
                                      << QByteArray(R"({"body":"fixed","message_id":77})");
        QTest::newRow("message reaction") << APIClient::encodeBody(MessageReactRequest{77, "laugh"})
                                          << QByteArray(R"({"message_id":77,"reaction":"laugh"})");
        // Works like a withdrawn item reaction: only the message id remains.
        QTest::newRow("message reaction withdrawn")
            << APIClient::encodeBody(MessageReactRequest{77, std::nullopt})
            << QByteArray(R"({"message_id":77})");
        // 9007199254740993 is 2 to the power of 53, plus 1, which a double cannot hold; it would
        // come out ending in 992. The row fails if ids pass through floating point on the way.
        QTest::newRow("read receipts") << APIClient::encodeBody(MessageReadRequest{{1, 2, 9007199254740993}})
                                       << QByteArray(R"({"ids":[1,2,9007199254740993]})");
        // An empty list is still written as [], because only absent optionals lose their key.
        QTest::newRow("no read receipts")
            << APIClient::encodeBody(MessageReadRequest{}) << QByteArray(R"({"ids":[]})");
        QTest::newRow("heartbeat") << APIClient::encodeBody(HeartbeatRequest{true})
                                   << QByteArray(R"({"ping":true})");
        // The other person is partner_uid in this body and plain uid in the block request below,
        // both as text.
        QTest::newRow("archive") << APIClient::encodeBody(ArchiveConversationRequest{"0042"})
                                 << QByteArray(R"({"partner_uid":"0042"})");
        QTest::newRow("block") << APIClient::encodeBody(BlockUserRequest{"0042"})
                               << QByteArray(R"({"uid":"0042"})");
        // Marking one notification sends its numeric id; marking all of them sends a flag and no
        // ids.
        QTest::newRow("mark one read")
            << APIClient::encodeBody(MarkReadSingleRequest{31}) << QByteArray(R"({"id":31})");
        QTest::newRow("mark all read")
            << APIClient::encodeBody(MarkReadAllRequest{true}) << QByteArray(R"({"all":true})");
        // The photo id is a number under photo_id, whereas a video comment sends a text id under
        // videoId.
        QTest::newRow("photo comment") << APIClient::encodeBody(PhotoCommentRequest{5, "Nice"})
                                       << QByteArray(R"({"body":"Nice","photo_id":5})");
        QTest::newRow("display name") << APIClient::encodeBody(SaveDisplayNameRequest{"Kai"})
                                      << QByteArray(R"({"display_name":"Kai"})");
        // An empty bio must still be sent as "". Were it dropped like an absent value, the request
        // could not say that the bio is now empty.
        QTest::newRow("empty bio") << APIClient::encodeBody(SaveBioRequest{""})
                                   << QByteArray(R"({"bio":""})");
        // With both fields absent the body is an empty object, not zero bytes.
        QTest::newRow("profile fields absent")
            << APIClient::encodeBody(SaveProfileFieldsRequest{std::nullopt, std::nullopt})
            << QByteArray(R"({})");
        // The two fields are independent: setting one leaves the other out and does not send it as
        // null.
        QTest::newRow("profile band only")
            << APIClient::encodeBody(SaveProfileFieldsRequest{"Iron Lung", std::nullopt})
            << QByteArray(R"({"favorite_band":"Iron Lung"})");
        QTest::newRow("profile both")
            << APIClient::encodeBody(SaveProfileFieldsRequest{"Iron Lung", "Doom"})
            << QByteArray(R"({"favorite_band":"Iron Lung","favorite_genre":"Doom"})");
    }

    // The encoding has already been done when the table was built, so a failure here means
    // different bytes and the row's name tells which request is concerned.
    void bytes()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QByteArray, expected);
        QCOMPARE(bytes, expected);
    }
};

QTEST_GUILESS_MAIN(TestRequestBodies)
#include "tst_requestbodies.moc"
