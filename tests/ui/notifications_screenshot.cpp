// Renders the Notifications tab, its settings sheet and member profiles in the real window
// against the sample site, one PNG a scene, and walks the ways through them:
//   velmora-notifications-screenshot OUTDIR
// A topic notification opens its topic; a profile's "Message" opens that conversation. Any QML
// warning, a missing scene or a way that leads elsewhere fails the run.
#include "ContentViewModel.h"
#include "MainWindowFixture.h"
#include "RenderSupport.h"
#include "SampleSite.h"
#include "SidebarTab.h"

#include <QDir>
#include <QGuiApplication>
#include <QQuickItem>
#include <QQuickWindow>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <cstdio>

namespace {

using namespace RenderSupport;

// Walks the real main window through one long session: signed out, signed in, the notification
// list, its settings, failed loads, another member's profile and the member's own. Each scene
// starts from the state the one before it left, so sheets are closed and topics left before the
// next step, and reordering scenes changes what they show. Input goes through synthetic mouse and
// key events where the way itself is under test, and through the view model elsewhere. Failed
// checks are counted instead of ending the run, so one run reports them all.
QPoint centreOf(QQuickItem *item)
{
    return item->mapToScene(QPointF(item->width() / 2, item->height() / 2)).toPoint();
}

// The shown items of that name, walking the item tree (delegates live under their views).
QList<QQuickItem *> shownItems(QQuickItem *root, const QString &objectName)
{
    QList<QQuickItem *> found;
    QList<QQuickItem *> queue{root};
    while (!queue.isEmpty()) {
        QQuickItem *item = queue.takeFirst();
        // Skipping a hidden item skips its whole subtree as well. That loses nothing, since
        // isVisible is false for everything below a hidden parent.
        if (!item->isVisible())
            continue;
        if (item->objectName() == objectName)
            found.append(item);
        queue.append(item->childItems());
    }
    return found;
}

} // namespace

int main(int argc, char *argv[])
{
    preferOffscreen();
    QGuiApplication app(argc, argv);
    QStandardPaths::setTestModeEnabled(true);
    QTemporaryDir home;
    // Points the configuration at a temporary directory before the fixture is made, so the run
    // does not depend on the user's own settings.
    qputenv("XDG_CONFIG_HOME", home.filePath(QStringLiteral("config")).toUtf8());
    prepareRendering();
    if (argc != 2) {
        std::fprintf(stderr, "usage: velmora-notifications-screenshot OUTDIR\n");
        return 2;
    }
    const QDir out(QString::fromLocal8Bit(argv[1]));
    QDir().mkpath(out.path());

    MainWindowFixture f;
    VelmoraApp &velmora = *f.app;
    ContentViewModel &content = *velmora.content();
    if (!f.open())
        return 1;
    QQuickWindow *window = f.window();
    f.auth.report(std::nullopt);
    velmora.windowAppeared();
    settle(500);

    int failures = 0;
    const auto fail = [&](const char *what) {
        std::fprintf(stderr, "%s\n", what);
        ++failures;
    };
    // The pause lets animations and late replies finish before the grab. Symbol problems add to
    // the same failure count as everything else, so a scene can be saved and still fail the run.
    const auto save = [&](const char *name) {
        settle(400);
        const QString path = out.filePath(QString::fromLatin1(name) + QStringLiteral(".png"));
        if (!window->grabWindow().save(path))
            fail("a scene could not be saved");
        failures += printSymbolProblems(window->contentItem());
    };
    // Sends a real click to the middle of the item, so an item covered by another does not react.
    // A missing item counts as a failure and the walk goes on.
    const auto click = [&](const char *objectName) {
        QQuickItem *item = f.find(QString::fromLatin1(objectName));
        if (!item) {
            std::fprintf(stderr, "no %s\n", objectName);
            ++failures;
            return;
        }
        QTest::mouseClick(window, Qt::LeftButton, {}, centreOf(item));
        settle(300);
    };
    // The tab's screen is made afresh each time it is shown.
    const auto showNotifications = [&] {
        content.setSelectedTab(SidebarTab::home);
        settle(100);
        content.setSelectedTab(SidebarTab::notifications);
        settleUntil([&] {
            return f.find(QStringLiteral("notificationList")) || f.find("errorState") ||
                   f.find(QStringLiteral("signedOutState"));
        });
    };

    showNotifications();
    if (!f.find(QStringLiteral("signedOutState")))
        fail("signed out: no signed-out state");
    save("notifications-signedout");

    f.auth.report(HostedAuthUser{
        SampleSite::memberUid(), QStringLiteral("Mara Stone"), QStringLiteral("mara@example.com"), {}});
    settle(500);
    // The screen is made again after the sign-in, so that what is checked was built for the
    // signed-in member.
    showNotifications();
    if (!f.find(QStringLiteral("notificationList")))
        fail("signed in: no notification list");
    save("notifications-list");
    // Each headline's symbol stands on the middle of its sentence as shown (of its one line, or
    // between its two), and the sentence starts at its row's top.
    int headlines = 0;
    // The sentence is looked up under the symbol's own parent, which pairs the two within one
    // headline.
    for (QQuickItem *symbol : shownItems(window->contentItem(), QStringLiteral("headlineSymbol"))) {
        const QList<QQuickItem *> sentences = shownItems(symbol->parentItem(), QStringLiteral("sentence"));
        if (sentences.isEmpty())
            continue;
        QQuickItem *sentence = sentences.constFirst();
        ++headlines;
        // The middle is taken from the text itself and not from the item's box: a top padding of 2
        // and a content height of 40 put it at 22. All positions are mapped to the scene, since
        // the items have different parents, and may differ by 1 px for rounding.
        const qreal textTop = sentence->property("topPadding").toReal();
        const qreal textMiddle =
            sentence->mapToScene(QPointF(0, textTop + sentence->property("contentHeight").toReal() / 2)).y();
        const qreal symbolMiddle = symbol->mapToScene(QPointF(0, symbol->height() / 2)).y();
        const qreal rowTop = symbol->parentItem()->mapToScene(QPointF(0, 0)).y();

        if (std::abs(symbolMiddle - textMiddle) > 1 ||
            std::abs(sentence->mapToScene(QPointF(0, textTop)).y() - rowTop) > 1) {
            std::fprintf(stderr, "the headline \"%s\" is out of line: symbol %.1f px off the text\n",
                         qPrintable(sentence->property("text").toString()), symbolMiddle - textMiddle);
            ++failures;
        }
    }
    // With no headline the loop above would pass without having measured anything.
    if (headlines == 0)
        fail("no notification headline to measure");

    click("notificationSettingsButton");
    if (!settleUntil([&] { return f.find(QStringLiteral("notificationSwitches")) != nullptr; }))
        fail("the settings sheet shows no switches");
    save("notification-settings");
    QTest::keyClick(window, Qt::Key_Escape);
    settle(200);

    // The first notification points at topic 101 through its comment's context.
    if (QQuickItem *list = f.find(QStringLiteral("notificationList"))) {
        QQuickItem *first = nullptr;
        // itemAtIndex is called by name because the list's C++ class is not public. It gives null
        // when the row has no item, and then no click is sent and the route check below reports
        // the failure.
        QMetaObject::invokeMethod(list, "itemAtIndex", Q_RETURN_ARG(QQuickItem *, first), Q_ARG(int, 0));
        if (first)
            QTest::mouseClick(window, Qt::LeftButton, {}, centreOf(first));
        settle(300);
        if (content.route() != ContentViewModel::Topic || content.selectedTopicId() != 101)
            fail("a topic notification did not open its topic");
        // Leaves the topic so that the next scenes start from the tabs again.
        content.closeTopic();
    }

    // From here on both requests fail. The list is loaded again by the new screen, and the
    // settings when their sheet is opened.
    f.site.setReply("GET", QStringLiteral("/api/notifications/list.php"),
                    FakeReply::json(R"({"error":"Unavailable"})", 503));
    f.site.setReply("GET", QStringLiteral("/api/notifications/settings.php"), FakeReply::json("{}", 500));
    showNotifications();
    if (!f.find(QStringLiteral("errorState")))
        fail("no error state after a failed load");
    save("notifications-error");
    click("notificationSettingsButton");
    settle(300);
    save("notification-settings-failed");
    QTest::keyClick(window, Qt::Key_Escape);
    settle(200);

    content.selectUser(QStringLiteral("uid-dana-reyes"));
    if (!settleUntil([&] { return f.find(QStringLiteral("profileName")) != nullptr; }))
        fail("no profile shown");
    settle(500);
    save("profile");
    click("followersButton");
    settle(300);
    save("profile-followers");
    QTest::keyClick(window, Qt::Key_Escape);
    settle(200);
    // The click has to change two things: the selected tab and the partner of the selected thread.
    // Either one alone is a failure.
    click("messageButton");
    if (content.selectedTab() != SidebarTab::messages ||
        content.selectedThreadPartnerText() != u"uid-dana-reyes")
        fail("\"Message\" did not open the member's conversation");

    content.selectUser(SampleSite::memberUid());
    if (!settleUntil([&] { return f.find(QStringLiteral("profileName")) != nullptr; }))
        fail("no own profile shown");
    settle(500);
    // Members can't follow or message themselves, so here the row of buttons must be absent.
    if (f.find(QStringLiteral("profileActions")))
        fail("the own profile shows follow and message actions");
    save("profile-own");

    if (qmlWarningCount() > 0) {
        std::fprintf(stderr, "%d QML warning(s)\n", qmlWarningCount());
        ++failures;
    }
    std::printf("saved the scenes in %s\n", qPrintable(out.path()));
    return failures == 0 ? 0 : 1;
}
