// The topic page in the window, on the app object against the sample site: opened from the
// topic list and from the episode page's discussion card, used with the keyboard alone by its
// author (subscribe, bookmark, vote, react, comment with a mention), and its menus walked with
// the arrow keys by the author, another member and a visitor; a post and a saved edit leave
// the page where the member had it.
#include "AuthStore.h"
#include "FakeSite.h"
#include "FocusWalk.h"
#include "MainWindowFixture.h"
#include "MenuWalk.h"
#include "OpenedLinks.h"
#include "Quiet.h"
#include "SampleSite.h"
#include "TopicCards.h"
#include "VelmoraApp.h"
#include "ViewWalk.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPointer>
#include <QQmlExtensionPlugin>
#include <QQuickItem>
#include <QQuickWindow>
#include <QtTest>
#include <private/qguiapplication_p.h>
#include <qpa/qplatformaccessibility.h>
#include <qpa/qplatformintegration.h>

Q_IMPORT_QML_PLUGIN(VelmoraPlugin)
Q_IMPORT_QML_PLUGIN(VelmoraScreensPlugin)

namespace {

using ViewWalk::type;

struct Shown : MainWindowFixture
{
    QList<QQuickItem *> items(const QString &name)
    {
        return ViewWalk::findAll(window()->contentItem(), name);
    }
    QQuickItem *item(const QString &name) { return ViewWalk::find(window()->contentItem(), name); }
    QString text(const QString &name)
    {
        QQuickItem *found = item(name);
        return found ? found->property("text").toString() : QString();
    }
    void click(QQuickItem *target) { ViewWalk::click(target); }
    ContentViewModel *content() const { return app->content(); }
    // Whether the shown topic's first comments are in: a list takes them in from its top, so a
    // control scrolled into view before then may leave it again.
    bool commentsLoaded()
    {
        QQuickItem *page = item("topicPage");
        QObject *model = page ? page->parentItem()->property("model").value<QObject *>() : nullptr;
        QObject *comments = model ? model->property("comments").value<QObject *>() : nullptr;
        return comments && !comments->property("isLoading").toBool();
    }
    // Tab until an item named `name`, or one inside it, has the focus; the names of everything
    // focused on the way (none when it is never reached).
    QStringList tabTo(const QString &name, int limit = 60)
    {
        return ViewWalk::tabTo(window(), name, ViewWalk::Stop::InsideItemNamed, limit);
    }
    QJsonObject lastBody(const QString &path)
    {
        const auto sent = site.requests("POST", path);
        return sent.isEmpty() ? QJsonObject() : QJsonDocument::fromJson(sent.last().body).object();
    }
    // What the page asked the site to change, one line a request: method, path, query, body.
    QStringList writes() const
    {
        QStringList lines;
        for (const RecordedRequest &r : site.requests()) {
            if (r.method == "GET")
                continue;
            QStringList line{QString::fromLatin1(r.method), r.path.mid(QStringLiteral("/api/").size())};
            for (auto it = r.query.cbegin(); it != r.query.cend(); ++it)
                line << it.key() + "=" + it.value();
            if (!r.body.isEmpty())
                line << QString::fromUtf8(QJsonDocument::fromJson(r.body).toJson(QJsonDocument::Compact));
            lines << line.join(' ');
        }
        return lines;
    }
    // Tab from the topic card into the row of that comment (its editor, while it is edited);
    // false when Tab never gets there.
    bool focusComment(qint64 commentId)
    {
        item("topicCard")->forceActiveFocus(Qt::TabFocusReason);
        for (int i = 0; i < 80; ++i) {
            QTest::keyClick(window(), Qt::Key_Tab);
            for (QQuickItem *at = window()->activeFocusItem(); at; at = at->parentItem())
                if (at->objectName() == "commentRow" &&
                    qint64(at->property("commentId").toDouble()) == commentId)
                    return true;
        }
        return false;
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
    void menusOfferOnlyWhatApplies_data();
    void menusOfferOnlyWhatApplies();
    void postAndEditKeepThePlace();
    void editedCommentComesBackWholeIntoView();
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
    QVERIFY(s.frame());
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
    QVERIFY(s.frame());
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
    s.auth.report(HostedAuthUser{SampleSite::memberUid(), "Mara Stone", {}, {}});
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
    for (const QString &name : QStringList{
             "Share", "Subscribe", "Save", "Edit Topic", "Which episode had the heaviest riff?",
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

void TestTopicDetailView::menusOfferOnlyWhatApplies_data()
{
    QTest::addColumn<QString>("member"); // empty: signed out
    QTest::addColumn<QString>("menu");
    QTest::addColumn<qint64>("commentId"); // the comment menu's comment
    QTest::addColumn<QStringList>("entries");
    QTest::addColumn<QStringList>("sent");

    // Topic 101 is the sample member's; its comment 7001 is sample-member-2's, 7002 the author's.
    const QString author = SampleSite::memberUid();
    const QString other = "sample-member-2";
    const QString report = R"(POST report.php {"reason":"inappropriate","target_id":%1,"target_type":"%2"})";
    QTest::newRow("own topic") << author << "topicMenu" << qint64(0)
                               << QStringList{"Copy Link", "Delete Topic"}
                               << QStringList{"DELETE vazavar/delete-topic.php topic_id=101"};
    QTest::newRow("another member's topic")
        << other << "topicMenu" << qint64(0) << QStringList{"Copy Link", "Report Topic"}
        << QStringList{report.arg(101).arg("vazavar_topic")};
    QTest::newRow("topic, signed out")
        << QString() << "topicMenu" << qint64(0) << QStringList{"Copy Link"} << QStringList{};
    QTest::newRow("own comment") << author << "commentMenu" << qint64(7002)
                                 << QStringList{"Copy Text", "Edit", "Delete Comment"}
                                 << QStringList{"DELETE vazavar/delete-comment.php comment_id=7002"};
    QTest::newRow("another member's comment")
        << author << "commentMenu" << qint64(7001) << QStringList{"Copy Text", "Report"}
        << QStringList{report.arg(7001).arg("vazavar_comment")};
    QTest::newRow("comment, signed out")
        << QString() << "commentMenu" << qint64(7001) << QStringList{"Copy Text"} << QStringList{};
    QTest::newRow("share") << other << "shareMenu" << qint64(0) << QStringList{"Open in Browser", "Copy Link"}
                           << QStringList{"open /vazavar/101"};
}

// Down from the first entry reaches exactly the entries that apply, each highlighted as it is
// reached, and Return on each sends only what those entries send.
void TestTopicDetailView::menusOfferOnlyWhatApplies()
{
    QFETCH(QString, member);
    QFETCH(QString, menu);
    QFETCH(qint64, commentId);
    QFETCH(QStringList, entries);
    QFETCH(QStringList, sent);

    Shown s;
    QVERIFY(s.open());
    s.window()->resize(1400, 900);
    // Deletions fail, so the page keeps the topic and the comment for the rest of the walk.
    s.site.setReply("DELETE", "/api/vazavar/delete-topic.php", FakeReply::json(R"({"ok":false})", 500));
    s.site.setReply("DELETE", "/api/vazavar/delete-comment.php", FakeReply::json(R"({"ok":false})", 500));
    OpenedLinks browser;
    if (!member.isEmpty()) {
        s.auth.report(HostedAuthUser{member, "Member", {}, {}});
        QTRY_VERIFY(s.app->authStore()->isSignedIn());
    }
    s.content()->selectTopic(101);
    QTRY_COMPARE(s.text("topicTitle"), "Which episode had the heaviest riff?");
    QTRY_VERIFY(s.item("topicPage") && s.item("topicPage")->property("count").toInt() > 0);
    s.window()->requestActivate();
    QTRY_VERIFY(s.window()->isActive());

    const auto openMenu = [&] {
        if (menu == "shareMenu") {
            s.item("shareButton")->forceActiveFocus(Qt::TabFocusReason);
            QTest::keyClick(s.window(), Qt::Key_Space);
        } else {
            if (menu == "topicMenu")
                s.item("topicCard")->forceActiveFocus(Qt::TabFocusReason);
            else if (!s.focusComment(commentId))
                return false;
            QTest::keyClick(s.window(), Qt::Key_Menu);
        }
        return QTest::qWaitFor([&] { return s.find(menu) != nullptr; });
    };
    QVERIFY(openMenu());
    // Kept beside the test, to be looked at.
    ViewWalk::settledGrab(s.window())
        .save(QCoreApplication::applicationDirPath() + "/topic-" +
              QString(QTest::currentDataTag()).replace(' ', '-').remove('\'') + ".png");
    QCOMPARE(MenuWalk::reachable(s.window()).join(", "), entries.join(", "));
    QTest::keyClick(s.window(), Qt::Key_Escape);
    QTRY_VERIFY(!s.find(menu));

    const QStringList before = s.writes();
    for (int i = 0; i < entries.size(); ++i) {
        QVERIFY2(openMenu(), qPrintable(entries.at(i)));
        MenuWalk::choose(s.window(), i);
        QTRY_VERIFY(!s.find(menu));
    }
    const auto done = [&] {
        QStringList lines = s.writes().mid(before.size());
        for (const QUrl &link : browser.links)
            lines << "open " + link.path();
        return lines;
    };
    QTRY_COMPARE(done().size(), sent.size());
    Quiet::watch();
    QCOMPARE(done().join("\n"), sent.join("\n"));
}

// The reload after a post or a saved edit brings the thread back with the new comment and the
// edited text, and the page stays where it was: the composer and the edited comment where the
// member had them.
void TestTopicDetailView::postAndEditKeepThePlace()
{
    Shown s;
    QVERIFY(s.open());
    s.window()->resize(1000, 700);
    // A thread the test holds: a post puts the comment on top, an edit rewrites its body.
    auto thread = std::make_shared<QJsonArray>();
    for (int i = 1; i <= 8; ++i)
        thread->append(QJsonObject{{"id", 9000 + i},
                                   {"depth", 0},
                                   {"uid", i == 6 ? "sample-member-1" : "sample-member-2"},
                                   {"display_name", i == 6 ? "Mara Stone" : "Theo Marsh"},
                                   {"body", QString("Comment %1, long enough to wrap onto a second line "
                                                    "in a narrow window, and then some more.")
                                                .arg(i)},
                                   {"vote_score", 0},
                                   {"created_at", "2024-05-01T10:00:00Z"}});
    s.site.setHandler("GET", "/api/vazavar/comments.php", [thread](const RecordedRequest &) {
        return FakeReply::json(
            QJsonDocument(
                QJsonObject{{"comments", *thread}, {"total", thread->size()}, {"page", 1}, {"pages", 1}})
                .toJson(QJsonDocument::Compact));
    });
    s.site.setHandler("POST", "/api/vazavar/comment.php", [thread](const RecordedRequest &r) {
        const QJsonObject sent = QJsonDocument::fromJson(r.body).object();
        thread->prepend(QJsonObject{{"id", 9100},
                                    {"depth", 0},
                                    {"uid", "sample-member-1"},
                                    {"body", sent.value("body")},
                                    {"vote_score", 0},
                                    {"created_at", "2024-05-02T10:00:00Z"}});
        return FakeReply::json(R"({"ok":true})");
    });
    s.site.setHandler("POST", "/api/vazavar/edit-comment.php", [thread](const RecordedRequest &r) {
        const QJsonObject sent = QJsonDocument::fromJson(r.body).object();
        for (auto &&c : *thread) {
            QJsonObject comment = c.toObject();
            if (comment.value("id") == sent.value("comment_id")) {
                comment.insert("body", sent.value("body"));
                c = comment;
            }
        }
        return FakeReply::json(R"({"ok":true})");
    });
    s.auth.report(HostedAuthUser{"sample-member-1", "Mara Stone", {}, {}});
    QTRY_VERIFY(s.app->authStore()->isSignedIn());
    s.content()->selectTopic(101);
    QQuickItem *page = nullptr;
    QTRY_VERIFY((page = s.item("topicPage")) && page->property("count").toInt() == 8);
    s.window()->requestActivate();
    QTRY_VERIFY(s.window()->isActive());
    const auto contentY = [&] { return page->property("contentY").toReal(); };
    const auto sceneY = [](QQuickItem *item) { return item->mapToScene({0, 0}).y(); };
    const auto commentsLoads = [&] { return s.site.requestCount("GET", "/api/vazavar/comments.php"); };

    // A post, sent from the keyboard with the composer scrolled into view.
    s.item("composerField")->forceActiveFocus(Qt::TabFocusReason);
    type(s.window(), "Seconded");
    QTest::keyClick(s.window(), Qt::Key_Tab);
    QQuickItem *send = s.window()->activeFocusItem();
    QCOMPARE(send->objectName(), "sendButton");
    QVERIFY(s.frame());
    const qreal postedAt = contentY();
    const qreal sendAt = sceneY(send);
    QVERIFY(postedAt > page->property("originY").toReal());
    int loads = commentsLoads();
    QTest::keyClick(s.window(), Qt::Key_Space);
    QTRY_COMPARE(commentsLoads(), loads + 1);
    QTRY_COMPARE(page->property("count").toInt(), 9);
    QVERIFY(s.frame());
    QCOMPARE(contentY(), postedAt);
    QCOMPARE(sceneY(send), sendAt);

    // An edit of the member's own comment further down, saved from the keyboard.
    QVERIFY(s.focusComment(9006));
    QQuickItem *own = s.window()->activeFocusItem();
    QTest::keyClick(s.window(), Qt::Key_Menu);
    QTRY_VERIFY(s.find("commentMenu"));
    MenuWalk::choose(s.window(), 1); // "Edit"
    QTRY_VERIFY(s.item("commentEditField") && s.item("commentEditField")->hasActiveFocus());
    QTest::keyClick(s.window(), Qt::Key_End);
    type(s.window(), " Edited.");
    QTest::keyClick(s.window(), Qt::Key_Tab); // "Save"
    QCOMPARE(s.window()->activeFocusItem()->objectName(), "saveEditButton");
    // The wheel brings the comment's last line up from the window's edge.
    const QPoint middle(page->width() / 2, page->mapToScene({0, page->height() / 2}).y());
    QWheelEvent wheel(middle, s.window()->mapToGlobal(middle), {}, {0, -120}, Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    const qreal savedAt = contentY();
    QCoreApplication::sendEvent(s.window(), &wheel);
    QTRY_VERIFY(contentY() > savedAt && !page->property("moving").toBool());
    QVERIFY(s.frame());
    const qreal editedAt = contentY();
    const qreal ownAt = sceneY(own);
    QVERIFY(editedAt > postedAt);
    loads = commentsLoads();
    QTest::keyClick(s.window(), Qt::Key_Space);
    QTRY_COMPARE(commentsLoads(), loads + 1);
    QTRY_VERIFY(!s.item("commentEditField"));
    QTRY_VERIFY(own->property("body").toString().endsWith(" Edited."));
    QVERIFY(s.frame());
    QCOMPARE(contentY(), editedAt);
    QCOMPARE(sceneY(own), ownAt);
    // The keyboard is back on the comment.
    QCOMPARE(s.window()->activeFocusItem(), own);
}

// A comment being edited that the list makes anew, coming back into view, is made with its
// editor: the list places the row at its full height, not at its height without the editor
// and then again a turn later.
void TestTopicDetailView::editedCommentComesBackWholeIntoView()
{
    Shown s;
    QVERIFY(s.open());
    s.window()->resize(1000, 500);
    s.auth.report(HostedAuthUser{SampleSite::memberUid(), "Mara Stone", {}, {}});
    QTRY_VERIFY(s.app->authStore()->isSignedIn());
    s.content()->selectTopic(101);
    QQuickItem *page = nullptr;
    QTRY_VERIFY((page = s.item("topicPage")) && s.commentsLoaded() && page->property("count").toInt() > 5);
    QObject *comments =
        page->parentItem()->property("model").value<QObject *>()->property("comments").value<QObject *>();
    QVERIFY(QMetaObject::invokeMethod(comments, "startEditing", Q_ARG(int, 0)));
    const auto editedRow = [&]() -> QQuickItem * {
        for (QQuickItem *item : page->property("contentItem").value<QQuickItem *>()->childItems())
            if (item->objectName() == u"commentRow" && item->property("index").toInt() == 0)
                return item;
        return nullptr;
    };
    QVERIFY(QMetaObject::invokeMethod(page, "positionViewAtIndex", Q_ARG(int, 0), Q_ARG(int, 1)));
    QTRY_VERIFY(s.item("commentEditField") && editedRow());
    QVERIFY(s.frame());
    // The opened editor may have drawn the page to it; the row is measured where it shows.
    QVERIFY(QMetaObject::invokeMethod(page, "positionViewAtIndex", Q_ARG(int, 0), Q_ARG(int, 1)));
    QTRY_VERIFY(editedRow());
    const qreal fullHeight = editedRow()->height();

    // Away until the list lets the row go, then straight back to it.
    QVERIFY(QMetaObject::invokeMethod(page, "positionViewAtEnd"));
    QVERIFY(s.frame());
    QTRY_VERIFY(!editedRow());
    QVERIFY(QMetaObject::invokeMethod(page, "positionViewAtIndex", Q_ARG(int, 0), Q_ARG(int, 1)));
    const QPointer<QQuickItem> row = editedRow();
    QVERIFY(row);
    QCOMPARE(row->height(), fullHeight);
    QVERIFY(s.frame());
    QVERIFY(row);
    QCOMPARE(row->height(), fullHeight);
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
        s.window()->activeFocusItem()->property("modelData").value<RelatedEpisodeCard>().title;
    QVERIFY2(reached.mid(16).toInt() >= 30, qPrintable(reached));

    QVERIFY(!s.tabTo("relatedTopics").isEmpty());
    QCOMPARE(s.window()->activeFocusItem()->property("modelData").value<RelatedTopicCard>().title,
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
