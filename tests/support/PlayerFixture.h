#pragma once

#include "APIClient.h"
#include "AppSettings.h"
#include "AuthStore.h"
#include "Clock.h"
#include "FakeDocumentDatabase.h"
#include "FakeSite.h"
#include "FirestoreManager.h"
#include "FixedSecureRandom.h"
#include "LiveNow.h"
#include "PlayerViewModel.h"
#include "ScriptedHostedAuth.h"
#include "ScriptedWebAuthSessions.h"
#include "WatchHistoryStore.h"

#include <QNetworkAccessManager>
#include <memory>

// Episode pages on the fake site with a manual clock, the scripted session service, saved
// items in a fake database and a watch history of their own (the test sets XDG_CONFIG_HOME).
struct PlayerFixture
{
    static const HostedAuthUser &member();
    // An episode record as the site sends it (a JSON object of the "videos" list).
    static Video episode(const QJsonObject &json);
    static Video episode(const QString &id, const QString &title = QString());

    FakeSite site;
    ScriptedHostedAuth auth;
    ScriptedWebAuthSessions sessions;
    FixedSecureRandom random;
    QNetworkAccessManager network;
    ManualClock clock;
    LiveNow liveNow{&clock};
    FakeDocumentDatabase documents;
    std::unique_ptr<AppSettings> settings;
    std::unique_ptr<AuthStore> store;
    std::unique_ptr<APIClient> client;
    std::unique_ptr<WatchHistoryStore> history;
    std::unique_ptr<FirestoreManager> firestore;

    PlayerFixture();
    ~PlayerFixture();

    // The service reports the member (or nobody) and the store has taken it.
    [[nodiscard]] bool signIn();
    [[nodiscard]] bool signOut();
    PlayerViewModel::Dependencies dependencies();
    std::unique_ptr<PlayerViewModel> makeModel(const Video &video, const QList<Video> &episodes = {});
    // Requests of one site API path so far.
    QList<RecordedRequest> requests(const QByteArray &method, const QString &path) const
    {
        return site.requests(method, QStringLiteral("/api/") + path);
    }
};
