/*
 * Drives the mention autocomplete model against a fake site and a fake clock, so that both the
 * typing pause and the arrival of each answer are set by the test. Text goes in through setText();
 * the token after its last @ becomes one search once the clock has moved 300 ms without another
 * change, and the answer fills the suggestions and shows the panel. The tests wait for network
 * effects with QTRY macros and call Quiet::watch() before checking that something did not happen.
 * The fixture is rebuilt around each test and has to be signed in before a model searches.
 */
#include "ForumFixture.h"
#include "MentionAutocompleteModel.h"
#include "Quiet.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSignalSpy>
#include <QtTest>

namespace {
const QString kSearch = QStringLiteral("vazavar/mention-search.php");

// Builds a search reply whose members differ on purpose: odd ones have a display name, even ones
// only a handle, and the first alone has a picture, given as a relative path. members(2) thus
// holds "Bo Number 1" with a picture and bo2 with neither.
QByteArray members(int count)
{
    QJsonArray users;
    for (int i = 1; i <= count; ++i) {
        QJsonObject user{{"uid", QString("u%1").arg(i)}, {"handle", QString("bo%1").arg(i)}};
        if (i % 2)
            user.insert("display_name", QString("Bo Number %1").arg(i));
        if (i == 1)
            user.insert("photo_url", "/uploads/avatars/u1.jpg");
        users.append(user);
    }
    return QJsonDocument(QJsonObject{{"users", users}}).toJson(QJsonDocument::Compact);
}
} // namespace

class TestMentionAutocompleteModel : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();
    void mentionToken_data();
    void mentionToken();
    void searchesAfterAPauseAndCompletes();
    void tokenIsSentAsTyped();
    void noTokenHidesAndDropsTheLateAnswer();
    void emptyOrFailedSearchHides_data();
    void emptyOrFailedSearchHides();

private:
    // The model gets raw pointers to the fixture's client and clock, so it must go before the
    // fixture does. Each test keeps it in a local, which is destroyed before cleanup() runs.
    std::unique_ptr<MentionAutocompleteModel> makeModel()
    {
        return std::make_unique<MentionAutocompleteModel>(f->client.get(), &f->clock, f->site.baseUrl());
    }
    QList<RecordedRequest> searches() const { return f->requests("GET", kSearch); }

    std::unique_ptr<ForumFixture> f;
};

void TestMentionAutocompleteModel::init()
{
    f = std::make_unique<ForumFixture>();
    // Eight members are more than the five the model keeps, so the cut shows in each test that
    // uses this standing reply.
    f->site.setReply("GET", "/api/" + kSearch, FakeReply::json(members(8)));
    QVERIFY(f->signIn());
}

void TestMentionAutocompleteModel::cleanup()
{
    f.reset();
}

void TestMentionAutocompleteModel::mentionToken_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("token"); // null: no token
    QTest::newRow("no @") << "hello" << QString();
    QTest::newRow("ends in @") << "hi @" << QString();
    QTest::newRow("one letter") << "hi @b"
                                << "b";
    QTest::newRow("inside a word") << "mail me@home"
                                   << "home";
    QTest::newRow("the last of two") << "thanks @al and @bo"
                                     << "bo";
    QTest::newRow("ended by a blank") << "hi @bo there" << QString();
    QTest::newRow("a line break belongs to it") << "hi @bo\n"
                                                << "bo\n";
    QTest::newRow("a tab belongs to it") << "hi @bo\tx"
                                         << "bo\tx";
    // U+0301 joins the @ before it into one user-perceived character, so a match on the bare @
    // code unit would wrongly find a token here.
    QTest::newRow("@ with a combining mark is no @") << "hi @\u0301bo" << QString();
    QTest::newRow("the @ before a marked one") << "x@a@\u0301b"
                                               << "a@\u0301b";
}

void TestMentionAutocompleteModel::mentionToken()
{
    QFETCH(QString, text);
    QFETCH(QString, token);
    const std::optional<QString> got = MentionAutocompleteModel::mentionToken(text);
    // A null expected token stands for no value at all, so an empty token returned for "hi @"
    // would fail here.
    QCOMPARE(got.has_value(), !token.isNull());
    if (got)
        QCOMPARE(*got, token);
}

void TestMentionAutocompleteModel::searchesAfterAPauseAndCompletes()
{
    auto model = makeModel();
    QSignalSpy inserted(model.get(), &MentionAutocompleteModel::inserted);
    // A bare @ gives no token, so even a full second afterwards starts no search.
    model->setText("thanks @al and @");
    f->clock.advance(1000);
    for (const char *text : {"thanks @al and @b", "thanks @al and @bo", "thanks @al and @bob"}) {
        model->setText(text);
        f->clock.advance(100);
    }
    // The loop left 100 ms after the last key; 199 more make 299, one short of the pause. The
    // single millisecond below completes 300.
    f->clock.advance(199);
    Quiet::watch();
    QCOMPARE(searches().size(), 0);
    f->clock.advance(1);
    QTRY_VERIFY(model->isVisible());
    QCOMPARE(searches().size(), 1);
    QCOMPARE(searches().first().query, (QMap<QString, QString>{{"q", "bob"}}));
    QVERIFY(searches().first().hasHeader("Authorization"));

    // The first five, in the reply's order; the name falls back to the handle.
    QCOMPARE(model->suggestions().size(), 5);
    QCOMPARE(model->suggestions().last().uid, "u5");
    const auto rows = model->property("suggestions").value<QList<MentionSuggestionRow>>();
    QCOMPARE(rows.at(0).avatar, f->site.baseUrl().resolved(QUrl("/uploads/avatars/u1.jpg")));
    QCOMPARE(rows.at(1).name, "bo2");
    QCOMPARE(rows.at(2).name, "Bo Number 3");

    // Only the last mention is completed; the panel closes and stays closed.
    model->choose(1);
    // Row 1 is bo2, which replaces "bob". The blank added after it ends the token, so the new text
    // does not start another search.
    QCOMPARE(model->text(), "thanks @al and @bo2 ");
    QCOMPARE(inserted.size(), 1);
    QCOMPARE(inserted.first().first().toString(), "bo2");
    QVERIFY(!model->isVisible());
    QVERIFY(model->suggestions().isEmpty());
    f->clock.advance(1000);
    Quiet::watch();
    QCOMPARE(searches().size(), 1);
}

void TestMentionAutocompleteModel::tokenIsSentAsTyped()
{
    auto model = makeModel();
    // The blank after "Bo" ends the token. Without blanks, the ampersand and the line break both
    // belong to it.
    model->setText("@Bo & co\n");
    QVERIFY(!MentionAutocompleteModel::mentionToken(model->text()));
    model->setText("@Bo&co\n");
    f->clock.advance(300);
    QTRY_COMPARE(searches().size(), 1);
    QCOMPARE(searches().first().query.value("q"), "Bo&co\n");
    // The ampersand must be escaped, or it would end the q parameter after "Bo".
    QVERIFY(searches().first().rawQuery.contains("Bo%26co%0A"));
}

void TestMentionAutocompleteModel::noTokenHidesAndDropsTheLateAnswer()
{
    auto model = makeModel();
    model->setText("@bo");
    f->clock.advance(300);
    QTRY_VERIFY(model->isVisible());

    // Two members against the earlier five make a late answer recognisable by its size.
    f->site.queueReply("GET", "/api/" + kSearch, FakeReply::json(members(2)).held());
    model->setText("@bob");
    QVERIFY(model->isVisible()); // kept until the search ends
    f->clock.advance(300);
    // The request must have reached the site before the text changes; otherwise the change could
    // merely cancel the pause and no late answer would exist.
    QTRY_COMPARE(f->site.heldCount(), 1);
    model->setText("@bob ");
    QVERIFY(!model->isVisible());
    f->site.releaseHeld();
    QTRY_COMPARE(f->site.heldCount(), 0);
    Quiet::watch();
    QVERIFY(!model->isVisible());
    QCOMPARE(model->suggestions().size(), 5); // from the earlier answer, not the late one
}

void TestMentionAutocompleteModel::emptyOrFailedSearchHides_data()
{
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<int>("status");
    QTest::newRow("nobody found") << QByteArray(R"({"users":[]})") << 200;
    // The body is a valid member list, so only the status can make this search fail.
    QTest::newRow("server error") << members(3) << 500;
    QTest::newRow("a member without a handle") << QByteArray(R"({"users":[{"uid":"u1"}]})") << 200;
}

void TestMentionAutocompleteModel::emptyOrFailedSearchHides()
{
    QFETCH(QByteArray, body);
    QFETCH(int, status);
    auto model = makeModel();
    model->setText("@bo");
    f->clock.advance(300);
    QTRY_VERIFY(model->isVisible());
    // Replaced only after a first search has filled the panel, so that hiding and emptying are
    // real changes.
    f->site.setReply("GET", "/api/" + kSearch, FakeReply::json(body, status));
    QSignalSpy changed(model.get(), &MentionAutocompleteModel::suggestionsChanged);
    model->setText("@bob");
    f->clock.advance(300);
    QTRY_VERIFY(!changed.isEmpty());
    QVERIFY(!model->isVisible());
    QVERIFY(model->suggestions().isEmpty());
}

QTEST_GUILESS_MAIN(TestMentionAutocompleteModel)
#include "tst_mentionautocompletemodel.moc"
