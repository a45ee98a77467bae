/*
 * Prepares canned site replies, then builds settings, session store, site client, watch history
 * and the models, in that order because the later objects use the earlier ones. The session kind
 * only changes what lies under the store. Tests then change the scripted user and wait for the
 * store to follow.
 */
#include "SidebarFixture.h"

#include <QTest>
#include <QUuid>

const HostedAuthUser &SidebarFixture::member()
{
    static const HostedAuthUser user{
        QStringLiteral("uid-7"), QStringLiteral("Rock Fan"), QStringLiteral("fan@example.com"), {}};
    return user;
}

SidebarFixture::SidebarFixture(Session session)
{
    site.start();
    site.setReply("GET", "/api/notifications/unread-count.php", FakeReply::json(R"({"unread":2})"));
    site.setReply("GET", "/api/messages/unread-count.php", FakeReply::json(R"({"unread":5})"));
    site.setReply("GET", "/api/whats-new.php", FakeReply::json(R"({"new_episodes":1,"new_topics":3})"));
    // The uid is that of member(), so the profile belongs to the user a test reports.
    site.setReply("GET", "/api/vazavar/user-profile.php",
                  FakeReply::json(R"({"profile":{"uid":"uid-7","follower_count":12,"following_count":4,
                      "badges":[{"badge_type":"founder","label":"founder","color":"#FF0000"}]}})"));
    settings = std::make_unique<AppSettings>(QVariantMap{
        {QStringLiteral("googleClientID"), QStringLiteral("1234-sample.apps.googleusercontent.com")},
        {QStringLiteral("facebookAppID"), QStringLiteral("1234567890")},
        {QStringLiteral("appleServicesID"), QStringLiteral("example.velmora.signin")}});
    if (session == Session::embedded) {
        embedded = std::make_unique<EmbeddedSession>(site, network, clock);
        store = embedded->makeStore();
    } else {
        store = std::make_unique<AuthStore>(AuthStore::Dependencies{&auth, settings->signInSettings(),
                                                                    &network, &random, sessions.factory()});
    }
    client = std::make_unique<APIClient>(site.apiBaseUrl(), QStringLiteral("key"), &network,
                                         store->tokenProvider(), &clock);
    // A fresh UUID keeps this history apart from that of other fixtures.
    history = std::make_unique<WatchHistoryStore>(QUuid::createUuid().toString(QUuid::WithoutBraces), &clock);
    model = std::make_unique<SidebarModel>(
        SidebarModel::Dependencies{store.get(), client.get(), history.get(), &clock, site.baseUrl()});
    signIn = std::make_unique<SignInModel>(store.get());
}

SidebarFixture::~SidebarFixture()
{
    // The models were given raw pointers to the store and history, so they go before either is
    // torn down.
    signIn.reset();
    model.reset();
    history->clear();
    // Clearing may still be saving, so wait before the store is destroyed.
    history->waitForSaves();
}

bool SidebarFixture::report(const std::optional<HostedAuthUser> &user)
{
    // This drives the scripted service, which an embedded session's store is not built on.
    auth.report(user);
    // Runs the event loop for up to five seconds; a timeout gives false.
    return QTest::qWaitFor([&] { return !store->isLoading() && store->user() == user; }, 5000);
}
