#pragma once

#include "APIClient.h"
#include "AuthStore.h"
#include "Clock.h"
#include "ContentViewModel.h"
#include "EmbeddedSession.h"
#include "FakeSite.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <memory>

// The messages screens' pieces over a loopback site: the real session store signed in through
// the embedded service, the site client, the navigation state and a manual clock.
struct MessagesFixture
{
    MessagesFixture();
    ~MessagesFixture();

    // Signs the member in; false when it did not work.
    [[nodiscard]] bool signIn();

    // A message as the site sends it; `minutesAgo` counts back from the clock's now.
    static QJsonObject message(qint64 id, bool mine, bool read = true, QJsonObject extra = {});
    // A thread reply: `messages` newest first.
    static QByteArray thread(const QJsonArray &messages, bool hasMore = false, bool amBlocked = false,
                             QJsonObject partner = {});
    // A thread reply of `count` messages, newest first from id `newest`, with all a bubble can
    // show: bodies of every length up to many lines (rows differ in height as on the site),
    // delivery marks, edited marks and reactions.
    static QByteArray longThread(int count, qint64 newest);
    QList<RecordedRequest> threadRequests() const;
    QJsonObject lastBody(const QByteArray &method, const QString &path) const;

    FakeSite site;
    QNetworkAccessManager network;
    ManualClock clock;
    std::unique_ptr<EmbeddedSession> session;
    std::unique_ptr<AuthStore> store;
    std::unique_ptr<APIClient> client;
    ContentViewModel content{QStringLiteral("velmora.example")};
};
