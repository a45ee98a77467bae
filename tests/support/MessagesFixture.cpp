/*
 * Prepares a loopback site with plain success replies for the calls that change a conversation,
 * and builds the JSON for threads and their messages. The constructor leaves the member signed out
 * and sets no reply for the thread path, so a test calls signIn() and installs a thread itself.
 * The message builders are static and touch no fixture state.
 */
#include "MessagesFixture.h"

#include "AppError.h"

#include <QJsonDocument>
#include <QTest>

// The clock stands at noon, an hour after the 11:00 that message() writes as created_at.
MessagesFixture::MessagesFixture() : clock(QDateTime(QDate(2026, 6, 1), QTime(12, 0), Qt::UTC))
{
    site.start();
    for (const char *path :
         {"/api/messages/read.php", "/api/messages/heartbeat.php", "/api/messages/archive.php",
          "/api/messages/block.php", "/api/messages/react.php", "/api/messages/edit.php"})
        site.setReply("POST", QString::fromLatin1(path), FakeReply::json(R"({"ok":true})"));
    site.setReply("DELETE", "/api/messages/delete-conversation.php", FakeReply::json(R"({"ok":true})"));
    session = std::make_unique<EmbeddedSession>(site, network, clock);
    store = session->makeStore();
    client = std::make_unique<APIClient>(site.apiBaseUrl(), "key", &network, store->tokenProvider(), &clock);
}

MessagesFixture::~MessagesFixture()
{
    // Taken down in the reverse of the order they were made: the client uses the store's token
    // provider, and the store came from the session.
    client.reset();
    store.reset();
    session.reset();
}

bool MessagesFixture::signIn()
{
    // A failure comes back as a value and is not thrown. No error is not enough either: the store
    // must also report the member as signed in before the wait runs out.
    const std::exception_ptr error = session->signIn(*store, QStringLiteral("google"));
    if (error) {
        qWarning("sign-in failed: %s", qPrintable(errorDescription(error)));
        return false;
    }
    return QTest::qWaitFor([this] { return store->isSignedIn(); });
}

QJsonObject MessagesFixture::message(qint64 id, bool mine, bool read, QJsonObject extra)
{
    QJsonObject m{{"id", id},
                  {"sender_uid", mine ? "me" : "partner"},
                  {"body", QStringLiteral("Message %1").arg(id)},
                  {"is_mine", mine},
                  {"is_read", read},
                  {"created_at", "2026-06-01 11:00:00"}};
    // An entry in extra replaces the default of the same name, which is how longThread() swaps in
    // its own body.
    for (auto it = extra.begin(); it != extra.end(); ++it)
        m.insert(it.key(), it.value());
    return m;
}

QByteArray MessagesFixture::thread(const QJsonArray &messages, bool hasMore, bool amBlocked,
                                   QJsonObject partner)
{
    // An empty partner counts as not given and becomes one who is online.
    if (partner.isEmpty())
        partner = {{"uid", "p1"}, {"display_name", "Theo"}, {"is_online", true}};
    return QJsonDocument(QJsonObject{{"messages", messages},
                                     {"partner", partner},
                                     {"is_blocked_by_me", false},
                                     {"am_i_blocked", amBlocked},
                                     {"has_more", hasMore}})
        .toJson(QJsonDocument::Compact);
}

QByteArray MessagesFixture::longThread(int count, qint64 newest)
{
    QJsonArray messages;
    for (int i = 0; i < count; ++i) {
        const qint64 id = newest - i;
        const QString line =
            QStringLiteral("Message %1 about the last show, the encore and the long drive home. ").arg(id);
        // What a row shows depends on its id alone, so a message looks the same whichever page it
        // is built for. Id 20 gets 13 copies of the line (20 % 7 is 6), is delivered, edited and
        // from the partner, and carries two reactions; id 21 gets one copy, is read, unedited and
        // the member's own, with no reactions.
        QJsonObject extra{{"body", line.repeated(1 + int(id % 7) * 2)},
                          {"status", id % 2 ? "read" : "delivered"},
                          {"was_edited", id % 5 == 0}};
        if (id % 4 == 0)
            extra.insert("reactions", QJsonArray{QJsonObject{{"uid", "a"}, {"reaction", "fire"}},
                                                 QJsonObject{{"uid", "b"}, {"reaction", "rock"}}});
        messages.append(message(id, id % 3 == 0, true, extra));
    }
    return thread(messages);
}

QList<RecordedRequest> MessagesFixture::threadRequests() const
{
    return site.requests("GET", "/api/messages/thread.php");
}

QJsonObject MessagesFixture::lastBody(const QByteArray &method, const QString &path) const
{
    const auto requests = site.requests(method, path);
    // An empty object stands for no such request as well as for a last body that is not a JSON
    // object.
    return requests.isEmpty() ? QJsonObject() : QJsonDocument::fromJson(requests.last().body).object();
}
