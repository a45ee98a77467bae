/*
 * Runs the form for creating or editing a forum topic against a fake site, checking what input it
 * accepts, what it posts and what it reports back. A model built without a topic uploads a
 * multipart form; one built from an existing topic posts a small JSON object instead. A successful
 * save signals the result and asks for dismissal, while a failed one keeps the input and sets an
 * error. Photos are read in the background, so tests that need them loaded wait for the photo
 * count first. The fixture is new for each test and lends its client and clock to the model, which
 * therefore has to go before it.
 */
#include "CreateTopicViewModel.h"
#include "ForumFixture.h"
#include "JsonReader.h"
#include "Quiet.h"
#include "SampleSite.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPointer>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

// The "reply" column stores FakeReply values in a QVariant, which needs the type declared as a
// metatype.
Q_DECLARE_METATYPE(FakeReply)

namespace {
// Paths relative to the API root: requests() takes them as they are, while setReply() needs
// "/api/" in front.
const QString kCreate = QStringLiteral("vazavar/create-topic.php");
const QString kEdit = QStringLiteral("vazavar/edit-topic.php");

VazaVarTopicDetail existingTopic(const QJsonValue &category)
{
    QJsonObject json{{"id", 77},
                     {"uid", "uid-7"},
                     {"title", "Old title"},
                     {"body", "Old body that mentions @riff"},
                     {"created_at", "2026-05-01T10:00:00Z"}};
    // Undefined leaves the key out altogether, which differs from sending null. The "none" row
    // gets its topic without a category this way.
    if (!category.isUndefined())
        json.insert("category", category);
    return decodeJson<VazaVarTopicDetail>(QJsonDocument(json).toJson());
}
} // namespace

class TestCreateTopicViewModel : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();
    void validity_data();
    void validity();
    void newTopicUpload();
    void newTopicWithoutPhotos();
    void failedSaveKeepsEverything_data();
    void failedSaveKeepsEverything();
    void editSendsTitleAndBodyOnly_data();
    void editSendsTitleAndBodyOnly();
    void createdAfterCancelIsStillReported();
    void noPostWhileAPhotoIsRead();

private:
    // The model is handed raw pointers into the fixture, so it must not outlive f.
    std::unique_ptr<CreateTopicViewModel> makeModel(std::optional<VazaVarTopicDetail> topic = std::nullopt)
    {
        return std::make_unique<CreateTopicViewModel>(f->client.get(), &f->clock, f->site.baseUrl(),
                                                      std::move(topic));
    }
    QUrl photoFile(const QString &name, const QByteArray &bytes);
    void fillValid(CreateTopicViewModel &model);

    std::unique_ptr<ForumFixture> f;
    // Holds the photo files. Replacing it in init() removes the previous directory along with its
    // contents.
    std::unique_ptr<QTemporaryDir> m_dir;
};

void TestCreateTopicViewModel::init()
{
    f = std::make_unique<ForumFixture>();
    SampleSite::install(f->site, QStringLiteral(VELMORA_SAMPLE_DIR));
    m_dir = std::make_unique<QTemporaryDir>();
    // When a check fails in init(), Qt Test skips the test function, so none of them runs signed
    // out.
    QVERIFY(f->signIn());
}

void TestCreateTopicViewModel::cleanup()
{
    // Runs after the test function has returned, when a model held in a local unique_ptr there is
    // already destroyed.
    f.reset();
}

QUrl TestCreateTopicViewModel::photoFile(const QString &name, const QByteArray &bytes)
{
    QFile file(m_dir->filePath(name));
    // QVERIFY returns without a value on failure, so it cannot be used in a function that returns
    // a URL. The file closes on return, which flushes the bytes before a model reads them.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        qFatal("cannot write %s", qPrintable(name));
    return QUrl::fromLocalFile(file.fileName());
}

void TestCreateTopicViewModel::fillValid(CreateTopicViewModel &model)
{
    model.setTitle("Heaviest riff");
    model.setTopicBody("Which one do you mean?");
}

void TestCreateTopicViewModel::validity_data()
{
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("body");
    QTest::addColumn<bool>("valid");
    // Exactly ten characters, the least a body may have, so the title alone decides the rows that
    // use it. A title needs five, counted after trimming.
    const QString body = "0123456789";
    // Eight characters as typed but four once trimmed, so a check on the raw length would wrongly
    // let it pass.
    QTest::newRow("four characters in blanks") << " \tabcd\t " << body << false;
    QTest::newRow("five characters in blanks") << " \tabcde\t " << body << true;
    QTest::newRow("blanks only") << "       \t" << body << false;
    // Titles lose blanks and tabs at the ends but keep line breaks, so the break counts here as
    // the fifth character.
    QTest::newRow("a line break is not trimmed from a title") << "abcd\n" << body << true;
    // Each "e" with its combining accent is two UTF-16 units but one character. Four of them make
    // eight units and are still too short, so QString::size() would be the wrong measure.
    QTest::newRow("five accented characters") << QString("e\u0301").repeated(5) << body << true;
    QTest::newRow("four accented characters") << QString("e\u0301").repeated(4) << body << false;
    // Unlike titles, bodies are trimmed of line breaks too, U+2028 included: the digits 1 to 9
    // leave nine characters, 0 to 9 leave ten.
    QTest::newRow("nine characters and line breaks") << "Title"
                                                     << "\n 123456789\r\n\n"
                                                     << false;
    QTest::newRow("ten characters and line breaks") << "Title"
                                                    << "\n 0123456789\r\n\u2028" << true;
}

void TestCreateTopicViewModel::validity()
{
    QFETCH(QString, title);
    QFETCH(QString, body);
    QFETCH(bool, valid);
    auto model = makeModel();
    QVERIFY(!model->isValid());
    model->setTitle(title);
    model->setTopicBody(body);
    QCOMPARE(model->isValid(), valid);
    // With no photo being read and no save under way, canSubmit() depends on validity alone.
    QCOMPARE(model->canSubmit(), valid);
}

void TestCreateTopicViewModel::newTopicUpload()
{
    auto model = makeModel();
    QCOMPARE(model->category(), "general");
    QCOMPARE(model->categoryLabels().size(), 7);
    QCOMPARE(model->categoryLabels().at(1), "Episode Discussion");
    model->setTitle("  Riff of the year\t");
    model->setTopicBody("\n  Best riff ever, no doubt @bobby  \n\n");
    // Index 2 has to reach the site as the key "hot_take", not as a label or a number.
    model->setCategoryIndex(2);
    // Upper-case extensions must be recognised: "live.JPG" goes out as "photo0.jpg" with
    // image/jpeg. The bytes are plain text, so the type can only come from the name.
    model->photos()->addFiles({photoFile("live.JPG", "jpeg bytes"), photoFile("crowd.HEIC", "heic bytes"),
                               photoFile("stage.png", "png bytes")});
    QTRY_COMPARE(model->photos()->count(), 3);
    QSignalSpy created(model.get(), &CreateTopicViewModel::created);
    QSignalSpy dismissed(model.get(), &CreateTopicViewModel::dismissRequested);
    model->submit();
    // Checked before any event is processed: submit() must turn busy before it returns, so that a
    // second press cannot post the topic twice.
    QVERIFY(model->isSubmitting());
    QVERIFY(!model->canSubmit());
    QTRY_COMPARE(dismissed.size(), 1);
    QCOMPARE(created.size(), 1);
    QVERIFY(!model->errorMessage());

    const auto uploads = f->requests("POST", kCreate);
    QCOMPARE(uploads.size(), 1);
    const RecordedRequest &r = uploads.first();
    QVERIFY(r.hasHeader("Authorization"));
    QVERIFY(r.header("Content-Type").startsWith("multipart/form-data; boundary="));
    const QByteArray expected[] = {
        "name=\"title\"\r\n\r\nRiff of the year\r\n",
        "name=\"body\"\r\n\r\nBest riff ever, no doubt @bobby\r\n",
        "name=\"category\"\r\n\r\nhot_take\r\n",
        "name=\"photos[0]\"; filename=\"photo0.jpg\"\r\nContent-Type: image/jpeg\r\n\r\njpeg bytes\r\n",
        "name=\"photos[1]\"; filename=\"photo1.heic\"\r\nContent-Type: image/heic\r\n\r\nheic bytes\r\n",
        "name=\"photos[2]\"; filename=\"photo2.png\"\r\nContent-Type: image/png\r\n\r\npng bytes\r\n",
    };
    qsizetype at = 0;
    for (const QByteArray &part : expected) {
        // Searching on from the previous hit checks the order of the parts as well as their
        // presence. A missing part gives -1, which also fails the comparison, and the first hit
        // lies beyond 0 because a multipart body opens with its boundary.
        const qsizetype found = r.body.indexOf(part, at);
        QVERIFY2(found > at, part.constData());
        at = found;
    }

    // The topic the site made of it.
    const auto topic = created.first().first().value<VazaVarTopic>();
    QCOMPARE(topic.title, "Riff of the year");
    QCOMPARE(topic.category.value_or(QString()), "hot_take");
    QCOMPARE(topic.photoCount.value_or(0), 3);
}

void TestCreateTopicViewModel::newTopicWithoutPhotos()
{
    auto model = makeModel();
    fillValid(*model);
    model->photos()->addFiles({photoFile("noext", "x"), photoFile("b.jpeg", "y")});
    QTRY_COMPARE(model->photos()->count(), 2);
    // A file without an extension still goes as a JPEG, its name ending in a full stop.
    const MultipartFormData withPhotos = model->newTopicForm();
    // Title, body and category are parts 0 to 2, so photo n is part 3 + n.
    QCOMPARE(withPhotos.parts().at(3).filename, "photo0.");
    QCOMPARE(withPhotos.parts().at(3).mimeType, "image/jpeg");
    QCOMPARE(withPhotos.parts().at(4).mimeType, "image/jpeg");

    model->photos()->removePhoto(0);
    // The first removal moves the second photo down to index 0, so the same call again empties the
    // list.
    model->photos()->removePhoto(0);
    const MultipartFormData form = model->newTopicForm();
    QCOMPARE(form.parts().size(), 3);
    // Plain fields must carry neither a file name nor a type, as a file name would mark them as
    // uploads.
    for (const MultipartFormData::Part &part : form.parts()) {
        QVERIFY(!part.filename);
        QVERIFY(!part.mimeType);
    }
    QCOMPARE(form.parts().at(2).name, "category");
    QCOMPARE(form.parts().at(2).data, "general");
}

void TestCreateTopicViewModel::failedSaveKeepsEverything_data()
{
    QTest::addColumn<FakeReply>("reply");
    QTest::addColumn<QString>("error"); // empty: any text
    // The reply gives no reason, so the message is made from the HTTP status.
    QTest::newRow("server error") << FakeReply::json(R"({"ok":false})", 500) << "Server error (500)";
    QTest::newRow("refused") << FakeReply::json(R"({"ok":false,"error":"Slow down"})") << "Slow down";
    // "ok" alone is not a success: without a topic there is nothing for created() to carry.
    QTest::newRow("no topic in the reply") << FakeReply::json(R"({"ok":true})") << "";
}

void TestCreateTopicViewModel::failedSaveKeepsEverything()
{
    QFETCH(FakeReply, reply);
    QFETCH(QString, error);
    f->site.setReply("POST", "/api/" + kCreate, reply);
    auto model = makeModel();
    fillValid(*model);
    model->setCategory("question");
    model->photos()->addFiles({photoFile("a.png", "png")});
    QTRY_COMPARE(model->photos()->count(), 1);
    QSignalSpy created(model.get(), &CreateTopicViewModel::created);
    QSignalSpy dismissed(model.get(), &CreateTopicViewModel::dismissRequested);
    model->submit();
    QTRY_VERIFY(!model->isSubmitting());
    QVERIFY(model->errorMessage().has_value());
    if (!error.isEmpty())
        QCOMPARE(*model->errorMessage(), error);
    else
        QVERIFY(!model->errorMessage()->isEmpty());
    QCOMPARE(created.size(), 0);
    QCOMPARE(dismissed.size(), 0);
    QCOMPARE(model->title(), "Heaviest riff");
    QCOMPARE(model->topicBody(), "Which one do you mean?");
    QCOMPARE(model->category(), "question");
    QCOMPARE(model->photos()->count(), 1);
    // The user must be able to try again at once, without typing or choosing anything anew.
    QVERIFY(model->canSubmit());

    // Sent again, the error goes first.
    f->site.setReply("POST", "/api/" + kCreate, FakeReply::json(R"({"ok":false})", 500).held());
    model->submit();
    QVERIFY(!model->errorMessage());
    QTRY_COMPARE(f->site.heldCount(), 1);
    f->site.releaseHeld();
    // Lets the second save finish before the model and the fixture are destroyed.
    QTRY_VERIFY(!model->isSubmitting());
}

void TestCreateTopicViewModel::editSendsTitleAndBodyOnly_data()
{
    QTest::addColumn<QJsonValue>("category");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<int>("index");
    QTest::newRow("none") << QJsonValue(QJsonValue::Undefined) << "general" << 0;
    QTest::newRow("known") << QJsonValue("gear_talk") << "gear_talk" << 4;
    // A category outside the known list keeps its key and has index -1, so opening such a topic
    // does not quietly turn it into "general".
    QTest::newRow("unknown, kept") << QJsonValue("tour_diary") << "tour_diary" << -1;
}

void TestCreateTopicViewModel::editSendsTitleAndBodyOnly()
{
    QFETCH(QJsonValue, category);
    QFETCH(QString, shown);
    QFETCH(int, index);
    auto model = makeModel(existingTopic(category));
    QVERIFY(model->isEditMode());
    QCOMPARE(model->title(), "Old title");
    QCOMPARE(model->topicBody(), "Old body that mentions @riff");
    QCOMPARE(model->category(), shown);
    QCOMPARE(model->categoryIndex(), index);
    // The old body ends in "@riff", which could pass for a mention being typed. Moving the clock
    // on lets a delayed search fall due before the count.
    f->clock.advance(1000);
    Quiet::watch();
    QCOMPARE(f->requests("GET", "vazavar/mention-search.php").size(), 0); // opening searches nothing

    model->setTitle(" New title ");
    model->setTopicBody("New body, longer now\n");
    // The category and a photo are changed so that the exact JSON comparison below proves neither
    // is sent with an edit.
    model->setCategoryIndex(6);
    model->photos()->addFiles({photoFile("a.png", "png")});
    QTRY_COMPARE(model->photos()->count(), 1);
    // One list shared by both signals records their order, which two separate spies would not
    // show.
    QStringList order;
    connect(model.get(), &CreateTopicViewModel::edited, this, [&] { order.append("edited"); });
    connect(model.get(), &CreateTopicViewModel::dismissRequested, this, [&] { order.append("dismissed"); });
    model->submit();
    QTRY_VERIFY(!model->isSubmitting());
    QCOMPARE(order, (QStringList{"edited", "dismissed"}));
    const auto edits = f->requests("POST", kEdit);
    QCOMPARE(edits.size(), 1);
    QVERIFY(edits.first().hasHeader("Authorization"));
    QCOMPARE(QJsonDocument::fromJson(edits.first().body).object(),
             (QJsonObject{{"topic_id", 77}, {"title", "New title"}, {"body", "New body, longer now"}}));
    QCOMPARE(f->requests("POST", kCreate).size(), 0);

    // Refused: the sheet stays with the reason.
    f->site.setReply("POST", "/api/" + kEdit, FakeReply::json(R"({"ok":false,"error":"Not your topic"})"));
    model->submit();
    QTRY_VERIFY(!model->isSubmitting());
    QCOMPARE(model->errorMessage(), "Not your topic");
    // Still the two entries of the first save: a refusal emits neither signal.
    QCOMPARE(order.size(), 2);
}

void TestCreateTopicViewModel::createdAfterCancelIsStillReported()
{
    // Ownership is given up because a retired model deletes itself, and a unique_ptr would delete
    // it a second time. The QPointer turns null on deletion, which the last check waits for.
    QPointer<CreateTopicViewModel> model = makeModel().release();
    fillValid(*model);
    QSignalSpy created(model.data(), &CreateTopicViewModel::created);
    f->site.setReply("POST", "/api/" + kCreate,
                     FakeReply::json(R"({"ok":true,"topic":{"id":5,"uid":"u","title":"Heaviest riff",
                                     "created_at":"2026-06-01T12:00:00Z"}})")
                         .held());
    model->submit();
    // The request must have reached the site before the cancel, so that the cancel falls in the
    // middle of a save.
    QTRY_COMPARE(f->site.heldCount(), 1);
    model->retire(); // "Cancel"
    Quiet::watch();
    // The model has to outlive the cancel until the reply arrives, since it is the one that emits
    // created(). Only then may it go.
    QVERIFY(model);
    f->site.releaseHeld();
    QTRY_COMPARE(created.size(), 1);
    QTRY_VERIFY(!model);
}

void TestCreateTopicViewModel::noPostWhileAPhotoIsRead()
{
    auto model = makeModel();
    fillValid(*model);
    QVERIFY(model->canSubmit());
    model->photos()->addFiles({photoFile("a.png", "png")});
    // addFiles() returns before the photo is read, and no events run in between, so submitting
    // must be blocked from the call itself.
    QVERIFY(!model->canSubmit());
    // submit() has to refuse by itself, and not put the save off until the photo is ready: no post
    // may have been made once canSubmit() is true again.
    model->submit();
    QTRY_VERIFY(model->canSubmit());
    QCOMPARE(f->requests("POST", kCreate).size(), 0);
}

// Provides an application object without a GUI; the QTRY checks need its event loop for network
// replies and photo reading.
QTEST_GUILESS_MAIN(TestCreateTopicViewModel)
#include "tst_createtopicviewmodel.moc"
