/*
 * Exercises claiming a forum handle: the local rule for a valid text, the availability question
 * sent after a pause in typing, and the save. The pause runs on the fixture's clock, which the
 * tests advance by hand, so its length is checked to the millisecond, while the site's answers
 * come through the event loop and are waited for. Holding an answer at the site lets a test act
 * between a request and its reply. A claim needs a text the site has called available, so the save
 * tests start from availableModel().
 */
#include "ForumFixture.h"
#include "HandleClaimViewModel.h"
#include "Quiet.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QPointer>
#include <QSignalSpy>
#include <QtTest>

// Lets save_data() use FakeReply as a column type. The macro has to stand outside any namespace.
Q_DECLARE_METATYPE(FakeReply)

namespace {
// Paths below /api/: setting a reply on the site needs that prefix, while the fixture's requests()
// takes the path without it.
const QString kCheck = QStringLiteral("vazavar/check-handle.php");
const QString kSave = QStringLiteral("vazavar/save-handle.php");
} // namespace

class TestHandleClaimViewModel : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();
    void handleRule_data();
    void handleRule();
    void checkWaitsForAPause();
    void onlyTheCurrentTextsAnswerApplies();
    void failedCheckShowsNothing_data();
    void failedCheckShowsNothing();
    void save_data();
    void save();
    void saveAfterCancelStillReportsTheHandle();

private:
    // A model whose current text the site has answered as available.
    std::unique_ptr<HandleClaimViewModel> availableModel(const QString &handle);

    // Rebuilt for each test and data row. The models hold on to its client and clock, so they must
    // be gone before cleanup() drops it.
    std::unique_ptr<ForumFixture> f;
};

void TestHandleClaimViewModel::init()
{
    f = std::make_unique<ForumFixture>();
    // The answer depends on the handle in the query, so a check sent for the wrong text can show
    // up as a wrong status.
    f->site.setHandler("GET", "/api/" + kCheck, [](const RecordedRequest &r) {
        return FakeReply::json(r.query.value("handle").startsWith("taken") ? R"({"available":false})"
                                                                           : R"({"available":true})");
    });
    f->site.setReply("POST", "/api/" + kSave, FakeReply::json(R"({"ok":true})"));
    // Both the check and the save are expected to carry an Authorization header, which needs a
    // signed-in user.
    QVERIFY(f->signIn());
}

void TestHandleClaimViewModel::cleanup()
{
    f.reset();
}

std::unique_ptr<HandleClaimViewModel> TestHandleClaimViewModel::availableModel(const QString &handle)
{
    auto model = std::make_unique<HandleClaimViewModel>(f->client.get(), &f->clock);
    model->setHandle(handle);
    f->clock.advance(500);
    // QTRY_COMPARE leaves by a bare return when it fails, which a function returning a value does
    // not allow, hence the lambda. After a failure the model is still returned, with the failure
    // already recorded.
    [&] { QTRY_COMPARE(model->status(), HandleClaimViewModel::Available); }();
    return model;
}

void TestHandleClaimViewModel::handleRule_data()
{
    QTest::addColumn<QString>("handle");
    QTest::addColumn<bool>("valid");
    QTest::newRow("four letters") << "riff" << true;
    QTest::newRow("three") << "rif" << false;
    QTest::newRow("twenty") << QString(20, u'a') << true;
    QTest::newRow("twenty-one") << QString(21, u'a') << false;
    QTest::newRow("underscore and digits") << "_r1_" << true;
    QTest::newRow("four digits") << "1984" << true;
    QTest::newRow("accented") << "Motörhead" << true;
    // Length counts an accent together with its letter: this is four code units but three
    // characters, one too few. The next row has six units and four characters, which is enough.
    QTest::newRow("letter and combining accent is one") << "a\u0301bc" << false;
    QTest::newRow("combining accents, four characters") << "a\u0301b\u0301cd" << true;
    QTest::newRow("Cyrillic") << "Ария" << true;
    QTest::newRow("Arabic-Indic digits") << "\u0663\u0664\u0665\u0666" << true;
    QTest::newRow("fractions") << "½½½½" << true;
    QTest::newRow("Roman numerals") << "ⅫⅫⅫⅫ" << true;
    // Unicode files these under symbols, yet gives them the Alphabetic property, so a test of the
    // letter categories alone would refuse them.
    QTest::newRow("circled letters are alphabetic") << "ⒶⒷⒸⒹ" << true;
    // From here to the emoji each text is between four and twenty characters long, so it is
    // refused for a character in it and not for its length.
    QTest::newRow("blank inside") << "riff raff" << false;
    QTest::newRow("blank around, not trimmed") << " riff" << false;
    QTest::newRow("tab") << "riff\t" << false;
    QTest::newRow("hyphen") << "riff-raff" << false;
    QTest::newRow("dot") << "riff.raff" << false;
    QTest::newRow("emoji") << "riff🤘" << false;
    QTest::newRow("empty") << "" << false;
}

void TestHandleClaimViewModel::handleRule()
{
    QFETCH(QString, handle);
    QFETCH(bool, valid);
    QCOMPARE(HandleClaimViewModel::isValidHandle(handle), valid);
}

void TestHandleClaimViewModel::checkWaitsForAPause()
{
    HandleClaimViewModel model(f->client.get(), &f->clock);
    QCOMPARE(model.status(), HandleClaimViewModel::NoStatus);
    QVERIFY(!model.canClaim());

    // Too short: the rule text at once, and nothing asked.
    model.setHandle("rif");
    QCOMPARE(model.status(), HandleClaimViewModel::Invalid);
    QCOMPARE(model.statusText(), "4-20 characters, letters/numbers/underscore");
    // A check wrongly scheduled for "rif" would be sent during this second and spoil the request
    // counts below.
    f->clock.advance(1000);

    // A burst of typing asks once, for the final text, half a second after the last key.
    for (const char *text : {"riff", "riffw", "riffwa", "riffwar", "Riffwar"}) {
        // Five texts at 100 ms each add up to 500 ms since the first one, so a pause that did not
        // start again with each change would already have ended.
        model.setHandle(text);
        f->clock.advance(100);
    }
    QCOMPARE(model.status(), HandleClaimViewModel::NoStatus);
    // With the last 100 ms of the loop this makes 499 ms since the final text; the single
    // millisecond below completes the pause.
    f->clock.advance(399);
    Quiet::watch();
    QCOMPARE(f->requests("GET", kCheck).size(), 0);
    f->clock.advance(1);
    QCOMPARE(model.status(), HandleClaimViewModel::Checking);
    QCOMPARE(model.statusText(), "Checking...");
    QVERIFY(!model.canClaim());
    QTRY_COMPARE(model.status(), HandleClaimViewModel::Available);
    QCOMPARE(model.statusText(), "Available!");
    QVERIFY(model.canClaim());
    const auto checks = f->requests("GET", kCheck);
    QCOMPARE(checks.size(), 1);
    // The handle is sent with its case kept: "Riffwar", not the "riffwar" typed just before.
    QCOMPARE(checks.first().query, (QMap<QString, QString>{{"handle", "Riffwar"}}));
    QVERIFY(checks.first().hasHeader("Authorization"));

    model.setHandle("taken_one");
    // The answer for "Riffwar" stops counting as soon as the text changes, before the new check is
    // sent.
    QVERIFY(!model.canClaim());
    f->clock.advance(500);
    QTRY_COMPARE(model.status(), HandleClaimViewModel::Taken);
    QCOMPARE(model.statusText(), "Already taken");
    QVERIFY(!model.canClaim());

    // Clearing the field hides the status line.
    model.setHandle("");
    // isValidHandle() refuses an empty text, yet the model shows no status for it instead of
    // Invalid.
    QCOMPARE(model.status(), HandleClaimViewModel::NoStatus);
    QVERIFY(!model.canClaim());
}

void TestHandleClaimViewModel::onlyTheCurrentTextsAnswerApplies()
{
    HandleClaimViewModel model(f->client.get(), &f->clock);
    // Queued, so it answers the check for "alpha" alone; "alphabet" gets the handler from init().
    f->site.queueReply("GET", "/api/" + kCheck, FakeReply::json(R"({"available":true})").held());
    model.setHandle("alpha");
    f->clock.advance(500);
    QTRY_COMPARE(f->site.heldCount(), 1);
    QVERIFY(model.isChecking());

    // Typed on while the site thinks: the old answer is not this text's answer.
    model.setHandle("alphabet");
    QVERIFY(!model.isChecking());
    f->site.releaseHeld();
    QTRY_COMPARE(f->site.heldCount(), 0);
    Quiet::watch();
    // The late answer said "available", so applying it would have shown Available for a text
    // nobody had asked about yet.
    QCOMPARE(model.status(), HandleClaimViewModel::NoStatus);
    QVERIFY(!model.isAvailable());
    QVERIFY(!model.canClaim());

    f->clock.advance(500);
    QTRY_COMPARE(model.status(), HandleClaimViewModel::Available);
    QCOMPARE(f->requests("GET", kCheck).last().query.value("handle"), "alphabet");
}

void TestHandleClaimViewModel::failedCheckShowsNothing_data()
{
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<int>("status");
    // The body alone would mean available; the error status has to outweigh it.
    QTest::newRow("server error") << QByteArray(R"({"available":true})") << 500;
    QTest::newRow("no answer in the reply") << QByteArray(R"({"ok":true})") << 200;
}

void TestHandleClaimViewModel::failedCheckShowsNothing()
{
    QFETCH(QByteArray, body);
    QFETCH(int, status);
    f->site.setReply("GET", "/api/" + kCheck, FakeReply::json(body, status));
    HandleClaimViewModel model(f->client.get(), &f->clock);
    model.setHandle("riffs");
    f->clock.advance(500);
    // The check starts inside advance(), so this wait cannot pass before there is a check to end.
    QTRY_VERIFY(!model.isChecking());
    QCOMPARE(model.status(), HandleClaimViewModel::NoStatus);
    QVERIFY(!model.canClaim());
}

void TestHandleClaimViewModel::save_data()
{
    QTest::addColumn<FakeReply>("reply");
    QTest::addColumn<QString>("error"); // empty: saved
    QTest::newRow("saved") << FakeReply::json(R"({"ok":true})") << "";
    QTest::newRow("server error") << FakeReply::json(R"({"ok":false})", 500) << "Server error (500)";
    QTest::newRow("refused with a reason")
        << FakeReply::json(R"({"ok":false,"error":"Handle already taken"})") << "Handle already taken";
}

void TestHandleClaimViewModel::save()
{
    QFETCH(FakeReply, reply);
    QFETCH(QString, error);
    auto model = availableModel("Riff_1");
    QSignalSpy claimed(model.get(), &HandleClaimViewModel::claimed);
    QSignalSpy dismissed(model.get(), &HandleClaimViewModel::dismissRequested);
    // Held, so that the saving state can be looked at before any answer arrives.
    f->site.setReply("POST", "/api/" + kSave, reply.held());
    model->claim();
    QVERIFY(model->isSaving());
    QVERIFY(!model->canClaim());
    QTRY_COMPARE(f->site.heldCount(), 1);
    f->site.releaseHeld();
    QTRY_VERIFY(!model->isSaving());

    const auto saves = f->requests("POST", kSave);
    QCOMPARE(saves.size(), 1);
    QCOMPARE(QJsonDocument::fromJson(saves.first().body).object(), (QJsonObject{{"handle", "Riff_1"}}));
    QVERIFY(saves.first().hasHeader("Authorization"));
    // A missing error reads as an empty string, which matches the "saved" row.
    QCOMPARE(model->errorMessage().value_or(QString()), error);
    QCOMPARE(claimed.size(), error.isEmpty() ? 1 : 0);
    QCOMPARE(dismissed.size(), error.isEmpty() ? 1 : 0);
    if (!error.isEmpty()) {
        // The text stays, the button is back, and the next save clears the error first.
        QCOMPARE(model->handle(), "Riff_1");
        QVERIFY(model->canClaim());
        f->site.setReply("POST", "/api/" + kSave, FakeReply::json(R"({"ok":true})").held());
        model->claim();
        // Checked while the second answer is still held, so it is claim() that clears the error
        // and not the success.
        QVERIFY(!model->errorMessage());
        QTRY_COMPARE(f->site.heldCount(), 1);
        f->site.releaseHeld();
        // One signal in total: the failed attempt sent none.
        QTRY_COMPARE(claimed.size(), 1);
    }
    QCOMPARE(claimed.first().first().toString(), "Riff_1");
}

void TestHandleClaimViewModel::saveAfterCancelStillReportsTheHandle()
{
    auto owned = availableModel("riffs");
    // After retire() the model deletes itself, so the unique_ptr must give it up or it would be
    // deleted twice.
    QPointer<HandleClaimViewModel> model = owned.release();
    QSignalSpy claimed(model.data(), &HandleClaimViewModel::claimed);
    f->site.setReply("POST", "/api/" + kSave, FakeReply::json(R"({"ok":true})").held());
    model->claim();
    QTRY_COMPARE(f->site.heldCount(), 1);
    model->retire(); // "Cancel"
    Quiet::watch();
    QVERIFY(model);
    f->site.releaseHeld();
    QTRY_COMPARE(claimed.size(), 1);
    // The model outlives the cancel just long enough to report the saved handle, then goes.
    QTRY_VERIFY(!model);
}

QTEST_GUILESS_MAIN(TestHandleClaimViewModel)
#include "tst_handleclaimviewmodel.moc"
