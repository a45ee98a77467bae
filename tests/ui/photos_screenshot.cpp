// Renders the Photos tab, or the own-profile sheet, against the sample site and saves a PNG:
//   velmora-photos-screenshot grid|keys|signedout|loading|error|banner|lightbox|scroll OUT.png [--count N]
//   velmora-photos-screenshot profile|profile-error|profile-saved|profile-loading OUT.png
// "scroll" serves N photos, loads them page by page while scrolling to the end and prints the
// frame times and the peak memory.
#include "PhotosViewModel.h"
#include "PlayerFixture.h"
#include "ProfileViewModel.h"
#include "RenderSupport.h"
#include "SampleSite.h"

#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMetaObject>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickView>
#include <QQuickWindow>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {

using namespace RenderSupport;

// Saves a picture of the Photos view, or of the profile sheet in a small window of its own, fed by
// a fake site through a player fixture. Replies are set and the sign-in is done before any view
// model exists, so the first load already meets the state the mode asks for. Profile modes branch
// off early and never create the photo model. For the rest, the mode decides what is done to the
// shown view and which checks run on it. Problems are collected before the grab but printed after
// it, so a failing run still leaves its picture.
void servePhotos(FakeSite &site, int count)
{
    site.setHandler("GET", "/api/photos.php", [count](const RecordedRequest &r) {
        // A missing page number parses as 0 and counts as page 1.
        const int page = std::max(1, r.query.value("page").toInt());
        QJsonArray photos;
        // Pages hold 30 photos: with 40 photos, page 2 covers i from 30 to 39. The ids count down
        // from 5000, so no two photos share one.
        for (int i = (page - 1) * 30; i < std::min(count, page * 30); ++i)
            photos.append(
                QJsonObject{{"id", 5000 - i},
                            {"uid", "member"},
                            {"caption", QStringLiteral("Photo %1").arg(i + 1)},
                            {"thumbUrl", QStringLiteral("/uploads/fan-photos/%1_thumb.jpg").arg(i)}});
        // hasMore turns false on the page that reaches the count exactly: with 60 photos it is
        // true on page 1 and false on page 2, so no empty page is asked for.
        return FakeReply::json(
            QJsonDocument(QJsonObject{{"photos", photos}, {"hasMore", page * 30 < count}, {"total", count}})
                .toJson(QJsonDocument::Compact));
    });
}

// The items named `name` below `item` in the item tree (a list's rows are not its children
// as objects).
void collectItems(QQuickItem *item, const QString &name, QList<QQuickItem *> &found)
{
    // Adds to the caller's list without clearing it, each item before the items below it.
    if (item->objectName() == name)
        found.append(item);
    for (QQuickItem *child : item->childItems())
        collectItems(child, name, found);
}

// Searches below the item, depth first, and never returns the item itself. Icons are passed over
// because their class derives from the image class, and a card's icon would otherwise be taken for
// its picture. The classes are matched by name since their headers are private to Qt Quick.
QQuickItem *firstImage(QQuickItem *item)
{
    for (QQuickItem *child : item->childItems()) {
        if (child->inherits("QQuickImage") && !child->inherits("QQuickIconImage"))
            return child;
        if (QQuickItem *found = firstImage(child))
            return found;
    }
    return nullptr;
}

// Each card of the grid at its picture's own aspect, the placeholder of a card without one
// square; one line a fault. A card's picture box is its picture's parent.
QStringList cardProblems(QQuickItem *root)
{
    QStringList faults;
    int pictures = 0;
    int placeholders = 0;
    QList<QQuickItem *> cards;
    collectItems(root, QStringLiteral("photoCard"), cards);
    QList<QQuickItem *> boxes;
    // A card without any image item has no box to measure and is left out here.
    for (QQuickItem *card : std::as_const(cards))
        if (QQuickItem *image = firstImage(card))
            boxes.append(image->parentItem());
    for (QQuickItem *box : std::as_const(boxes)) {
        if (!box->isVisible())
            continue;
        QQuickItem *image = firstImage(box);
        const bool ready = image->property("status").toInt() == 1; // Image.Ready
        // The height that keeps the picture's aspect: a box 200 wide with a 400 x 300 picture
        // should be 150 high, and one without a loaded picture 200. The test for a width above 0
        // also keeps the division from dividing by zero.
        const qreal want = ready && image->implicitWidth() > 0
                               ? box->width() * image->implicitHeight() / image->implicitWidth()
                               : box->width();
        (ready ? pictures : placeholders)++;
        // One pixel either way is allowed for rounding.
        if (std::abs(box->height() - want) > 1)
            faults << QStringLiteral("a card %1 is %2 x %3, not %4 high")
                          .arg(ready ? QStringLiteral("with its picture") : QStringLiteral("without one"))
                          .arg(box->width())
                          .arg(box->height())
                          .arg(want);
    }
    // Both kinds have to be on screen, or one half of the check would pass without having looked
    // at anything.
    if (pictures == 0 || placeholders == 0)
        faults << QStringLiteral("the grid shows %1 pictures and %2 placeholders")
                      .arg(pictures)
                      .arg(placeholders);
    return faults;
}

// The grid from the keyboard: Tab reaches its first photo, the arrows move a photo left and
// right and a row up and down, Return opens the photo that has the focus.
QStringList keyProblems(QQuickView &view, PhotosViewModel &model)
{
    QStringList faults;
    auto *grid = view.rootObject()->findChild<QQuickItem *>(QStringLiteral("photoGrid"));
    if (!grid)
        return {QStringLiteral("no grid")};
    // Other controls may come before the grid in the tab order, so Tab is pressed up to eight
    // times. The grid also has active focus when one of its cards holds it, if it is a focus
    // scope, which is why the card is checked separately.
    for (int i = 0; i < 8 && !grid->hasActiveFocus(); ++i)
        QTest::keyClick(&view, Qt::Key_Tab);
    const auto focusedPhoto = [&] { return grid->property("currentPhoto").toInt(); };
    // Asks the window which item really has the focus. An index that moves while the focus stays
    // elsewhere is caught this way.
    const auto focusedCard = [&] {
        QQuickItem *item = view.activeFocusItem();
        return item && item->objectName() == u"photoCard";
    };
    if (!grid->hasActiveFocus() || focusedPhoto() != 0 || !focusedCard())
        faults << QStringLiteral("Tab does not reach the first photo");
    // The column count depends on the window's width, so it is read and not assumed. With 4
    // columns, Right leads from photo 0 to 1 and Down from 1 to 5.
    const int columns = grid->property("columns").toInt();
    QTest::keyClick(&view, Qt::Key_Right);
    QTest::keyClick(&view, Qt::Key_Down);
    if (focusedPhoto() != 1 + columns || !focusedCard())
        faults << QStringLiteral("the arrows lead to photo %1, not %2").arg(focusedPhoto()).arg(1 + columns);
    // With 4 columns this goes from 5 to 4 and then to 0. The second Up has no row to go to and
    // must leave the focus on photo 0.
    QTest::keyClick(&view, Qt::Key_Left);
    QTest::keyClick(&view, Qt::Key_Up);
    QTest::keyClick(&view, Qt::Key_Up);
    if (focusedPhoto() != 0)
        faults << QStringLiteral("the arrows back lead to photo %1, not 0").arg(focusedPhoto());
    // Down from photo 0 lands on the first photo of the second row, whose index equals the column
    // count. The ids are compared, so opening some other photo fails too.
    QTest::keyClick(&view, Qt::Key_Down);
    QTest::keyClick(&view, Qt::Key_Return);
    settle(300);
    if (!model.selectedPhoto() || model.selectedPhoto()->id != model.photos().at(columns).id)
        faults << QStringLiteral("Return does not open the focused photo");
    return faults;
}

// The process's peak resident memory in KiB, from the "VmHWM:" line that Linux keeps in /proc. The
// 6 skips that label: "VmHWM:  123456 kB" gives 123456. The result is -1 where the file or the
// line does not exist.
long peakMemoryKiB()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n'))
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').first().toLong();
    return -1;
}

// The sheet in a window of its own, as the member card presents it.
int renderProfile(PlayerFixture &f, const QString &mode, const QString &out)
{
    // The error comes from the content of the reply: the follower count is a word where the
    // following count beside it is a number.
    if (mode == u"profile-error")
        f.site.setReply(
            "GET", "/api/vazavar/user-profile.php",
            FakeReply::json(
                R"({"profile":{"uid":"u","follower_count":"many","following_count":1,"badges":[]}})"));
    if (mode == u"profile-loading")
        f.site.setReply("GET", "/api/vazavar/user-profile.php", FakeReply::json("{}").held());
    // Declared before the engine and the window, so it is destroyed after both and no binding is
    // left with a dead model.
    ProfileViewModel model({f.client.get(), &f.clock, f.store.get(), f.site.baseUrl()});
    QQmlEngine engine;
    engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
    QQmlComponent component(&engine);
    // Initial properties reach only the root object, so the window declares sheetModel and the
    // sheet inside binds to it.
    component.setData("import QtQuick\nimport QtQuick.Controls\nimport Velmora\n"
                      "ApplicationWindow { width: 560; height: 680; visible: true; color: \"#111111\"\n"
                      "  property ProfileViewModel sheetModel\n"
                      "  ProfileView { model: sheetModel; visible: true } }",
                      QUrl());
    std::unique_ptr<QObject> window(
        component.createWithInitialProperties({{QStringLiteral("sheetModel"), QVariant::fromValue(&model)}}));
    // The cast gives null both when the QML failed to load and when the root is not a window, so
    // this one test covers both.
    auto *quickWindow = qobject_cast<QQuickWindow *>(window.get());
    if (!quickWindow) {
        std::fprintf(stderr, "%s\n", qPrintable(component.errorString()));
        return 1;
    }
    settle(1500);
    if (mode == u"profile-saved") {
        // The name goes through the model as the sheet's field would send it, and the second wait
        // gives the save time to show its outcome.
        model.setDisplayName(QStringLiteral("Mara Stone"));
        model.saveDisplayName();
        settle(800);
    }
    const QImage image = quickWindow->grabWindow();
    if (image.isNull() || !image.save(out))
        return 1;
    std::printf("saved %s\n", qPrintable(out));
    return 0;
}

} // namespace

int main(int argc, char *argv[])
{
    QTemporaryDir config;
    qputenv("XDG_CONFIG_HOME", config.path().toUtf8());
    preferOffscreen();
    QGuiApplication app(argc, argv);
    QStandardPaths::setTestModeEnabled(true);
    prepareRendering();
    const QStringList args = app.arguments();
    if (args.size() < 3) {
        std::fprintf(stderr,
                     "usage: velmora-photos-screenshot "
                     "grid|keys|signedout|loading|error|banner|lightbox|scroll OUT.png [--count N]\n");
        return 2;
    }
    const QString mode = args[1];
    const int countAt = int(args.indexOf(QStringLiteral("--count")));
    const int count = countAt > 0 && countAt + 1 < args.size() ? args[countAt + 1].toInt() : 600;

    PlayerFixture f;
    SampleSite::install(f.site, QStringLiteral(VELMORA_SAMPLE_DIR));
    if (mode == u"loading")
        f.site.setReply("GET", "/api/photos.php", FakeReply::json("{}").held());
    if (mode == u"error")
        f.site.setReply("GET", "/api/photos.php", FakeReply::json(R"({"ok":false})", 503));
    if (mode == u"scroll")
        servePhotos(f.site, count);
    // Signing in is skipped altogether for "signedout". In every other mode a failed sign-in ends
    // the run, since the picture would show the wrong state.
    if (mode != u"signedout" && !f.signIn())
        return 1;
    if (mode.startsWith(u"profile"))
        return renderProfile(f, mode, args[2]);
    PhotosViewModel model({f.client.get(), &f.clock, f.store.get(), f.firestore.get(), f.site.baseUrl()});
    // Runs the toggle to its end before the view is made, so the member's change to photo 61 is
    // already in the store when the cards are drawn.
    QCoro::waitFor(f.firestore->togglePhotoLike(PlayerFixture::member().uid, 61));

    QQuickView view;
    view.engine()->addImportPath(QStringLiteral("qrc:/qt/qml"));
    view.setInitialProperties({{QStringLiteral("model"), QVariant::fromValue(&model)}});
    view.setResizeMode(QQuickView::SizeRootObjectToView);
    view.setColor(QColor(17, 17, 17));
    view.setSource(QUrl(QStringLiteral("qrc:/qt/qml/Velmora/PhotosView.qml")));
    if (view.status() != QQuickView::Ready)
        return 1;
    // The lightbox tall enough to show its comments under the picture.
    view.resize(1100, mode == u"lightbox" ? 1250 : 800);
    view.show();
    settle(1500);
    if (mode == u"banner") {
        // The directory and its file live until the end of this block. The wait has to stay inside
        // it, because the upload is given only the path and the file is deleted when the directory
        // object goes.
        QTemporaryDir files;
        QFile file(files.filePath(QStringLiteral("stage.png")));
        if (!file.open(QIODevice::WriteOnly))
            return 1;
        file.write("png bytes");
        file.close();
        model.uploadFile(QUrl::fromLocalFile(file.fileName()));
        settle(1000);
    }
    if (mode == u"lightbox") {
        // The composer is reached through the detail of the open photo, so the photo is selected
        // first and given time to load before any text is set.
        model.selectPhoto(0);
        settle(1500);
        model.detail()->composer()->setText(QStringLiteral("What a night"));
        settle(200);
    }

    if (mode == u"scroll") {
        auto *grid = view.rootObject()->findChild<QQuickItem *>(QStringLiteral("photoGrid"));
        QList<qint64> frames;
        QElapsedTimer frameTimer;
        // The frame counter goes with this scope, before the list and the timer it writes to.
        QObject counter;
        // Measures from one swap to the next. The first swap has no predecessor and only starts
        // the timer.
        QObject::connect(&view, &QQuickWindow::frameSwapped, &counter, [&] {
            if (frameTimer.isValid())
                frames.append(frameTimer.nsecsElapsed());
            frameTimer.restart();
        });
        // Scroll 40 px a frame; at the end press "Load More" until every photo is loaded.
        for (int step = 0; step < 40000; ++step) {
            const qreal contentHeight = grid->property("contentHeight").toReal();
            const qreal y = grid->property("contentY").toReal();
            // Read again at each step, since every loaded page makes the content taller and moves
            // the end.
            const qreal end = contentHeight - grid->height() + grid->property("originY").toReal() +
                              grid->property("bottomMargin").toReal();
            // Being at the end is not enough to stop: photos may still be missing. The 1 px of
            // slack covers fractional positions.
            if (y >= end - 1) {
                if (model.photos().size() >= count)
                    break;
                // The loop passes here about every 16 ms while a page is on its way, and the
                // loading test keeps it from asking again each time.
                if (!model.isLoading() && model.hasMore())
                    model.loadMore();
            }
            // Never scrolls past the end. While a page loads the position stands still, and the
            // update call still asks for a frame, so the time spent waiting is measured as well.
            grid->setProperty("contentY", std::min(y + 40, end));
            view.update();
            settle(16);
        }
        std::sort(frames.begin(), frames.end());
        if (!frames.isEmpty()) {
            double sum = 0;
            for (qint64 frame : frames)
                sum += frame;
            // Percentiles are read by index from the sorted list: with 200 samples the median is
            // entry 100 and p95 entry 190. Integer division turns an unknown peak of -1 into 0
            // MiB.
            std::printf("%d photos, %lld frames: mean %.2f ms, median %.2f ms, p95 %.2f ms, max %.2f ms; "
                        "peak memory %ld MiB\n",
                        int(model.photos().size()), qlonglong(frames.size()), sum / frames.size() / 1e6,
                        frames.at(frames.size() / 2) / 1e6, frames.at(frames.size() * 95 / 100) / 1e6,
                        frames.last() / 1e6, peakMemoryKiB() / 1024);
        }
    }
    QStringList problems = symbolProblems(view.rootObject());
    if (mode == u"grid")
        problems += cardProblems(view.rootObject());
    // This check sends keys and ends by opening a photo, so the picture saved below shows the view
    // in that state.
    if (mode == u"keys")
        problems += keyProblems(view, model);
    const QImage image = view.grabWindow();
    if (image.isNull() || !image.save(args[2]))
        return 1;
    std::printf("saved %s\n", qPrintable(args[2]));
    for (const QString &problem : problems)
        std::fprintf(stderr, "%s\n", qPrintable(problem));
    return problems.isEmpty() && qmlWarningCount() == 0 ? 0 : 1;
}
