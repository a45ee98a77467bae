// The topic page in the window, on the app object against the sample site: opened from the
// topic list and from the episode page's discussion card, and used with the keyboard alone by
// its author (subscribe, bookmark, vote, react, comment with a mention).
#include "AuthStore.h"
#include "FakeSite.h"
#include "FocusWalk.h"
#include "MainWindowFixture.h"
#include "VelmoraApp.h"

#include <QAccessible>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QQmlExtensionPlugin>
#include <QQuickItem>
#include <QQuickWindow>
#include <QtTest>
#include <private/qguiapplication_p.h>
#include <qpa/qplatformaccessibility.h>
#include <qpa/qplatformintegration.h>

Q_IMPORT_QML_PLUGIN(VelmoraPlugin)

namespace {

void collect(QQuickItem *from, const QString &name, QList<QQuickItem *> &found)
{
    for (QQuickItem *child : from->childItems()) {
        if (child->objectName() == name && child->isVisible())
            found.append(child);
        collect(child, name, found);
    }
}

void type(QWindow *window, const QString &text)
{
    for (const QChar c : text)
        QTest::keyClick(window, c.toLatin1());
}

struct Shown : MainWindowFixture
{
    QList<QQuickItem *> items(const QString &name)
    {
        QList<QQuickItem *> found;
        collect(window()->contentItem(), name, found);
        return found;
    }
    QQuickItem *item(const QString &name)
    {
        const auto found = items(name);
        return found.isEmpty() ? nullptr : found.first();
    }
    QString text(const QString &name)
    {
        QQuickItem *found = item(name);
        return found ? found->property("text").toString() : QString();
    }
    void click(QQuickItem *target)
    {
        QTest::mouseClick(window(), Qt::LeftButton, Qt::NoModifier,
                          target->mapToScene(QPointF(target->width() / 2, target->height() / 2)).toPoint());
    }
    ContentViewModel *content() const { return app->content(); }
    // Whether the shown topic's first comments are in: a list takes them in from its top, so a
    // control scrolled into view before then may leave it again.
    bool commentsLoaded()
    {
        QQuickItem *page = item("topicPage");
        QObject *model = page ? page->parentItem()->property("model").value<QObject *>() : nullptr;
        return model && !model->property("isLoadingComments").toBool();
    }
    // Tab until an item named `name`, or one inside it, has the focus; the names of everything
    // focused on the way (none when it is never reached).
    QStringList tabTo(const QString &name, int limit = 60)
    {
        QStringList passed;
        for (int i = 0; i < limit; ++i) {
            QTest::keyClick(window(), Qt::Key_Tab);
            if (!FocusWalk::focusInView(window()))
                return {};
            QQuickItem *focused = window()->activeFocusItem();
            if (!focused)
                continue;
            QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(focused);
            passed << (accessible ? accessible->text(QAccessible::Name) : QString());
            for (QQuickItem *at = focused; at; at = at->parentItem())
                if (at->objectName() == name)
                    return passed;
        }
        return {};
    }
    QJsonObject lastBody(const QString &path)
    {
        const auto sent = site.requests("POST", path);
        return sent.isEmpty() ? QJsonObject() : QJsonDocument::fromJson(sent.last().body).object();
    }
};

} // namespace

class TestTopicDetailView : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void openedFromTheListAndTheEpisodePage();
    void authorWithTheKeyboardAlone();
    void longRelatedSectionsBuildOnlyWhatIsInSight();
};

void TestTopicDetailView::initTestCase()
{
    QPlatformAccessibility *platform = QGuiApplicationPrivate::platformIntegration()->accessibility();
    QVERIFY(platform);
    platform->setActive(true);
}

void TestTopicDetailView::openedFromTheListAndTheEpisodePage()
{
    Shown s;
    QVERIFY(s.open());
    s.auth.report(std::nullopt);
    s.content()->setSelectedTab(SidebarTab::vazavar);
    QTRY_VERIFY(!s.items("topicRow").isEmpty());
    s.click(s.items("topicRow").at(1));
    // The list's pane shows the topic, without Back.
    QTRY_COMPARE(s.text("topicTitle"), "Festival season: who is going where?");
    QVERIFY(!s.item("backButton"));
    QVERIFY(s.item("lockedLabel"));
    QVERIFY(!s.item("composer"));
    // A related topic opens in the pane.
    QTRY_VERIFY(s.item("relatedTopicCard") && s.commentsLoaded());
    s.item("relatedTopicCard")->forceActiveFocus(Qt::TabFocusReason);
    QTest::qWait(50);
    s.click(s.item("relatedTopicCard"));
    QTRY_COMPARE(s.text("topicTitle"), "Which episode had the heaviest riff?");
    QCOMPARE(s.content()->route(), ContentViewModel::TabScreen);

    // From the episode page's discussion card: the window's detail area, with Back.
    s.content()->setSelectedTab(SidebarTab::episodes);
    QTRY_VERIFY(s.content()->currentEpisodeCount() > 0);
    s.content()->selectVideo(s.content()->currentEpisodes().first());
    QTRY_VERIFY(s.item("discussionCard"));
    s.click(s.item("discussionCard"));
    QTRY_COMPARE(s.content()->route(), ContentViewModel::Topic);
    QTRY_COMPARE(s.text("topicTitle"), "Which episode had the heaviest riff?");
    // A related episode opens the episode page; Back from the topic closes it.
    QTRY_VERIFY(s.item("relatedEpisodeCard") && s.commentsLoaded());
    s.item("relatedEpisodeCard")->forceActiveFocus(Qt::TabFocusReason); // scrolls it into view
    QTest::qWait(50);
    s.click(s.item("relatedEpisodeCard"));
    QTRY_COMPARE(s.content()->route(), ContentViewModel::Player);
    QCOMPARE(s.content()->selectedVideoId(), "vid002");
    s.content()->closeVideo();
    QTRY_VERIFY(s.item("backButton") && s.text("topicTitle") != "");
    s.item("backButton")->forceActiveFocus(Qt::TabFocusReason);
    QTest::keyClick(s.window(), Qt::Key_Space);
    QTRY_COMPARE(s.content()->route(), ContentViewModel::TabScreen);
}

void TestTopicDetailView::authorWithTheKeyboardAlone()
{
    Shown s;
    QVERIFY(s.open());
    s.window()->resize(1400, 900);
    s.auth.report(HostedAuthUser{"sample-member-1", "Mara Stone", {}, {}});
    QTRY_VERIFY(s.app->authStore()->isSignedIn());
    s.content()->selectTopic(101);
    QTRY_COMPARE(s.text("topicTitle"), "Which episode had the heaviest riff?");
    QTRY_VERIFY(s.item("editButton") && !s.items("relatedTopicCard").isEmpty());
    s.window()->requestActivate();
    QTRY_VERIFY(s.window()->isActive());

    // Every control up to the composer has a name.
    s.item("backButton")->forceActiveFocus(Qt::TabFocusReason);
    const QStringList passed = s.tabTo("composerField");
    QVERIFY2(!passed.isEmpty(), "the composer is not reached with Tab");
    for (const QString &name :
         {"Share", "Subscribe", "Save", "Edit Topic", "Which episode had the heaviest riff?",
          "Remove Up Vote", "Vote Down", "Episode 13: Low Tide", "Festival season: who is going where?"})
        QVERIFY2(passed.contains(name), qPrintable(name + " not in: " + passed.join(", ")));
    QVERIFY2(!passed.contains(QString()), qPrintable(passed.join(", ")));

    // A comment with a mention chosen from the suggestions, sent from the keyboard; Return in
    // the field is a new line.
    type(s.window(), "Heavy!");
    QTest::keyClick(s.window(), Qt::Key_Return);
    type(s.window(), "@theo");
    s.clock.advance(300);
    QTRY_VERIFY(s.item("mentionRow0"));
    QTest::keyClick(s.window(), Qt::Key_Tab); // the send button
    QTest::keyClick(s.window(), Qt::Key_Tab); // the first suggestion
    QTRY_VERIFY(s.item("mentionRow0")->hasActiveFocus());
    QTest::keyClick(s.window(), Qt::Key_Return);
    QTRY_VERIFY(s.item("composerField")->hasActiveFocus());
    type(s.window(), "agreed");
    QCOMPARE(s.site.requestCount("POST", "/api/vazavar/comment.php"), 0);
    QTest::keyClick(s.window(), Qt::Key_Tab);
    QTest::keyClick(s.window(), Qt::Key_Space);
    QTRY_COMPARE(s.site.requestCount("POST", "/api/vazavar/comment.php"), 1);
    QCOMPARE(s.lastBody("/api/vazavar/comment.php"),
             (QJsonObject{{"topicId", 101}, {"body", "Heavy!\n@theomarsh agreed"}}));
    QTRY_COMPARE(s.item("composerField")->property("text").toString(), "");

    // Back to the header: subscribe, bookmark and vote with Space.
    s.item("subscribeButton")->forceActiveFocus(Qt::TabFocusReason);
    QTest::keyClick(s.window(), Qt::Key_Space);
    QTRY_COMPARE(s.lastBody("/api/vazavar/subscribe.php"), (QJsonObject{{"topicId", 101}}));
    QTRY_VERIFY(s.item("subscribeButton")->property("text").toString() == "Unsubscribe");
    QTest::keyClick(s.window(), Qt::Key_Tab);
    QTest::keyClick(s.window(), Qt::Key_Space);
    QTRY_COMPARE(s.lastBody("/api/vazavar/save-topic.php"), (QJsonObject{{"topicId", 101}}));
    s.item("voteDownButton")->forceActiveFocus(Qt::TabFocusReason);
    QTest::keyClick(s.window(), Qt::Key_Space);
    QTRY_COMPARE(s.lastBody("/api/vazavar/vote.php"),
                 (QJsonObject{{"itemType", "topic"}, {"itemId", 101}, {"value", -1}}));
    // The sample site answers every vote with an up vote and a score of 25.
    QTRY_COMPARE(s.text("scoreLabel"), "25");

    // "Edit Topic": the composer in edit mode; a saved edit loads the topic again and closes it.
    const int topicLoads = s.site.requestCount("GET", "/api/vazavar/topic.php");
    s.item("editButton")->forceActiveFocus(Qt::TabFocusReason);
    QTest::keyClick(s.window(), Qt::Key_Space);
    QTRY_VERIFY(s.find("titleField"));
    QCOMPARE(s.find("titleField")->property("text").toString(), "Which episode had the heaviest riff?");
    s.find("titleField")->forceActiveFocus(Qt::TabFocusReason);
    QTest::keyClick(s.window(), Qt::Key_End);
    type(s.window(), " Again");
    s.find("postButton")->forceActiveFocus(Qt::TabFocusReason);
    QTest::keyClick(s.window(), Qt::Key_Space);
    QTRY_COMPARE(s.site.requestCount("POST", "/api/vazavar/edit-topic.php"), 1);
    QCOMPARE(s.lastBody("/api/vazavar/edit-topic.php").value("title").toString(),
             "Which episode had the heaviest riff? Again");
    QTRY_COMPARE(s.site.requestCount("GET", "/api/vazavar/topic.php"), topicLoads + 1);
    QTRY_VERIFY(!s.find("createTopicSheet"));

    // The author's own comment: the menu from the keyboard, then its inline editor.
    s.item("composerField")->forceActiveFocus(Qt::TabFocusReason);
    QQuickItem *own = nullptr;
    for (int i = 0; i < 40 && !own; ++i) {
        QTest::keyClick(s.window(), Qt::Key_Tab);
        QVERIFY(FocusWalk::focusInView(s.window()));
        QQuickItem *focused = s.window()->activeFocusItem();
        if (focused && focused->objectName() == "commentRow" && focused->property("isOwn").toBool())
            own = focused;
    }
    QVERIFY(own);
    QTest::keyClick(s.window(), Qt::Key_Menu);
    QTRY_VERIFY(s.find("commentMenu"));
    QTest::keyClick(s.window(), Qt::Key_Down); // past "Copy Text"
    QTest::keyClick(s.window(), Qt::Key_Return);
    QTRY_VERIFY(s.item("commentEditField"));
    QTRY_VERIFY(s.item("commentEditField")->hasActiveFocus());
    QTest::keyClick(s.window(), Qt::Key_End);
    type(s.window(), " Edited.");
    QTest::keyClick(s.window(), Qt::Key_Return); // does nothing
    QCOMPARE(s.site.requestCount("POST", "/api/vazavar/edit-comment.php"), 0);
    QTest::keyClick(s.window(), Qt::Key_Tab);
    QTest::keyClick(s.window(), Qt::Key_Space);
    QTRY_COMPARE(s.site.requestCount("POST", "/api/vazavar/edit-comment.php"), 1);
    QVERIFY(s.lastBody("/api/vazavar/edit-comment.php").value("body").toString().endsWith(" Edited."));
    QTRY_VERIFY(!s.item("commentEditField"));
}

// A topic that relates thousands of episodes and topics: each of the two grids makes the cards
// near the page's view only, and the keyboard still walks them, each card brought into sight.
void TestTopicDetailView::longRelatedSectionsBuildOnlyWhatIsInSight()
{
    constexpr int kLong = 3000;
    QFile file(QStringLiteral(VELMORA_SAMPLE_DIR "/api/vazavar/topic.php.json"));
    QVERIFY(file.open(QIODevice::ReadOnly));
    QJsonObject reply = QJsonDocument::fromJson(file.readAll()).object();
    QJsonObject topic = reply.value("topic").toObject();
    QJsonArray episodes, topics;
    for (int i = 0; i < kLong; ++i) {
        episodes.append(QJsonObject{{"video_id", QStringLiteral("long%1").arg(i)},
                                    {"title", QStringLiteral("Related episode %1").arg(i)},
                                    {"match_reason", "Same band"}});
        topics.append(QJsonObject{{"id", 5000 + i},
                                  {"slug_url", QStringLiteral("/vazavar/%1").arg(5000 + i)},
                                  {"title", QStringLiteral("Related topic %1").arg(i)},
                                  {"author_display_name", "Theo Marsh"},
                                  {"comment_count", 1}});
    }
    topic.insert("related_episodes", episodes);
    topic.insert("related_topics", topics);
    reply.insert("topic", topic);

    Shown s;
    s.site.setReply("GET", "/api/vazavar/topic.php",
                    FakeReply::json(QJsonDocument(reply).toJson(QJsonDocument::Compact)));
    QVERIFY(s.open());
    s.auth.report(std::nullopt);
    s.content()->selectTopic(101);
    QTRY_COMPARE(s.text("topicTitle"), "Which episode had the heaviest riff?");
    QTRY_VERIFY(s.item("relatedEpisodeCard") && s.item("relatedTopicCard"));
    // A screenful or two of each, of 3,000.
    const auto bounded = [&] {
        return s.items("relatedEpisodeCard").size() < 150 && s.items("relatedTopicCard").size() < 150;
    };
    QVERIFY2(bounded(), qPrintable(QString::number(s.items("relatedEpisodeCard").size())));

    // Tab reaches each grid as one stop, on its first card; Down walks on, each card in sight.
    s.item("backButton")->forceActiveFocus(Qt::TabFocusReason);
    QVERIFY(!s.tabTo("relatedEpisodes").isEmpty());
    QCOMPARE(s.window()->activeFocusItem()->objectName(), "relatedEpisodeCard");
    for (int i = 0; i < 30; ++i) {
        QTest::keyClick(s.window(), Qt::Key_Down);
        QVERIFY(FocusWalk::focusInView(s.window()));
    }
    QVERIFY(bounded());
    QCOMPARE(s.window()->activeFocusItem()->objectName(), "relatedEpisodeCard");
    const QString reached =
        s.window()->activeFocusItem()->property("modelData").toMap().value("title").toString();
    QVERIFY2(reached.mid(16).toInt() >= 30, qPrintable(reached));

    QVERIFY(!s.tabTo("relatedTopics").isEmpty());
    QCOMPARE(s.window()->activeFocusItem()->property("modelData").toMap().value("title").toString(),
             "Related topic 0");
    for (int i = 0; i < 30; ++i) {
        QTest::keyClick(s.window(), Qt::Key_Down);
        QVERIFY(FocusWalk::focusInView(s.window()));
    }
    QVERIFY(bounded());
    const int loads = s.site.requestCount("GET", "/api/vazavar/topic.php");
    QTest::keyClick(s.window(), Qt::Key_Return);
    QTRY_COMPARE(s.site.requestCount("GET", "/api/vazavar/topic.php"), loads + 1);
    QVERIFY(s.site.requests("GET", "/api/vazavar/topic.php").constLast().query.value("id").toInt() >= 5030);
}

QTEST_MAIN(TestTopicDetailView)
#include "tst_topicdetailview.moc"
