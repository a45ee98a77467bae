/*
 * Wires settings, session store and site client to a fake site, which starts first because its
 * address goes into the settings and the client. The store precedes the client, which takes its
 * token provider.
 */
#include "ForumFixture.h"

#include <QTest>

ForumFixture::ForumFixture()
{
    site.start();
    settings = std::make_unique<AppSettings>(
        QVariantMap{{QStringLiteral("siteBaseURL"), site.baseUrl().toString()}});
    store = std::make_unique<AuthStore>(
        AuthStore::Dependencies{&auth, settings->signInSettings(), &network, &random, sessions.factory()});
    client = std::make_unique<APIClient>(site.apiBaseUrl(), QStringLiteral("key"), &network,
                                         store->tokenProvider(), &clock);
}

bool ForumFixture::signIn()
{
    auth.report(HostedAuthUser{
        QStringLiteral("uid-7"), QStringLiteral("Rock Fan"), QStringLiteral("fan@example.com"), {}});
    return QTest::qWaitFor([&] { return !store->isLoading() && store->isSignedIn(); }, 5000);
}
