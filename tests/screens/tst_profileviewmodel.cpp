/*
 * Drives a ProfileViewModel against a fake site and a clock moved by hand, checking what it asks
 * for, what it sends and what it shows. init() builds a new PlayerFixture, installs the sample
 * replies and signs in; a test then sets its own reply if it needs one, takes a model from
 * makeModel() and waits with the QTRY macros for the loading flag or a message to change.
 * Assertions read both the model and the requests the site recorded. The model works with pointers
 * into the fixture, so the fixture has to outlive it.
 */
#include "PickedFiles.h"
#include "PlayerFixture.h"
#include "ProfileViewModel.h"
#include "Quiet.h"
#include "SampleSite.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QtTest>

Q_DECLARE_METATYPE(FakeReply)

namespace {

const QString kProfile = QStringLiteral("/api/vazavar/user-profile.php");

// Builds a profile that loads without error, with inner spliced in before the closing braces.
// inner holds bare JSON members without a leading comma, because the comma is added here:
// "handle":"riff" makes the reply end in "badges":[],"handle":"riff"}}, while an empty inner
// leaves nothing after the badges.
QByteArray profileReply(const QString &inner)
{
    return QByteArray(R"({"profile":{"uid":"uid-7","follower_count":3,"following_count":4,"badges":[]REST}})")
        .replace("REST", inner.isEmpty() ? QByteArray() : "," + inner.toUtf8());
}

} // namespace

class TestProfileViewModel : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Runs once, before the first init(), so the fixture already finds the configuration directory
    // pointing at a temporary one and not at the user's own.
    void initTestCase() { qputenv("XDG_CONFIG_HOME", m_config.path().toUtf8()); }
    void init();
    void cleanup() { m_f.reset(); }
    void loadErrorTexts_data();
    void loadErrorTexts();
    void loadFillsTheFields_data();
    void loadFillsTheFields();
    void nobodySignedInLoadsNothing();
    void saves_data();
    void saves();
    void saveOutcomesAndTheConfirmationTimer();
    void avatarUpload_data();
    void avatarUpload();
    void avatarFilesAreReadWithinLimits_data();
    void avatarFilesAreReadWithinLimits();

private:
    // The model gets raw pointers to the fixture's client, clock and store, so call this after
    // init() has filled m_f and let the model go before cleanup(). Sharing the fixture's clock is
    // what lets a test move the model's timer with advance().
    std::unique_ptr<ProfileViewModel> makeModel()
    {
        return std::make_unique<ProfileViewModel>(ProfileViewModel::Dependencies{
            m_f->client.get(), &m_f->clock, m_f->store.get(), m_f->site.baseUrl()});
    }

    QTemporaryDir m_config;
    QTemporaryDir m_files;
    std::unique_ptr<PlayerFixture> m_f;
};

// QtTest calls this before each test function and before each row of a table, so the recorded
// requests and the clock start afresh and the tests can compare exact request counts.
void TestProfileViewModel::init()
{
    m_f = std::make_unique<PlayerFixture>();
    SampleSite::install(m_f->site, QStringLiteral(VELMORA_SAMPLE_DIR));
    QVERIFY(m_f->signIn());
}

void TestProfileViewModel::loadErrorTexts_data()
{
    QTest::addColumn<FakeReply>("reply");
    QTest::addColumn<QString>("text");
    QTest::newRow("no follower count")
        << FakeReply::json(R"({"profile":{"uid":"u","following_count":1,"badges":[]}})")
        << "Missing: follower_count";
    // The text "3," occurs once in the base reply, after follower_count, so the replacement turns
    // that count into a string and leaves following_count at 4.
    QTest::newRow("text count") << FakeReply::json(profileReply("").replace("3,", "\"3\","))
                                << "Type: Int at profile.follower_count";
    QTest::newRow("null count") << FakeReply::json(profileReply("").replace("3,", "null,"))
                                << "Null Int at profile.follower_count";
    QTest::newRow("bad badge") << FakeReply::json(profileReply("").replace(
                                      "[]",
                                      R"([{"badge_type":"a","label":"A"},{"badge_type":"b","label":2}])"))
                               << "Type: String at profile.badges.Index 1.label";
    QTest::newRow("not JSON") << FakeReply::json("<html>") << "Corrupt at ";
    QTest::newRow("server error") << FakeReply::json("{}", 500) << "Server error (500)";
}

void TestProfileViewModel::loadErrorTexts()
{
    QFETCH(FakeReply, reply);
    QFETCH(QString, text);
    m_f->site.setReply("GET", kProfile, reply);
    auto model = makeModel();
    model->setBio("typed");
    model->appear();
    // The flag is already true when the model is built, so this wait can't end before the load
    // has. A failed load must leave the form alone: the bio typed beforehand survives it, and no
    // profile is reported.
    QTRY_VERIFY(!model->isLoading());
    QCOMPARE(model->errorMessage(), text);
    QCOMPARE(model->bio(), "typed");
    QVERIFY(!model->hasProfile());
}

void TestProfileViewModel::loadFillsTheFields_data()
{
    QTest::addColumn<QString>("inner");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("avatar");
    QTest::newRow("own name and photo") << R"("display_name":"Mara","photo_url":"/a.png","handle":"riff")"
                                        << "Mara"
                                        << "/a.png";
    QTest::newRow("empty name, empty photo") << R"("display_name":"","photo_url":"")"
                                             << "Rock Fan"
                                             << "";
    QTest::newRow("absent") << ""
                            << "Rock Fan"
                            << "";
}

void TestProfileViewModel::loadFillsTheFields()
{
    QFETCH(QString, inner);
    QFETCH(QString, name);
    QFETCH(QString, avatar);
    m_f->site.setReply("GET", kProfile, FakeReply::json(profileReply(inner)));
    auto model = makeModel();
    QVERIFY(model->isLoading());
    // The reply carries no favourite band, and a successful load still clears the typed one. In
    // loadErrorTexts() the failed load keeps what was typed.
    model->setFavoriteBand("typed before");
    model->appear();
    QTRY_VERIFY(!model->isLoading());
    QCOMPARE(model->displayName(), name);
    QCOMPARE(model->favoriteBand(), QString()); // overwritten
    QCOMPARE(model->avatarURL().toString(),
             avatar.isEmpty() ? QString() : m_f->site.baseUrl().toString() + avatar);
    // Comparing the whole map also rules out extra query parameters. The profile is asked for by
    // uid and without an Authorization header, although a member is signed in.
    QCOMPARE(m_f->site.requests("GET", kProfile).last().query, (QMap<QString, QString>{{"uid", "uid-7"}}));
    QVERIFY(!m_f->site.requests("GET", kProfile).last().hasHeader("Authorization"));
}

// With nobody signed in, appear() sends no profile request and the loading flag stays up. A count
// of zero is true from the start, so Quiet::watch() has to come before the checks that nothing
// happened.
void TestProfileViewModel::nobodySignedInLoadsNothing()
{
    QVERIFY(m_f->signOut());
    auto model = makeModel();
    model->appear();
    Quiet::watch();
    QVERIFY(model->isLoading());
    QCOMPARE(m_f->site.requests("GET", kProfile).size(), 0);
}

void TestProfileViewModel::saves_data()
{
    QTest::addColumn<QString>("save");
    QTest::addColumn<QString>("first");  // the field saved, or the favourite band
    QTest::addColumn<QString>("second"); // the favourite genre
    QTest::addColumn<QString>("path");
    QTest::addColumn<QByteArray>("body"); // empty: nothing sent
    QTest::addColumn<QString>("success");
    QTest::newRow("name trimmed") << "name"
                                  << "  Ann\t "
                                  << ""
                                  << "save-display-name.php" << QByteArray(R"({"display_name":"Ann"})")
                                  << "Name saved";
    QTest::newRow("name blanks only") << "name"
                                      << " \t "
                                      << ""
                                      << "" << QByteArray() << "";
    // Trimming a name takes blanks and tabs but leaves line breaks. The backslash-n in the raw
    // string is a JSON escape, which becomes a real line break when saves() parses the expected
    // body.
    QTest::newRow("name line breaks stay")
        << "name"
        << "\nAnn "
        << ""
        << "save-display-name.php" << QByteArray(R"({"display_name":"\nAnn"})") << "Name saved";
    QTest::newRow("handle as typed") << "handle"
                                     << " @riff"
                                     << ""
                                     << "vazavar/save-handle.php" << QByteArray(R"({"handle":"@riff"})")
                                     << "Handle saved";
    QTest::newRow("bio trimmed") << "bio"
                                 << "\n\nhello\n"
                                 << ""
                                 << "vazavar/save-bio.php" << QByteArray(R"({"bio":"hello"})") << "Bio saved";
    // An emptied bio is a real change and is sent, whereas a name of blanks stops before the
    // request.
    QTest::newRow("bio empty") << "bio"
                               << ""
                               << ""
                               << "vazavar/save-bio.php" << QByteArray(R"({"bio":""})") << "Bio saved";
    // An empty field is left out of the body instead of going out as an empty string. With both
    // empty, as in the last row, the body is {} and the save still succeeds.
    QTest::newRow("genre only") << "fields"
                                << ""
                                << "Doom"
                                << "vazavar/save-profile-fields.php"
                                << QByteArray(R"({"favorite_genre":"Doom"})") << "Profile saved";
    QTest::newRow("both untrimmed") << "fields"
                                    << " Iron "
                                    << "Doom"
                                    << "vazavar/save-profile-fields.php"
                                    << QByteArray(R"({"favorite_band":" Iron ","favorite_genre":"Doom"})")
                                    << "Profile saved";
    QTest::newRow("neither") << "fields"
                             << ""
                             << ""
                             << "vazavar/save-profile-fields.php" << QByteArray("{}") << "Profile saved";
}

void TestProfileViewModel::saves()
{
    QFETCH(QString, save);
    QFETCH(QString, first);
    QFETCH(QString, second);
    QFETCH(QString, path);
    QFETCH(QByteArray, body);
    QFETCH(QString, success);
    auto model = makeModel();
    if (save == u"name") {
        model->setDisplayName(first);
        model->saveDisplayName();
    } else if (save == u"handle") {
        model->setHandle(first);
        model->saveHandle();
    } else if (save == u"bio") {
        model->setBio(first);
        model->saveBio();
    } else {
        model->setFavoriteBand(first);
        model->setFavoriteGenre(second);
        model->saveProfileFields();
    }
    // The "neither" row expects the two bytes {}, which is not an empty array, so it takes the
    // sending path below.
    if (body.isEmpty()) {
        Quiet::watch();
        for (const RecordedRequest &r : m_f->site.requests())
            QVERIFY(r.method != "POST");
        QVERIFY(!model->successMessage());
        return;
    }
    QTRY_COMPARE(model->successMessage().value_or(QString()), success);
    const auto sent = m_f->site.requests("POST", "/api/" + path);
    QCOMPARE(sent.size(), 1);
    QCOMPARE(QJsonDocument::fromJson(sent.first().body), QJsonDocument::fromJson(body));
    QVERIFY(sent.first().hasHeader("Authorization"));
    if (save != u"fields")
        QCOMPARE(save == u"name"     ? model->displayName()
                 : save == u"handle" ? model->handle()
                                     : model->bio(),
                 first); // the field keeps what was typed
}

void TestProfileViewModel::saveOutcomesAndTheConfirmationTimer()
{
    auto model = makeModel();
    m_f->site.queueReply("POST", "/api/vazavar/save-bio.php", FakeReply::json("{}", 401));
    model->saveBio();
    QTRY_COMPARE(model->errorMessage().value_or(QString()), "Sign in required");
    m_f->site.queueReply("POST", "/api/vazavar/save-bio.php",
                         FakeReply::json(R"({"ok":false,"error":"Too long"})"));
    model->setBio("kept");
    model->saveBio();
    QVERIFY(!model->errorMessage()); // cleared when it sends
    QTRY_COMPARE(model->errorMessage().value_or(QString()), "Too long");
    QCOMPARE(model->bio(), "kept");

    model->setDisplayName("Ann");
    model->saveDisplayName();
    QTRY_COMPARE(model->successMessage().value_or(QString()), "Name saved");
    // On the fake clock "Name saved" appears at 0 and "Handle saved" at 1000, and the step to 2000
    // ends the first message's time. That timer clears whatever message is up, so the second one
    // goes after 1000 ms.
    m_f->clock.advance(1000);
    model->setHandle("riff");
    model->saveHandle();
    QTRY_COMPARE(model->successMessage().value_or(QString()), "Handle saved");
    m_f->clock.advance(1000); // the first confirmation's 2 s
    QVERIFY(!model->successMessage());
}

void TestProfileViewModel::avatarUpload_data()
{
    QTest::addColumn<QString>("chosen");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("mediaType");
    // The extension is lower-cased and kept while the rest of the name becomes "avatar", and the
    // media type follows from it. Without an extension the dot remains and the type is image/jpeg.
    QTest::newRow("PNG") << "Me.PNG"
                         << "avatar.png"
                         << "image/png";
    QTest::newRow("heic") << "me.heic"
                          << "avatar.heic"
                          << "image/heic";
    QTest::newRow("no extension") << "me"
                                  << "avatar."
                                  << "image/jpeg";
}

void TestProfileViewModel::avatarUpload()
{
    QFETCH(QString, chosen);
    QFETCH(QString, name);
    QFETCH(QString, mediaType);
    auto model = makeModel();
    // The first load is finished before the upload starts, so the count of 2 further down means
    // this load plus one reload.
    model->appear();
    QTRY_VERIFY(!model->isLoading());
    QFile file(m_files.filePath(chosen));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("pixels");
    file.close();
    model->setBio("unsaved");
    model->uploadAvatar(QUrl::fromLocalFile(file.fileName()));
    QTRY_COMPARE(model->successMessage().value_or(QString()), "Avatar updated");
    QTRY_VERIFY(!model->isLoading());
    QCOMPARE(m_f->site.requests("GET", kProfile).size(), 2); // reloaded
    QVERIFY(model->bio() != "unsaved");
    const RecordedRequest sent = m_f->site.requests("POST", "/api/upload-avatar.php").first();
    QVERIFY(sent.body.contains("Content-Disposition: form-data; name=\"avatar\"; filename=\"" +
                               name.toUtf8() + "\"\r\nContent-Type: " + mediaType.toUtf8() +
                               "\r\n\r\npixels\r\n"));

    // An unreadable file: its read error, nothing sent.
    model->uploadAvatar(QUrl::fromLocalFile(m_files.filePath("gone.png")));
    QTRY_COMPARE(model->errorMessage().value_or(QString()), "No such file or directory");
    QCOMPARE(m_f->site.requests("POST", "/api/upload-avatar.php").size(), 1);
}

void TestProfileViewModel::avatarFilesAreReadWithinLimits_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("error");
    // Reading a pipe can block and /dev/zero has no end, so both have to be refused by file type
    // and not after reading.
    QTest::newRow("pipe") << int(PickedFiles::Pipe) << "“me.png” is not an ordinary file.";
    QTest::newRow("link to /dev/zero") << int(PickedFiles::LinkToZero) << "“me.png” is not an ordinary file.";
    QTest::newRow("over the cap") << int(PickedFiles::OverTheCap)
                                  << "“me.png” is too large: the site takes photos smaller than 15 MB.";
}

void TestProfileViewModel::avatarFilesAreReadWithinLimits()
{
    QFETCH(int, kind);
    QFETCH(QString, error);
    PickedFiles files;
    auto model = makeModel();
    model->uploadAvatar(QUrl::fromLocalFile(files.make(PickedFiles::Kind(kind), QStringLiteral("me.png"))));
    QTRY_COMPARE(model->errorMessage().value_or(QString()), error);
    QVERIFY(!model->successMessage());
    QCOMPARE(m_f->site.requests("POST", "/api/upload-avatar.php").size(), 0);
}

QTEST_MAIN(TestProfileViewModel)
#include "tst_profileviewmodel.moc"
