/*
 * Draws the Vaza Var screen from its QML in a real window and works it with mouse and key events,
 * with a VazaVarViewModel on a sample site behind it. show() builds model, engine, view and window
 * in that order, and cleanup() takes them down from the view inwards. Controls are found by
 * objectName through item(), visibleItems() and sheet(). Waits for typing pauses run on the
 * fixture's clock, so a test has to advance it by hand before it can expect an answer to typed
 * text.
 */
#include "CreateTopicViewModel.h"
#include "ForumFixture.h"
#include "PictureNetworkAccess.h"
#include "SampleSite.h"
#include "VazaVarViewModel.h"
#include "ViewWalk.h"

#include <QFile>
#include <QImage>
#include <QJsonDocument>
#include <QJsonObject>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQmlExtensionPlugin>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QtTest>
#include <private/qguiapplication_p.h>
#include <qpa/qplatformaccessibility.h>
#include <qpa/qplatformintegration.h>

// A statically linked QML plugin is registered only when it is imported by name; without these two
// the engine could not find the modules.
Q_IMPORT_QML_PLUGIN(VelmoraPlugin)
Q_IMPORT_QML_PLUGIN(VelmoraScreensPlugin)

namespace {

using ViewWalk::nameOf;

} // namespace

// The Vaza Var tab drawn and used as a member would: filters, "Create Topic", the handle claim
// and the composer with a photo and a mention, by keyboard where a member could.
class TestVazaVarView : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();
    void createTopicThroughClaimAndComposer();
    void signedOutHasNoCreateTopic();

private:
    // Reports failure by its result, so the caller must wrap it in QVERIFY to stop there. Sign in
    // first if the screen should open for a member.
    bool show();
    void click(QQuickItem *item);
    void type(const char *text);
    QQuickItem *item(const QString &name) const;
    // The open sheet of that name, as the item that holds its content; null when closed.
    QQuickItem *sheet(const QString &name) const;
    QList<QQuickItem *> visibleItems(const QString &name) const;
    // Walks the focus chain from the focused item: every stop inside `scope` has a name.
    void checkTabStopsAreNamed(QQuickItem *scope);

    std::unique_ptr<ForumFixture> f;
    std::unique_ptr<VazaVarViewModel> m_model;
    std::unique_ptr<QQmlEngine> m_engine;
    std::unique_ptr<QQuickWindow> m_window;
    // Owns the view. The window is only its visual parent.
    std::unique_ptr<QObject> m_root;
    QTemporaryDir m_dir;
};

void TestVazaVarView::initTestCase()
{
    // As when a screen reader runs: the controls then name themselves after their text.
    QPlatformAccessibility *platform = QGuiApplicationPrivate::platformIntegration()->accessibility();
    QVERIFY(platform);
    platform->setActive(true);
}

void TestVazaVarView::init()
{
    // Any QML warning fails, except pictures, which the sample site may not have.
    QTest::failOnWarning(QRegularExpression(QStringLiteral(R"(\.qml:\d+(:\d+)?: (?!QML QQuickImage: ))")));
    f = std::make_unique<ForumFixture>();
    // The sample site goes in first, because the profile reply set below has to replace the one
    // for the same path.
    SampleSite::install(f->site, QStringLiteral(VELMORA_SAMPLE_DIR));
    // A member without a forum handle yet.
    f->site.setReply("GET", "/api/vazavar/user-profile.php",
                     FakeReply::json(R"({"profile":{"uid":"uid-7","follower_count":0,"following_count":0,
                         "badges":[]}})"));
}

void TestVazaVarView::cleanup()
{
    // The view goes before the engine that made it and before the model its bindings read. The
    // fixture is last, since the model holds bare pointers to its client, clock and store.
    m_root.reset();
    m_window.reset();
    m_engine.reset();
    m_model.reset();
    f.reset();
}

bool TestVazaVarView::show()
{
    m_model =
        std::make_unique<VazaVarViewModel>(f->client.get(), &f->clock, f->site.baseUrl(), f->store.get());
    m_engine = std::make_unique<QQmlEngine>();
    // The factory must be in place before the engine creates anything, or pictures would be
    // fetched by a network manager made without it.
    PictureNetworkAccessFactory::install(m_engine.get());
    m_engine->addImportPath(QStringLiteral("qrc:/qt/qml"));
    QQmlComponent component(m_engine.get(), QUrl(QStringLiteral("qrc:/qt/qml/Velmora/VazaVarView.qml")));
    // The model is passed as an initial property, so it is set before the first bindings run.
    m_root.reset(component.createWithInitialProperties({{"model", QVariant::fromValue(m_model.get())}}));
    if (!m_root) {
        qWarning() << component.errorString();
        return false;
    }
    QQmlComponent windowComponent(m_engine.get());
    // The view is an Item and cannot be shown alone. ApplicationWindow gives it a window and an
    // area for its popups.
    windowComponent.setData("import QtQuick.Controls\nApplicationWindow {}", QUrl());
    m_window.reset(qobject_cast<QQuickWindow *>(windowComponent.create()));
    if (!m_window)
        return false;
    m_window->resize(1100, 800);
    auto *root = qobject_cast<QQuickItem *>(m_root.get());
    root->setParentItem(m_window->property("contentItem").value<QQuickItem *>());
    root->setSize({1100, 800});
    m_window->show();
    m_window->requestActivate();
    // Key events and the active focus need an active window, so the tests do not start typing
    // before this.
    return QTest::qWaitForWindowActive(m_window.get());
}

void TestVazaVarView::click(QQuickItem *target)
{
    ViewWalk::pointAndClick(target);
}

void TestVazaVarView::type(const char *text)
{
    ViewWalk::type(m_window.get(), QString::fromLatin1(text));
}

QQuickItem *TestVazaVarView::item(const QString &name) const
{
    // Gives null when no visible item has the name, which is what the "is not there" checks rely
    // on.
    return visibleItems(name).value(0);
}

QQuickItem *TestVazaVarView::sheet(const QString &name) const
{
    // A popup is not an Item and does not appear in the item tree, so it is looked for among the
    // view's child objects. "opened" is true only once the opening has finished, so a sheet still
    // on its way in is not returned.
    for (QObject *popup : m_root->findChildren<QObject *>(name))
        if (popup->property("opened").toBool())
            return popup->property("contentItem").value<QQuickItem *>()->parentItem();
    return nullptr;
}

QList<QQuickItem *> TestVazaVarView::visibleItems(const QString &name) const
{
    return ViewWalk::findAll(m_window->contentItem(), name);
}

void TestVazaVarView::checkTabStopsAreNamed(QQuickItem *scope)
{
    QQuickItem *first = m_window->activeFocusItem();
    QVERIFY(first);
    QQuickItem *stop = first;
    int stops = 0;
    do {
        // Stops outside the scope are passed over, not failed; they do not count towards the 50
        // either.
        if (scope->isAncestorOf(stop)) {
            QVERIFY2(!nameOf(stop).isEmpty(), qPrintable(stop->objectName()));
            ++stops;
        }
        stop = stop->nextItemInFocusChain(true);
    } while (stop && stop != first && stops < 50);
    // Without a minimum the check would pass on a sheet that Tab cannot reach at all.
    QVERIFY(stops >= 2);
}

void TestVazaVarView::createTopicThroughClaimAndComposer()
{
    QVERIFY(f->signIn());
    QVERIFY(show());
    m_model->appear();
    QTRY_COMPARE(m_model->topicList().size(), 3);
    // The lookup that finds no handle must have been sent before the button is tapped, as its
    // answer decides that the claim comes first.
    QTRY_COMPARE(f->requests("GET", "vazavar/user-profile.php").size(), 1);

    // A chip narrows the list; back to all of them.
    click(item("categoryChip1"));
    QTRY_COMPARE(m_model->topicList().size(), 1);
    click(item("categoryChip0"));
    QTRY_COMPARE(m_model->topicList().size(), 3);

    // No handle yet: the claim comes first, with the focus in its field.
    QCOMPARE(nameOf(item("createTopicButton")), "Create Topic");
    click(item("createTopicButton"));
    QTRY_VERIFY(item("handleField"));
    QTRY_VERIFY(item("handleField")->hasActiveFocus());
    checkTabStopsAreNamed(sheet("handleClaimSheet"));
    type("riffwarden");
    // The handle is looked up after a pause in typing, measured on the fixture's clock.
    // "riffwarden" is taken; one Backspace leaves "riffwarde", which is free.
    f->clock.advance(500);
    QTRY_COMPARE(item("handleStatusText")->property("text").toString(), "Already taken");
    QVERIFY(!item("claimButton")->isEnabled());
    QTest::keyClick(m_window.get(), Qt::Key_Backspace);
    f->clock.advance(500);
    QTRY_COMPARE(item("handleStatusText")->property("text").toString(), "Available!");
    // The picture is for looking at; nothing is compared with it.
    m_window->grabWindow().save(QCoreApplication::applicationDirPath() + "/vazavar-claim.png");
    QTest::keyClick(m_window.get(), Qt::Key_Tab);
    QTest::keyClick(m_window.get(), Qt::Key_Tab);
    QCOMPARE(m_window->activeFocusItem()->objectName(), "claimButton");
    QTest::keyClick(m_window.get(), Qt::Key_Space);

    // The composer follows once the claim has closed.
    QTRY_VERIFY(sheet("createTopicSheet"));
    QVERIFY(!sheet("handleClaimSheet"));
    QCOMPARE(m_model->userHandle(), "riffwarde");
    QCOMPARE(QJsonDocument::fromJson(f->requests("POST", "vazavar/save-handle.php").last().body).object(),
             (QJsonObject{{"handle", "riffwarde"}}));
    // The tab walk starts from the focused item, so the composer has to have taken the focus
    // first.
    QTRY_VERIFY(m_window->activeFocusItem() && m_window->activeFocusItem()->objectName() != "");
    checkTabStopsAreNamed(sheet("createTopicSheet"));
    QVERIFY(!item("postButton")->isEnabled());

    click(item("titleField"));
    type("Riffs of the year");
    QTest::keyClick(m_window.get(), Qt::Key_Tab);
    QCOMPARE(m_window->activeFocusItem()->objectName(), "bodyField");
    type("Loved the last set, thanks @bo");
    // The "@bo" at the end of the text is the search for members, sent after its own pause.
    f->clock.advance(300);
    QTRY_COMPARE(visibleItems("mentionRow0").size(), 1);
    QCOMPARE(nameOf(item("mentionRow0")), "Bobby Ray, @bobby");
    QVERIFY(item("mentionRow1"));
    QCOMPARE(visibleItems("mentionSeparator").size(), 1); // none under the last row
    // Tab reaches the suggestions; taking one puts the caret back after it.
    QTest::keyClick(m_window.get(), Qt::Key_Tab);
    QCOMPARE(m_window->activeFocusItem()->objectName(), "mentionRow0");
    QTest::keyClick(m_window.get(), Qt::Key_Return);
    QTRY_VERIFY(!item("mentionRow0"));
    QCOMPARE(m_window->activeFocusItem()->objectName(), "bodyField");
    type("!");
    auto *composer =
        m_root->findChild<QObject *>("createTopicSheet")->property("model").value<CreateTopicViewModel *>();
    QVERIFY(composer);
    // Taking the suggestion replaced "@bo" with "@bobby" and a space, so the "!" typed next lands
    // behind that space.
    QCOMPARE(composer->topicBody(), "Loved the last set, thanks @bobby !");

    // A photo as the file dialog hands it over.
    QFile photo(m_dir.filePath("stage.png"));
    QVERIFY(photo.open(QIODevice::WriteOnly));
    QImage image(64, 48, QImage::Format_RGB32);
    image.fill(Qt::darkRed);
    QVERIFY(image.save(&photo, "PNG"));
    // Closing writes out what is still buffered, so the whole picture is on disk before the
    // composer opens the file.
    photo.close();
    composer->photos()->addFiles({QUrl::fromLocalFile(photo.fileName())});
    QTRY_VERIFY(item("removePhotoButton0"));
    QCOMPARE(nameOf(item("removePhotoButton0")), "Remove stage.png");
    QTRY_VERIFY(item("postButton")->isEnabled());
    ViewWalk::settledGrab(m_window.get())
        .save(QCoreApplication::applicationDirPath() + "/vazavar-composer.png");
    click(item("postButton"));

    // The new topic on top, not selected; the sheet gone.
    QTRY_VERIFY(!sheet("createTopicSheet"));
    // Three from the site and the new one on top make four.
    QCOMPARE(m_model->topicList().size(), 4);
    QCOMPARE(m_model->topicList().first().title, "Riffs of the year");
    QCOMPARE(m_model->topicList().first().photoCount.value_or(0), 1);
    QVERIFY(!m_model->selectedTopicId());
    QVERIFY(!m_model->showCreateTopic());
    QVERIFY(!m_model->showHandleClaim());
}

void TestVazaVarView::signedOutHasNoCreateTopic()
{
    QVERIFY(show());
    m_model->appear();
    QTRY_COMPARE(m_model->topicList().size(), 3);
    // Creating topics and the saved filter are for members; the bot filter is there for visitors
    // too.
    QVERIFY(!item("createTopicButton"));
    QVERIFY(!item("savedOnlySwitch"));
    QVERIFY(item("botSwitch"));
}

// Windows and QML items need a full GUI application, not the plain core one.
QTEST_MAIN(TestVazaVarView)
#include "tst_vazavarview.moc"
