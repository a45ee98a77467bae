#pragma once

#include "APIClient.h"
#include "AppSettings.h"
#include "AuthStore.h"
#include "Clock.h"
#include "FakeSite.h"
#include "FixedSecureRandom.h"
#include "ScriptedHostedAuth.h"
#include "ScriptedWebAuthSessions.h"

#include <QNetworkAccessManager>
#include <memory>

// The forum's sheets on the fake site: the real session store over the scripted session
// service, the real site client and a manual clock.
struct ForumFixture
{
    FakeSite site;
    ScriptedHostedAuth auth;
    ScriptedWebAuthSessions sessions;
    FixedSecureRandom random;
    QNetworkAccessManager network;
    ManualClock clock;
    std::unique_ptr<AppSettings> settings;
    std::unique_ptr<AuthStore> store;
    std::unique_ptr<APIClient> client;

    ForumFixture();

    // The service reports a member and the store has taken it.
    [[nodiscard]] bool signIn();
    QList<RecordedRequest> requests(const QByteArray &method, const QString &path) const
    {
        return site.requests(method, QStringLiteral("/api/") + path);
    }
};
