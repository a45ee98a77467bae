#pragma once

#include "APIClient.h"
#include "AppSettings.h"
#include "AuthStore.h"
#include "Clock.h"
#include "EmbeddedSession.h"
#include "FakeSite.h"
#include "FixedSecureRandom.h"
#include "ScriptedHostedAuth.h"
#include "ScriptedWebAuthSessions.h"
#include "SidebarModel.h"
#include "SignInModel.h"
#include "WatchHistoryStore.h"

#include <QNetworkAccessManager>
#include <memory>

// A sidebar model on the fake site with a manual clock and its own watch history (the test
// sets XDG_CONFIG_HOME first). The session store runs over a scripted service the test drives,
// or over the real embedded one, signed in through the fake identity providers.
struct SidebarFixture
{
    enum class Session { scripted, embedded };

    static const HostedAuthUser &member();

    FakeSite site;
    ScriptedHostedAuth auth;
    ScriptedWebAuthSessions sessions;
    FixedSecureRandom random;
    QNetworkAccessManager network;
    ManualClock clock;
    std::unique_ptr<EmbeddedSession> embedded; // the real service, when so made
    std::unique_ptr<AppSettings> settings;
    std::unique_ptr<AuthStore> store;
    std::unique_ptr<APIClient> client;
    std::unique_ptr<WatchHistoryStore> history;
    std::unique_ptr<SidebarModel> model;
    std::unique_ptr<SignInModel> signIn;

    explicit SidebarFixture(Session session = Session::scripted);
    ~SidebarFixture();

    // The service reports `user` (or none) and the store has taken it.
    [[nodiscard]] bool report(const std::optional<HostedAuthUser> &user);
    // Requests of one endpoint so far.
    int count(const QString &path) const { return site.requestCount("GET", QStringLiteral("/api/") + path); }
};
