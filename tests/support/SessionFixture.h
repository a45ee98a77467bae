#pragma once

#include "APIClient.h"
#include "AuthStore.h"
#include "Clock.h"
#include "EmbeddedSession.h"
#include "FakeSite.h"

#include <QNetworkAccessManager>
#include <memory>

// What a screen model's test runs on: the fake site, a manual clock, the real session store
// over the embedded sign-in service, and the site client sending the store's token.
struct SessionFixture
{
    // The clock starts at `now`, by default where a manual clock starts.
    explicit SessionFixture(const QDateTime &now = ManualClock().now());

    FakeSite site;
    bool started = false; // whether the site listens
    QNetworkAccessManager network;
    ManualClock clock;
    EmbeddedSession session;
    std::unique_ptr<AuthStore> store;
    std::unique_ptr<APIClient> client;
};
