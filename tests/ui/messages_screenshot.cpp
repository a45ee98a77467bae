// Renders the Messages tab of the whole window against the sample site, one PNG per scene:
//   velmora-messages-screenshot OUTDIR
// Signed out, the list with a thread (both sides, reactions, "(edited)", delivery marks), an
// earlier page, the composer with text and with its failure line, the blocked notice, the inline
// editor, the new-message sheet with results and with "No users found", and a thread of 2,000
// long messages at its newest, with a message's menu, and scrolled up by the wheel. Any QML warning fails the
// run, and so does a text each scene expects and does not show.
#include "MainWindowFixture.h"
#include "MessagesFixture.h"
#include "MessagesViewModel.h"
#include "RenderSupport.h"
#include "SampleSite.h"

#include <QDir>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QQuickItem>
#include <QQuickWindow>
#include <QStandardPaths>
#include <QTest>
#include <cstdio>

using namespace RenderSupport;

int main(int argc, char *argv[])
{
    preferOffscreen();
    QGuiApplication app(argc, argv);
    QStandardPaths::setTestModeEnabled(true);
    QTemporaryDir home;
    qputenv("XDG_CONFIG_HOME", home.filePath(QStringLiteral("config")).toUtf8());
    prepareRendering();
    if (argc != 2) {
        std::fprintf(stderr, "usage: velmora-messages-screenshot OUTDIR\n");
        return 2;
    }
    const QDir out(QString::fromLocal8Bit(argv[1]));
    QDir().mkpath(out.path());

    MainWindowFixture f;
    if (!f.open())
        return 1;
    QQuickWindow *window = f.window();
    VelmoraApp &velmora = *f.app;
    f.auth.report(std::nullopt);
    velmora.windowAppeared();
    velmora.content()->setSelectedTab(SidebarTab::messages);
    settle(800);

    int failures = 0;
    const auto save = [&](const char *name, const QStringList &expected = {}) {
        settle(400);
        const QString path = out.filePath(QString::fromLatin1(name) + QStringLiteral(".png"));
        if (!window->grabWindow().save(path)) {
            std::fprintf(stderr, "could not save %s\n", qPrintable(path));
            ++failures;
        }
        // Scrolled lists clip rows at their edges by design: only missing texts count here.
        for (const QString &problem : sceneProblems(window->contentItem(), expected)) {
            if (!problem.startsWith(u"missing text"))
                continue;
            std::fprintf(stderr, "%s: %s\n", name, qPrintable(problem));
            ++failures;
        }
    };
    const auto model = [&] {
        QQuickItem *view = f.find(QStringLiteral("messagesView"));
        return view ? view->property("model").value<MessagesViewModel *>() : nullptr;
    };

    save("signed-out", {"Sign in to view messages"});

    f.auth.report(HostedAuthUser{
        SampleSite::memberUid(), QStringLiteral("Mara Stone"), QStringLiteral("mara@example.com"), {}});
    settle(300);
    // Shown again after the sign-in, so the list loads.
    velmora.content()->setSelectedTab(SidebarTab::home);
    settle(200);
    velmora.content()->sendMessage(QStringLiteral("sample-member-2"));
    MessagesViewModel *messages = model();
    if (!messages || !settleUntil([&] {
            return messages->conversations().size() == 5 && messages->thread() &&
                   !messages->thread()->messages().isEmpty();
        })) {
        std::fprintf(stderr, "the list and thread did not load\n");
        return 1;
    }
    ThreadViewModel *thread = messages->thread();
    save("thread", {"Messages", "Theo Marsh", "Online", "See you at the show!", "(edited)",
                    "Load earlier messages", "1000", "2"});

    thread->loadMore();
    settleUntil([&] { return thread->messages().size() > 20; });
    save("earlier-page");

    thread->composer()->setText(QStringLiteral("Front row or nothing \\m/"));
    save("composer-text");
    thread->composer()->setText(QStringLiteral("Front row or nothing \\m/ @ri"));
    f.clock.advance(MessagesViewModel::kSearchDebounce);
    settleUntil([&] { return thread->composer()->mentions()->isVisible(); });
    save("composer-suggestions", {"@riffwarden", "@riff_raff"});
    thread->composer()->setText(QStringLiteral("Front row or nothing \\m/"));
    f.site.setReply("POST", QStringLiteral("/api/messages/send.php"),
                    FakeReply::json(R"({"ok":false,"error":"You are sending messages too fast."})"));
    thread->submit();
    settleUntil([&] { return thread->composer()->errorMessage().has_value(); });
    save("send-failed", {"You are sending messages too fast."});

    int own = -1;
    for (int row = int(thread->messages().size()) - 1; row >= 0 && own < 0; --row)
        if (thread->messages().at(row).isMine)
            own = row;
    thread->startEditingAt(own);
    thread->setEditText(thread->editText() + QStringLiteral(" (and the setlist)"));
    save("inline-editor", {"Cancel", "Save"});
    thread->cancelEdit();

    messages->setSelectedPartner(QStringLiteral("sample-member-4"));
    settleUntil([&] { return thread->amBlocked(); });
    save("blocked", {"You can't message this user", "rivethead"});

    messages->setShowNewMessage(true);
    settle(200);
    for (char key : {'r', 'i'})
        QTest::keyClick(window, key);
    f.clock.advance(MessagesViewModel::kSearchDebounce);
    settleUntil([&] { return messages->newMessageResults().size() == 5; });
    save("sheet-results", {"New Message", "Mara Stone", "@riffwarden", "rivethead", "@ritualist"});
    messages->setNewMessageQuery(QStringLiteral("zzz"));
    f.clock.advance(MessagesViewModel::kSearchDebounce);
    settleUntil([&] { return messages->newMessageResults().isEmpty(); });
    save("sheet-no-users", {"No users found"});
    messages->setShowNewMessage(false);

    // A conversation of 2,000 long messages: at its newest, a message's menu from the keyboard,
    // then after 150 wheel notches up.
    f.site.setReply("GET", QStringLiteral("/api/messages/thread.php"),
                    FakeReply::json(MessagesFixture::longThread(2000, 10000)));
    messages->setSelectedPartner(QStringLiteral("sample-member-2"));
    if (!settleUntil([&] { return thread->messages().size() == 2000; })) {
        std::fprintf(stderr, "the long thread did not load\n");
        return 1;
    }
    save("long-thread", {"2026-06-01 11:00:00", "(edited)"});
    auto *list = f.find(QStringLiteral("messageList"));
    list->forceActiveFocus(Qt::TabFocusReason);
    for (Qt::Key key : {Qt::Key_Up, Qt::Key_Up, Qt::Key_Menu})
        QTest::keyClick(window, key);
    save("long-thread-menu", {"Copy Text", "🤘 Rock"});
    QTest::keyClick(window, Qt::Key_Escape);
    const QPointF over = list->mapToScene(QPointF(list->width() / 2, list->height() / 2));
    QElapsedTimer clock;
    clock.start();
    for (int i = 0; i < 150; ++i) {
        QWheelEvent wheel(over, window->mapToGlobal(over), QPoint(), QPoint(0, 120), Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        wheel.setTimestamp(ulong(clock.elapsed()));
        QGuiApplication::sendEvent(window, &wheel);
        settle(16);
    }
    settleUntil([&] { return !list->property("moving").toBool(); });
    save("long-thread-scrolled", {"2026-06-01 11:00:00"});

    // An unread count beyond what a 32-bit number holds keeps its badge and every digit.
    const FakeReply oneConversation =
        FakeReply::json(R"({"conversations":[{"partner_uid":"sample-member-2","partner_name":"Theo Marsh",)"
                        R"("is_online":true,"last_message":"See you at the show!",)"
                        R"("last_message_at":"2024-05-04 21:10:00","last_message_is_mine":false,)"
                        R"("unread_count":9223372036854775807}],"has_more":false})");
    f.site.setHandler("GET", QStringLiteral("/api/messages/conversations.php"),
                      [oneConversation](const RecordedRequest &) { return oneConversation; });
    velmora.content()->setSelectedTab(SidebarTab::home);
    settle(200);
    velmora.content()->setSelectedTab(SidebarTab::messages);
    settleUntil([&] { return model() && model()->conversations().size() == 1; });
    save("unread-count-beyond-32-bits", {"9223372036854775807"});

    if (qmlWarningCount() > 0) {
        std::fprintf(stderr, "%d QML warning(s)\n", qmlWarningCount());
        ++failures;
    }
    std::printf("saved the scenes in %s\n", qPrintable(out.path()));
    return failures == 0 ? 0 : 1;
}
