/*
 * Builds the services an episode page depends on around one fake site and one manual clock, then
 * hands them to the page models it makes. Sign-in and sign-out go through the scripted service,
 * and each waits until the store has settled on the new state.
 */
#include "PlayerFixture.h"

#include "JsonReader.h"

#include <QJsonDocument>
#include <QTest>
#include <QUuid>

const HostedAuthUser &PlayerFixture::member()
{
    static const HostedAuthUser user{
        QStringLiteral("uid-7"), QStringLiteral("Rock Fan"), QStringLiteral("fan@example.com"), {}};
    return user;
}

Video PlayerFixture::episode(const QJsonObject &json)
{
    return JsonField::decode<Video>(JsonObject(json, {}));
}

Video PlayerFixture::episode(const QString &id, const QString &title)
{
    // Goes through the same JSON decoding as a site record; an id of 12 with no title becomes
    // "Episode 12".
    return episode(
        QJsonObject{{"id", id}, {"title", title.isEmpty() ? QStringLiteral("Episode ") + id : title}});
}

PlayerFixture::PlayerFixture()
{
    site.start();
    settings = std::make_unique<AppSettings>(
        QVariantMap{{QStringLiteral("siteBaseURL"), site.baseUrl().toString()}});
    store = std::make_unique<AuthStore>(
        AuthStore::Dependencies{&auth, settings->signInSettings(), &network, &random, sessions.factory()});
    client = std::make_unique<APIClient>(site.apiBaseUrl(), QStringLiteral("key"), &network,
                                         store->tokenProvider(), &clock);
    // A fresh UUID for each fixture keeps its history apart from that of another.
    history = std::make_unique<WatchHistoryStore>(QUuid::createUuid().toString(QUuid::WithoutBraces), &clock);
    firestore = std::make_unique<FirestoreManager>(&documents, &clock);
}

PlayerFixture::~PlayerFixture()
{
    firestore.reset();
    // Cleared first and waited on second, so that a save set off by the clearing is not still
    // under way when the store goes.
    history->clear();
    history->waitForSaves();
}

bool PlayerFixture::signIn()
{
    auth.report(member());
    return QTest::qWaitFor([&] { return !store->isLoading() && store->isSignedIn(); }, 5000);
}

bool PlayerFixture::signOut()
{
    auth.report(std::nullopt);
    // A store that is still loading may also say that nobody is signed in, so both conditions have
    // to hold.
    return QTest::qWaitFor([&] { return !store->isLoading() && !store->isSignedIn(); }, 5000);
}

PlayerViewModel::Dependencies PlayerFixture::dependencies()
{
    // These are plain pointers to what the fixture owns, so a model made with them must not
    // outlive the fixture.
    return {client.get(),
            &clock,
            store.get(),
            history.get(),
            firestore.get(),
            settings->siteBaseURL(),
            settings->videoEmbedBaseURL(),
            &liveNow};
}

std::unique_ptr<PlayerViewModel> PlayerFixture::makeModel(const Video &video, const QList<Video> &episodes)
{
    return std::make_unique<PlayerViewModel>(dependencies(), video, episodes);
}
