// Renders the reply thread in each of its states against a loopback site and saves a PNG:
//   velmora-replythread-screenshot OUT.png
// The threads are driven through their real requests; any QML warning fails the run, and so does a
// fault that RenderSupport::sceneProblems finds in the item tree.
#include "APIClient.h"
#include "Clock.h"
#include "ExternalCommentReplyThreadModel.h"
#include "FakeSite.h"
#include "RenderSupport.h"

#include <QDateTime>
#include <QGuiApplication>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QPainter>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickView>
#include <cstdio>

namespace {

using namespace RenderSupport;

// Draws a white head and shoulders on a background of the given hue, which must lie within 0 to
// 359. The lower ellipse is centred on the bottom edge, so only its upper half, from y = 44, is
// visible.
QByteArray avatarPng(int hue)
{
    QImage image(64, 64, QImage::Format_RGB32);
    image.fill(QColor::fromHsv(hue, 160, 200));
    QPainter painter(&image);
    painter.setBrush(Qt::white);
    painter.setPen(Qt::NoPen);
    painter.drawEllipse(QPoint(32, 24), 12, 12);
    painter.drawEllipse(QPoint(32, 64), 24, 20);
    // The painter has to let go of the image before it is encoded.
    painter.end();
    return pngBytes(image);
}

// UTC times get a trailing Z. The samples use both forms, with and without milliseconds, so the
// app's parsing meets each.
QString isoAgo(qint64 seconds, bool withMs)
{
    const QDateTime t = QDateTime::currentDateTimeUtc().addSecs(-seconds);
    return t.toString(withMs ? Qt::ISODateWithMs : Qt::ISODate);
}

// Times are counted back from now, so the ages main expects hold on any day: 3 * 86400 seconds
// reads "3d ago" and 5 * 60 reads "5m ago". Reply 7 carries the uid "me" that the signed-in
// threads use, which makes it the one to edit. The last reply has no name, and main expects
// "YouTube User" in its place.
QJsonArray sampleReplies(const QString &base)
{
    return {
        QJsonObject{{"kind", "youtube"},
                    {"body", "Saw them live in '09, that bridge still gives me chills."},
                    {"yt_comment_id", "y1"},
                    {"yt_user_name", "RiffHunter"},
                    {"yt_user_photo", base + "/avatars/1.png"},
                    {"yt_published_at", isoAgo(3 * 86400, false)},
                    {"like_count", 12}},
        QJsonObject{{"kind", "site"},
                    {"body", "Agreed! The drummer carried the whole second half of the set, and the "
                             "encore was something else entirely. Long live the riff."},
                    {"id", 7},
                    {"uid", "me"},
                    {"display_name", "Ann Velmoran"},
                    {"photo_url", "/avatars/2.png"},
                    {"posted_at", QDateTime::currentDateTimeUtc().addSecs(-3 * 3600).toString(
                                      QStringLiteral("yyyy-MM-dd HH:mm:ss"))},
                    {"was_edited", true},
                    {"like_count", 3}},
        QJsonObject{{"kind", "site"},
                    {"body", "First reply here, be kind <b>not bold</b>"},
                    {"id", 8},
                    {"uid", "other"},
                    {"posted_at", isoAgo(5 * 60, true)},
                    {"status", "pending"}},
        QJsonObject{{"kind", "youtube"}, {"body", "no name, no picture, no time"}, {"yt_comment_id", "y2"}},
    };
}

void installSite(FakeSite &site)
{
    const QString base = site.baseUrl().toString();
    // The base URL is captured by value because the handler runs after this function has returned.
    site.setHandler("GET", "/api/episode-comment-replies.php", [base](const RecordedRequest &r) {
        const QString id = r.query.value("comment_id");
        // The comment id chooses the state: "broken" fails with 503, "slow" is held back so its
        // thread stays loading, "fb" gets a Facebook reply, and other ids get all four samples.
        if (id == u"broken")
            return FakeReply::json(R"({"ok":false,"error":"Unavailable"})", 503);
        if (id == u"slow")
            return FakeReply::json(R"({"replies":[]})").held();
        QJsonArray replies = sampleReplies(base);
        if (id == u"fb") {
            // The second entry is the member's own reply, id 7, kept so that this thread also has
            // something to edit. The new array is built in full before it replaces the old one, so
            // reading from it here works. "last Tuesday" is no date, and main expects it shown as
            // it stands.
            replies = {QJsonObject{{"kind", "facebook"},
                                   {"body", "Mirrored from the social network"},
                                   {"fb_comment_id", "f1"},
                                   {"fb_user_name", "Metal Mum"},
                                   {"fb_created_time", "last Tuesday"}},
                       replies.at(1)};
        }
        return FakeReply::json(
            QJsonDocument(QJsonObject{{"replies", replies}}).toJson(QJsonDocument::Compact));
    });
    // Held, so that a save and a post are still running when the picture is taken.
    site.setReply("PATCH", "/api/external-comment-reply.php", FakeReply::json("{}").held());
    site.setReply("POST", "/api/external-comment-reply.php", FakeReply::json("{}").held());
    // The hues are 140 and 280, which gives two avatars that are easy to tell apart.
    for (int n = 1; n <= 2; ++n)
        site.setReply("GET", QStringLiteral("/avatars/%1.png").arg(n),
                      FakeReply{200, avatarPng(n * 140), {{"Content-Type", "image/png"}}});
}

QCoro::Task<QString> memberToken()
{
    co_return QStringLiteral("member-token");
}

} // namespace

// Returns 2 for wrong arguments, 1 when a step or a check fails and 0 when the picture passes.
int main(int argc, char *argv[])
{
    preferOffscreen();
    QGuiApplication app(argc, argv);
    prepareRendering();
    if (app.arguments().size() != 2) {
        std::fprintf(stderr, "usage: velmora-replythread-screenshot OUT.png\n");
        return 2;
    }

    FakeSite site;
    // Started before installSite, which copies the site's base URL into its replies.
    if (!site.start())
        return 1;
    installSite(site);
    QNetworkAccessManager network;
    APIClient client(site.apiBaseUrl(), QStringLiteral("key"), &network, memberToken,
                     SystemClock::instance());

    QVariantList panels;
    QList<ExternalCommentReplyThreadModel *> threads;
    // Makes a thread and the gallery panel that shows it. An empty uid stands for a signed-out
    // visitor; the app is the parent and deletes the threads.
    const auto add = [&](const QString &title, const QString &source, const QString &commentId, int total,
                         std::optional<QString> uid) {
        auto *thread =
            new ExternalCommentReplyThreadModel(&client, source, commentId, total, uid, site.baseUrl(), &app);
        threads.append(thread);
        panels.append(QVariantMap{{"title", title}, {"thread", QVariant::fromValue(thread)}});
        return thread;
    };
    add("Closed, 3 replies", "youtube", "c1", 3, QString("me"));
    add("Closed, 1 reply, signed out", "facebook", "c2", 1, std::nullopt);
    add("No replies, signed in: Reply", "youtube", "c3", 0, QString("me"));
    add("No replies, signed out: nothing", "youtube", "c4", 0, std::nullopt);
    auto *open =
        add("Open: mirrored, own (edited, liked), pending, unnamed", "youtube", "c5", 2, QString("me"));
    auto *editing = add("Social network, editing the own reply", "facebook", "fb", 2, QString("me"));
    auto *loading = add("Loading", "youtube", "slow", 4, QString("me"));
    auto *failed = add("Failed load, signed out", "youtube", "broken", 2, std::nullopt);
    auto *replyOnly = add("Opened by Reply", "youtube", "c6", 0, QString("me"));
    auto *busy = add("Saving an edit while a post runs", "youtube", "c7", 2, QString("me"));

    // The first four threads stay closed, so what they show comes from the total and uid they were
    // given. replyOnly has no replies to expand and is opened through its Reply action instead.
    for (auto *thread : {open, editing, loading, failed, busy})
        thread->toggleExpanded();
    replyOnly->openForReply();
    // The "slow" thread is left out because its reply is held and the wait would not end. The
    // failed one is included, since an error also ends its loading.
    if (!settleUntil([&] {
            return !open->isLoading() && !editing->isLoading() && !failed->isLoading() && !busy->isLoading();
        }))
        return 1;
    // Reply 7 must have been loaded before it can be edited, hence the wait above. Saving and
    // sending on one thread puts both editors in their busy state together.
    busy->beginEditing(7);
    busy->setEditText(QStringLiteral("Shorter now."));
    busy->save();
    busy->composer()->setText(QStringLiteral("Second thoughts"));
    busy->send();
    open->composer()->setText(QStringLiteral("Great show!"));
    editing->beginEditing(7);
    // Adds to the text the editor starts with, so the picture shows the original body with a
    // second line beneath it.
    editing->setEditText(editing->editText() + QStringLiteral("\nEdited on a second line."));

    QQuickView view;
    view.engine()->addImportPath(QStringLiteral("qrc:/qt/qml"));
    // Must come before setSource, which creates the root object with these values.
    view.setInitialProperties({{QStringLiteral("panels"), panels}});
    view.setResizeMode(QQuickView::SizeRootObjectToView);
    view.setColor(QColor(17, 17, 17));
    view.setSource(QUrl::fromLocalFile(QStringLiteral(VELMORA_UI_DIR "/ReplyThreadGallery.qml")));
    if (view.status() != QQuickView::Ready)
        return 1;
    view.resize(1300, 1000);
    view.show();
    settle(1200);

    // Taken and saved before the checks, so a failing run still leaves its picture.
    const QImage image = view.grabWindow();
    if (image.isNull() || !image.save(app.arguments().at(1)))
        return 1;

    // What each panel must show: its title, then the header, rows, badges, footers, editors and
    // composers of the states above.
    QStringList expected;
    for (const QVariant &panel : std::as_const(panels))
        expected << panel.toMap().value("title").toString();
    expected.append(
        {"3 replies", "1 reply", "Reply", "4 replies", "2 replies", "Reply...", "Save", "Cancel"});
    expected.append({"RiffHunter", "YouTube", "3d ago", "12"});
    expected.append("Saw them live in '09, that bridge still gives me chills.");
    expected.append({"Ann Velmoran", "VLM", "3h ago", "(edited)"});
    const QString agreed =
        QStringLiteral("Agreed! The drummer carried the whole second half of the set, and the "
                       "encore was something else entirely. Long live the riff.");
    // The same reply is expected twice: as a plain row in the open thread and with the added line
    // inside the editor.
    expected.append({agreed, agreed + "\nEdited on a second line."});
    expected.append({"Velmoran", "5m ago", "Pending Review", "First reply here, be kind <b>not bold</b>"});
    expected.append({"YouTube User", "no name, no picture, no time", "Great show!"});
    expected.append({"Metal Mum", "Facebook", "last Tuesday", "Mirrored from the social network"});
    // The failed thread shows the status code, not the "Unavailable" sent in the body. The other
    // two are the texts of the edit and the post still under way.
    expected.append({"Server error (503)", "Shorter now.", "Second thoughts"});
    const QStringList problems = sceneProblems(view.rootObject(), expected);
    for (const QString &problem : problems)
        std::fprintf(stderr, "%s\n", qPrintable(problem));
    // Only after the picture and the item tree have been read: answering the held requests earlier
    // would end the loading, saving and sending states under test. It stands before the return so
    // that a failing run releases them too.
    site.releaseHeld();
    if (!problems.isEmpty())
        return 1;
    if (qmlWarningCount() > 0) {
        std::fprintf(stderr, "%d QML warning(s)\n", qmlWarningCount());
        return 1;
    }
    std::printf("saved %s\n", qPrintable(app.arguments().at(1)));
    return 0;
}
