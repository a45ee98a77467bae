#include "ContentViewModel.h"
#include "CreateTopicViewModel.h"
#include "MainWindowFixture.h"
#include "PhotoPicker.h"
#include "Quiet.h"
#include "RenderSupport.h"
#include "SampleSite.h"
#include "SidebarModel.h"
#include "ViewWalk.h"

#include <QDirIterator>
#include <QFile>
#include <QHash>
#include <QImage>
#include <QLibraryInfo>
#include <QQmlComponent>
#include <QQmlExtensionPlugin>
#include <QQuickItem>
#include <QQuickWindow>
#include <QScopeGuard>
#include <QtTest>
#include <cmath>
#include <private/qguiapplication_p.h>
#include <qpa/qplatformaccessibility.h>
#include <qpa/qplatformintegration.h>

Q_IMPORT_QML_PLUGIN(VelmoraPlugin)
Q_IMPORT_QML_PLUGIN(VelmoraScreensPlugin)

namespace {

// WCAG's contrast ratio of two opaque colours, 1 to 21.
double contrast(const QColor &a, const QColor &b)
{
    const auto luminance = [](const QColor &c) {
        const auto linear = [](double v) {
            return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
        };
        return 0.2126 * linear(c.redF()) + 0.7152 * linear(c.greenF()) + 0.0722 * linear(c.blueF());
    };
    const double la = luminance(a), lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// Links every entry of `from` into `to`, except the one at the relative path `left`.
void linkAllBut(const QString &from, const QString &to, const QString &left)
{
    QDir().mkpath(to);
    const QString first = left.section(u'/', 0, 0);
    for (const QFileInfo &entry : QDir(from).entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot)) {
        const QString target = to + u'/' + entry.fileName();
        if (entry.fileName() != first)
            QFile::link(entry.filePath(), target);
        else if (left.contains(u'/'))
            linkAllBut(entry.filePath(), target, left.section(u'/', 1));
    }
}

bool shownWhole(QQuickItem *item)
{
    for (QQuickItem *i = item; i; i = i->parentItem())
        if (!i->isVisible() || i->opacity() < 1)
            return false;
    return true;
}

void collectTexts(QQuickItem *from, QList<QQuickItem *> &found)
{
    for (QQuickItem *child : from->childItems()) {
        if ((child->inherits("QQuickText") || child->inherits("QQuickTextInput")) &&
            !child->property("text").toString().isEmpty())
            found.append(child);
        collectTexts(child, found);
    }
}

} // namespace

// Every view the app can show compiles with the QML modules installed, and the photo file
// dialog opens from each of its callers, readable and usable with the keyboard alone: several
// photos for a topic, in the order picked; one for the gallery and one for the avatar. When the
// dialog cannot load, the member is told and keeps what they typed.
class TestDialogs : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();
    void dialogThatCannotLoadShowsAnAlert();
    void everyViewCompiles_data();
    void everyViewCompiles();
    void photoDialogOpensReadable_data();
    void photoDialogOpensReadable();
    void severalPhotosKeepTheOrderPicked();
    void filesArrivingKeepThePlaceAndPicks();
    void onePhotoIsChosenForUpload_data();
    void onePhotoIsChosenForUpload();

private:
    QQuickWindow *window() const { return m_f->window(); }
    QQuickItem *focused() const { return window()->activeFocusItem(); }
    void key(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QTest::keyClick(window(), key, modifiers);
    }
    void type(const char *text)
    {
        for (const char *c = text; *c; ++c)
            QTest::keyClick(window(), *c);
    }
    void click(QQuickItem *item, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
    // Opens the window (made unless the test made it) and signs the sample member in.
    bool signIn();
    // Shows the topic composer of Vaza Var and types a title.
    bool openComposer();
    // Shows the caller of that name ("composer", "gallery", "profile") and presses its photo
    // button; false when a step fails.
    bool pressPhotoButton(const QString &caller);
    QObject *openDialog() const;
    CreateTopicViewModel *composer() const;
    QQuickItem *row(const QString &fileName) const;
    void writeFile(const QString &name, const QByteArray &bytes = "bytes");
    // What keeps a text of `scope` from being read: one line per text whose colour stands out
    // less than 4.5:1 from what is drawn behind it.
    QStringList unreadableTexts(QQuickItem *scope);

    QTemporaryDir m_home;
    QTemporaryDir m_config;
    std::unique_ptr<MainWindowFixture> m_f;
};

void TestDialogs::initTestCase()
{
    // As when a screen reader runs: the controls then name themselves after their text.
    QPlatformAccessibility *platform = QGuiApplicationPrivate::platformIntegration()->accessibility();
    QVERIFY(platform);
    platform->setActive(true);
    RenderSupport::useAppLook();
    qputenv("XDG_CONFIG_HOME", m_config.path().toUtf8());
    // The dialog starts in the member's home folder.
    qputenv("HOME", m_home.path().toUtf8());
    QDir(m_home.path()).mkdir(QStringLiteral("Concerts"));
    writeFile(QStringLiteral("a.jpg"));
    writeFile(QStringLiteral("b.PNG"));
    writeFile(QStringLiteral("c.heic"));
    writeFile(QStringLiteral("d.jpeg"));
    writeFile(QStringLiteral("notes.txt"));
    writeFile(QStringLiteral("Concerts/stage.jpg"));
}

void TestDialogs::init()
{
    // Any QML warning fails, except pictures, which the sample site may not have.
    QTest::failOnWarning(QRegularExpression(QStringLiteral(R"(\.qml:\d+(:\d+)?: (?!QML QQuickImage: ))")));
}

void TestDialogs::cleanup()
{
    m_f.reset();
}

void TestDialogs::writeFile(const QString &name, const QByteArray &bytes)
{
    QFile file(m_home.filePath(name));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

void TestDialogs::click(QQuickItem *item, Qt::KeyboardModifiers modifiers)
{
    ViewWalk::click(item, Qt::LeftButton, modifiers);
}

bool TestDialogs::signIn()
{
    if (!m_f)
        m_f = std::make_unique<MainWindowFixture>();
    if (!m_f->open())
        return false;
    m_f->auth.report(HostedAuthUser{
        SampleSite::memberUid(), QStringLiteral("Mara Stone"), QStringLiteral("mara@example.com"), {}});
    return QTest::qWaitFor([&] { return m_f->app->authStore()->isSignedIn(); });
}

bool TestDialogs::openComposer()
{
    m_f->app->content()->setSelectedTab(SidebarTab::vazavar);
    // "Create Topic" opens the composer once the member's forum handle is known.
    const auto handleKnown = [&] {
        QQuickItem *view = m_f->find(QStringLiteral("createTopicButton"));
        for (; view && !view->property("model").isValid(); view = view->parentItem()) {
        }
        return view &&
               !view->property("model").value<QObject *>()->property("userHandle").toString().isEmpty();
    };
    if (!QTest::qWaitFor(handleKnown))
        return false;
    click(m_f->find(QStringLiteral("createTopicButton")));
    if (!QTest::qWaitFor([&] { return m_f->find(QStringLiteral("titleField")); }))
        return false;
    m_f->find(QStringLiteral("titleField"))->forceActiveFocus();
    type("Riffs from the front row");
    return true;
}

bool TestDialogs::pressPhotoButton(const QString &caller)
{
    if (!signIn())
        return false;
    QString button;
    if (caller == u"composer") {
        if (!openComposer())
            return false;
        button = QStringLiteral("addPhotoButton");
    } else if (caller == u"gallery") {
        m_f->app->content()->setSelectedTab(SidebarTab::photos);
        button = QStringLiteral("uploadButton");
    } else {
        m_f->app->sidebar()->setShowProfile(true);
        button = QStringLiteral("avatarButton");
    }
    if (!QTest::qWaitFor([&] { return m_f->find(button) && m_f->find(button)->isEnabled(); }))
        return false;
    // Pressed from the keyboard, as a member without a mouse does.
    m_f->find(button)->forceActiveFocus(Qt::TabFocusReason);
    key(Qt::Key_Space);
    return true;
}

QObject *TestDialogs::openDialog() const
{
    for (QObject *dialog : m_f->root->findChildren<QObject *>(QStringLiteral("photoFileDialog")))
        if (dialog->property("opened").toBool())
            return dialog;
    return nullptr;
}

CreateTopicViewModel *TestDialogs::composer() const
{
    auto *sheet = m_f->root->findChild<QObject *>(QStringLiteral("createTopicSheet"));
    return sheet ? sheet->property("model").value<CreateTopicViewModel *>() : nullptr;
}

QQuickItem *TestDialogs::row(const QString &fileName) const
{
    QQuickItem *list = m_f->find(QStringLiteral("photoFileList"));
    if (!list)
        return nullptr;
    QList<QQuickItem *> queue{list};
    while (!queue.isEmpty()) {
        QQuickItem *item = queue.takeFirst();
        if (item->objectName() == u"photoFileRow" && item->property("fileName").toString() == fileName)
            return item;
        queue.append(item->childItems());
    }
    return nullptr;
}

QStringList TestDialogs::unreadableTexts(QQuickItem *scope)
{
    const QImage image = window()->grabWindow();
    QList<QQuickItem *> texts;
    collectTexts(scope, texts);
    QStringList problems;
    for (QQuickItem *text : texts) {
        if (!shownWhole(text))
            continue;
        const QRect rect =
            text->mapRectToScene(text->boundingRect()).toAlignedRect().intersected(image.rect());
        if (rect.isEmpty())
            continue;
        // What is drawn behind a text is the colour most of its box shows.
        QHash<QRgb, int> counts;
        for (int y = rect.top(); y <= rect.bottom(); ++y)
            for (int x = rect.left(); x <= rect.right(); ++x)
                ++counts[image.pixel(x, y) | 0xff000000];
        QRgb behind = 0;
        for (auto it = counts.cbegin(); it != counts.cend(); ++it)
            if (it.value() > counts.value(behind))
                behind = it.key();
        const QColor ink = text->property("color").value<QColor>();
        const double ratio = contrast(ink, QColor::fromRgb(behind));
        if (ratio < 4.5)
            problems << QStringLiteral("\"%1\": %2 on %3 (%4:1)")
                            .arg(text->property("text").toString(), ink.name(),
                                 QColor::fromRgb(behind).name())
                            .arg(ratio, 0, 'f', 1);
    }
    return problems;
}

void TestDialogs::everyViewCompiles_data()
{
    QTest::addColumn<QString>("file");
    QDirIterator it(QStringLiteral(":/qt/qml/Velmora"), {QStringLiteral("*.qml")}, QDir::Files,
                    QDirIterator::Subdirectories);
    int files = 0;
    while (it.hasNext()) {
        const QString path = it.next();
        QTest::newRow(qPrintable(path.mid(QStringLiteral(":/qt/qml/Velmora/").size()))) << path;
        ++files;
    }
    QVERIFY(files > 0);
}

// Compiling a file resolves each module it imports, so a QML module the package list misses
// fails here, not when a member first opens the screen that needs it.
void TestDialogs::everyViewCompiles()
{
    QFETCH(QString, file);
    QQmlEngine engine;
    engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
    QFile source(file);
    QVERIFY(source.open(QIODevice::ReadOnly));
    if (source.readAll().contains("pragma Singleton")) {
        QQmlComponent user(&engine);
        user.setData("import QtQml\nimport Velmora\nQtObject { readonly property QtObject used: " +
                         QFileInfo(file).baseName().toUtf8() + " }",
                     QUrl());
        std::unique_ptr<QObject> made(user.create());
        QVERIFY2(made && made->property("used").value<QObject *>(), qPrintable(user.errorString()));
        return;
    }
    QQmlComponent component(&engine, QUrl(QStringLiteral("qrc") + file));
    QTRY_VERIFY(!component.isLoading());
    QVERIFY2(component.isReady(), qPrintable(component.errorString()));
}

void TestDialogs::photoDialogOpensReadable_data()
{
    QTest::addColumn<QString>("caller");
    QTest::addColumn<QString>("message");
    QTest::newRow("topic composer") << "composer"
                                    << "Choose photos for your topic";
    QTest::newRow("fan photos") << "gallery"
                                << "Choose a photo to upload";
    QTest::newRow("profile photo") << "profile"
                                   << "Choose a profile photo";
}

// Opened from the keyboard, the dialog takes the focus in its file list, says what it is for,
// shows the home folder's folders and photos (no other files) in readable colours, and Escape
// closes it without a trace: the composer keeps its text and nothing is sent.
void TestDialogs::photoDialogOpensReadable()
{
    QFETCH(QString, caller);
    QFETCH(QString, message);
    QVERIFY(pressPhotoButton(caller));
    QTRY_VERIFY(openDialog());
    QObject *dialog = openDialog();
    QCOMPARE(dialog->property("title").toString(), message);
    auto *panel = dialog->property("contentItem").value<QQuickItem *>()->parentItem();
    QTRY_VERIFY(focused() && panel->isAncestorOf(focused()));
    QTRY_VERIFY(row(QStringLiteral("d.jpeg")));
    for (const char *name : {"Concerts", "a.jpg", "b.PNG", "c.heic", "d.jpeg"})
        QVERIFY2(row(QString::fromLatin1(name)), name);
    QVERIFY(!row(QStringLiteral("notes.txt")));
    QCOMPARE(m_f->find(QStringLiteral("photoFilePath"))->property("text").toString(), m_home.path());
    const QStringList unreadable = unreadableTexts(panel);
    QVERIFY2(unreadable.isEmpty(), qPrintable(unreadable.join(u'\n')));
    window()->grabWindow().save(QCoreApplication::applicationDirPath() + "/dialog-" + caller + ".png");
    // Tab goes round the panel's named controls and stays inside it.
    QStringList stops;
    for (int i = 0; i < 5; ++i) {
        key(Qt::Key_Tab);
        QVERIFY(panel->isAncestorOf(focused()));
        stops << ViewWalk::nameOf(focused());
    }
    QCOMPARE(stops, (QStringList{"Cancel", "Enclosing Folder", "Folder", "Concerts, folder", "Cancel"}));

    key(Qt::Key_Escape);
    QTRY_VERIFY(!openDialog());
    if (caller == u"composer") {
        QCOMPARE(m_f->find(QStringLiteral("titleField"))->property("text").toString(),
                 QStringLiteral("Riffs from the front row"));
        QCOMPARE(composer()->photos()->count(), 0);
    }
    Quiet::watch();
    QVERIFY(m_f->site.requests("POST", QStringLiteral("/api/upload-photo.php")).isEmpty());
    QVERIFY(m_f->site.requests("POST", QStringLiteral("/api/upload-avatar.php")).isEmpty());
}

// Photos for a topic are picked with Space and with Ctrl+click, across a visit to a subfolder
// and back, and reach the composer in the order picked, not in the list's.
void TestDialogs::severalPhotosKeepTheOrderPicked()
{
    QVERIFY(pressPhotoButton(QStringLiteral("composer")));
    QTRY_VERIFY(openDialog());
    QTRY_VERIFY(row(QStringLiteral("d.jpeg")));
    // The list: Concerts, a.jpg, b.PNG, c.heic, d.jpeg; the focus starts on the first row.
    QCOMPARE(focused()->property("fileName").toString(), QStringLiteral("Concerts"));
    key(Qt::Key_Return);
    QTRY_VERIFY(row(QStringLiteral("stage.jpg")));
    QCOMPARE(m_f->find(QStringLiteral("photoFilePath"))->property("text").toString(),
             m_home.filePath(QStringLiteral("Concerts")));
    key(Qt::Key_Backspace);
    QTRY_VERIFY(row(QStringLiteral("d.jpeg")));
    // Back where it came from, with the focus on the folder just left.
    QTRY_COMPARE(focused()->property("fileName").toString(), QStringLiteral("Concerts"));

    key(Qt::Key_End);
    key(Qt::Key_Up);
    QCOMPARE(focused()->property("fileName").toString(), QStringLiteral("c.heic"));
    key(Qt::Key_Space);
    key(Qt::Key_Up);
    key(Qt::Key_Space); // b.PNG, then taken back
    key(Qt::Key_Space);
    key(Qt::Key_Up);
    key(Qt::Key_Space); // a.jpg
    click(row(QStringLiteral("d.jpeg")), Qt::ControlModifier);
    QCOMPARE(row(QStringLiteral("c.heic"))->property("pickNumber").toInt(), 1);
    QCOMPARE(row(QStringLiteral("a.jpg"))->property("pickNumber").toInt(), 2);
    QCOMPARE(row(QStringLiteral("d.jpeg"))->property("pickNumber").toInt(), 3);
    QCOMPARE(row(QStringLiteral("b.PNG"))->property("pickNumber").toInt(), 0);
    const QStringList unreadable = unreadableTexts(m_f->find(QStringLiteral("photoFileList")));
    QVERIFY2(unreadable.isEmpty(), qPrintable(unreadable.join(u'\n')));
    window()->grabWindow().save(QCoreApplication::applicationDirPath() + "/dialog-picked.png");

    key(Qt::Key_Return);
    QTRY_VERIFY(!openDialog());
    QTRY_COMPARE(composer()->photos()->count(), 3);
    QStringList names;
    for (const PhotoPicker::Photo &photo : composer()->photos()->photos())
        names << photo.url.fileName();
    QCOMPARE(names, (QStringList{"c.heic", "a.jpg", "d.jpeg"}));
}

// Files that appear in the folder shown (a camera still copying, say) leave the member's place
// in the list and their picks alone, and Shift+click still picks from the file last picked.
void TestDialogs::filesArrivingKeepThePlaceAndPicks()
{
    const auto removeArrivals = qScopeGuard([&] {
        QFile::remove(m_home.filePath(QStringLiteral("0.jpg")));
        QFile::remove(m_home.filePath(QStringLiteral("e.jpg")));
    });
    QVERIFY(pressPhotoButton(QStringLiteral("composer")));
    QTRY_VERIFY(openDialog());
    QTRY_VERIFY(row(QStringLiteral("d.jpeg")));
    key(Qt::Key_End);
    key(Qt::Key_Up);
    key(Qt::Key_Space); // c.heic
    QCOMPARE(row(QStringLiteral("c.heic"))->property("pickNumber").toInt(), 1);

    writeFile(QStringLiteral("e.jpg"));
    QTRY_VERIFY(row(QStringLiteral("e.jpg")));
    writeFile(QStringLiteral("0.jpg")); // sorts before the files already listed
    QTRY_VERIFY(row(QStringLiteral("0.jpg")));
    Quiet::watch();
    QCOMPARE(focused()->property("fileName").toString(), QStringLiteral("c.heic"));
    QCOMPARE(row(QStringLiteral("c.heic"))->property("pickNumber").toInt(), 1);
    key(Qt::Key_Down);
    QCOMPARE(focused()->property("fileName").toString(), QStringLiteral("d.jpeg"));

    click(row(QStringLiteral("e.jpg")), Qt::ShiftModifier);
    QCOMPARE(row(QStringLiteral("c.heic"))->property("pickNumber").toInt(), 1);
    QCOMPARE(row(QStringLiteral("d.jpeg"))->property("pickNumber").toInt(), 2);
    QCOMPARE(row(QStringLiteral("e.jpg"))->property("pickNumber").toInt(), 3);
    QCOMPARE(row(QStringLiteral("b.PNG"))->property("pickNumber").toInt(), 0);
    QCOMPARE(row(QStringLiteral("0.jpg"))->property("pickNumber").toInt(), 0);
    key(Qt::Key_Escape);
    QTRY_VERIFY(!openDialog());
}

void TestDialogs::onePhotoIsChosenForUpload_data()
{
    QTest::addColumn<QString>("caller");
    QTest::addColumn<QString>("path");
    QTest::addColumn<QByteArray>("part");
    QTest::newRow("fan photos") << "gallery"
                                << "/api/upload-photo.php"
                                << QByteArray(R"(name="photo"; filename="c.heic")");
    QTest::newRow("profile photo") << "profile"
                                   << "/api/upload-avatar.php"
                                   << QByteArray(R"(name="avatar"; filename="avatar.heic")");
}

// Where one photo is wanted, a second pick replaces the first, and Return sends it.
void TestDialogs::onePhotoIsChosenForUpload()
{
    QFETCH(QString, caller);
    QFETCH(QString, path);
    QFETCH(QByteArray, part);
    QVERIFY(pressPhotoButton(caller));
    QTRY_VERIFY(openDialog());
    QTRY_VERIFY(row(QStringLiteral("d.jpeg")));
    key(Qt::Key_Down);
    key(Qt::Key_Space); // a.jpg
    click(row(QStringLiteral("c.heic")), Qt::ControlModifier);
    QCOMPARE(row(QStringLiteral("a.jpg"))->property("pickNumber").toInt(), 0);
    QVERIFY(row(QStringLiteral("c.heic"))->property("pickNumber").toInt() > 0);
    key(Qt::Key_Return);
    QTRY_VERIFY(!openDialog());
    QTRY_COMPARE(m_f->site.requests("POST", path).size(), 1);
    QVERIFY(m_f->site.requests("POST", path).first().body.contains(part));
}

// A dialog whose QML cannot load (here because a module it imports is missing) is never
// opened: the member gets an alert, and the composer keeps its text. It runs first: once a
// module has loaded, its types stay known to the process.
void TestDialogs::dialogThatCannotLoadShowsAnAlert()
{
    // Qt's QML folder as a machine without the folder model's package has it.
    QTemporaryDir imports;
    const QString installed = QLibraryInfo::path(QLibraryInfo::QmlImportsPath);
    linkAllBut(installed, imports.path(), QStringLiteral("Qt/labs/folderlistmodel"));
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("Qt.labs.folderlistmodel")));

    m_f = std::make_unique<MainWindowFixture>();
    QStringList paths = m_f->engine.importPathList();
    paths.replaceInStrings(QRegularExpression(u'^' + QRegularExpression::escape(installed) + u'$'),
                           imports.path());
    m_f->engine.setImportPathList(paths);
    QVERIFY(signIn());
    QVERIFY(openComposer());
    QQuickItem *addPhoto = m_f->find(QStringLiteral("addPhotoButton"));
    addPhoto->forceActiveFocus(Qt::TabFocusReason);
    key(Qt::Key_Space);

    QTRY_VERIFY(m_f->find(QStringLiteral("photoDialogFailedAlert")));
    QVERIFY(!openDialog());
    window()->grabWindow().save(QCoreApplication::applicationDirPath() + "/dialog-failed.png");
    QCOMPARE(focused()->objectName(), QStringLiteral("acceptButton"));
    key(Qt::Key_Return);
    QTRY_VERIFY(!m_f->find(QStringLiteral("photoDialogFailedAlert")));
    QCOMPARE(m_f->find(QStringLiteral("titleField"))->property("text").toString(),
             QStringLiteral("Riffs from the front row"));
    QTRY_COMPARE(focused(), addPhoto);
    // Asked again, it answers the same way.
    key(Qt::Key_Space);
    QTRY_VERIFY(m_f->find(QStringLiteral("photoDialogFailedAlert")));
}

QTEST_MAIN(TestDialogs)
#include "tst_dialogs.moc"
