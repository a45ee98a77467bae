// Renders every screen that shows names from the site, in the whole window against the sample
// site with each such name 200 characters long, at the window's smallest size and at its
// default size, one PNG a scene:
//   velmora-longnames-screenshot spaced|word OUTDIR
// "spaced" names are words; "word" names are one word that cannot break. Any QML warning, a
// screen that does not load, or a control that does not fit what holds it (a row, a card, a
// sheet, the window: RenderSupport::overflowProblems) fails the run.
#include "AuthStore.h"
#include "ContentViewModel.h"
#include "MainWindowFixture.h"
#include "MessagesViewModel.h"
#include "PhotosViewModel.h"
#include "RenderSupport.h"
#include "SampleSite.h"
#include "SearchViewModel.h"
#include "SidebarModel.h"
#include "SidebarTab.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QGuiApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QQuickItem>
#include <QQuickWindow>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>
#include <cstdio>
#include <functional>

namespace {

using namespace RenderSupport;

// Counted in UTF-16 units, as QString::size() counts. The growing loop and the cut in longName
// both use it, so a name that is not blank comes out at exactly this size, even one that was
// longer before.
constexpr qsizetype nameLength = 200;

// The fields of the site's replies that hold a name or title the screens show.
const QStringList nameKeys{
    "title",        "name",          "display_name",   "displayName",   "author_display_name", "actor_name",
    "partner_name", "handle",        "partner_handle", "linked_handle", "fb_user_name",        "yt_user_name",
    "caption",      "context_title", "favorite_band",  "label"};

// `name` grown to 200 characters by repeating it: as words, or as one word without spaces.
QString longName(const QString &name, bool spaced)
{
    // Word mode removes every space, tab and line break, since one left inside would give the
    // layout a place to wrap. The name is copied first because remove() edits in place.
    const QString seed =
        spaced ? name.simplified() : QString(name).remove(QRegularExpression(QStringLiteral("\\s")));
    // A blank name stays as it is. In word mode an empty seed would add nothing on each turn, and
    // the loop below would never end.
    if (seed.isEmpty())
        return name;
    QString grown = seed;
    // "Mara Stone" has 10 characters and each spaced turn adds 11, so 18 turns give 208, which the
    // cut brings to 200. As one word, "MaraStone" grows in nines to 207 before the cut.
    while (grown.size() < nameLength)
        grown += (spaced ? QStringLiteral(" ") : QString()) + seed;
    grown.truncate(nameLength);
    // The cut can fall just after a separator: "Iron" repeats every 5 characters, so its 200th is
    // a space. An x takes its place, which keeps the length and leaves no trailing space to be
    // trimmed or drawn as nothing.
    if (grown.endsWith(u' '))
        grown.back() = u'x';
    return grown;
}

// Walks a reply recursively and returns a changed copy. Names are recognised by their key alone,
// at any depth, so a string standing directly in an array stays as it was: it has no key to judge
// by.
QJsonValue withLongNames(const QJsonValue &value, bool spaced)
{
    if (value.isArray()) {
        QJsonArray items;
        for (const QJsonValue &item : value.toArray())
            items.append(withLongNames(item, spaced));
        return items;
    }
    // Numbers, booleans, nulls and strings that reach this point pass through unchanged.
    if (!value.isObject())
        return value;
    QJsonObject object = value.toObject();
    // Only values are assigned during the walk. Adding or removing a key here would invalidate the
    // iterator.
    for (auto it = object.begin(); it != object.end(); ++it) {
        // A listed key counts only when it holds a string. If "name" or "label" holds an object,
        // the other branch descends into it and finds the names inside.
        if (it.value().isString() && nameKeys.contains(it.key()))
            it.value() = longName(it.value().toString(), spaced);
        else
            it.value() = withLongNames(it.value(), spaced);
    }
    return object;
}

// A copy of the sample site's data in `to`, every name grown long. False when a file cannot be
// written.
bool writeLongNameSamples(const QString &from, const QString &to, bool spaced)
{
    QDirIterator files(from, QDir::Files, QDirIterator::Subdirectories);
    while (files.hasNext()) {
        const QString path = files.next();
        // Keeps the folder layout: with `from` as /s, the file /s/a/b.json lands in `to` +
        // /a/b.json. `from` must not end in a slash, or the separator after `to` would be lost.
        const QString target = to + path.mid(from.size());
        // Opening a file for writing does not create its folders, so they are made first.
        QDir().mkpath(QFileInfo(target).path());
        QFile in(path);
        QFile out(target);
        if (!in.open(QIODevice::ReadOnly) || !out.open(QIODevice::WriteOnly))
            return false;
        QByteArray bytes = in.readAll();
        const QJsonDocument document = QJsonDocument::fromJson(bytes);
        // Files of other types, and JSON that does not parse, are copied byte for byte.
        if (path.endsWith(u".json") && !document.isNull()) {
            // The top of a document is an object or an array, and withLongNames keeps the kind, so
            // the test on `grown` below picks the matching way to write it back.
            const QJsonValue grown = withLongNames(
                document.isObject() ? QJsonValue(document.object()) : QJsonValue(document.array()), spaced);
            bytes = grown.isObject() ? QJsonDocument(grown.toObject()).toJson()
                                     : QJsonDocument(grown.toArray()).toJson();
        }
        if (out.write(bytes) != bytes.size())
            return false;
    }
    return true;
}

// In scene coordinates, which are the window's own, as QTest's mouse calls expect them.
QPoint centreOf(QQuickItem *item)
{
    return item->mapToScene(QPointF(item->width() / 2, item->height() / 2)).toPoint();
}

// The first shown item of the window made from the QML file `type`.
QQuickItem *findView(QQuickWindow *window, const char *type)
{
    // Searched breadth first, so of several matches the one nearest the root wins. A hidden item
    // is dropped with all its children, which keeps pages that are built but not shown out of the
    // result.
    QList<QQuickItem *> queue{window->contentItem()};
    while (!queue.isEmpty()) {
        QQuickItem *item = queue.takeFirst();
        if (!item->isVisible())
            continue;
        // Qt names such a class after its file plus a suffix like _QMLTYPE_12, whose number
        // varies. Asking for "_QML" right after `type` keeps "PhotosView" from matching a longer
        // name that merely starts the same way.
        const QByteArray name = item->metaObject()->className();
        if (name.startsWith(type) && name.mid(qstrlen(type)).startsWith("_QML"))
            return item;
        queue.append(item->childItems());
    }
    return nullptr;
}

// The `model` property of the shown view, or null when the view is not shown or its model is of
// another type. Callers must check for null.
template <typename Model> Model *modelOf(QQuickWindow *window, const char *type)
{
    QQuickItem *view = findView(window, type);
    return view ? view->property("model").value<Model *>() : nullptr;
}

// The page's scroll area, the largest shown one that scrolls down (in an open sheet, if any),
// moved to its end.
void scrollToEnd(QQuickWindow *window)
{
    // An open sheet lives in the window's overlay layer, so the search starts there when that
    // layer has content; otherwise the page behind the sheet could be the one scrolled.
    QQuickItem *top = window->contentItem();
    for (QQuickItem *layer : top->childItems())
        if (layer->inherits("QQuickOverlay") && layer->isVisible() && !layer->childItems().isEmpty())
            top = layer;
    QQuickItem *page = nullptr;
    QList<QQuickItem *> queue{top};
    while (!queue.isEmpty()) {
        QQuickItem *item = queue.takeFirst();
        if (!item->isVisible())
            continue;
        // Needing more content than height rules out sideways strips and pages that already fit.
        // Comparing areas then prefers the page to a small scrolling box inside it.
        if (item->inherits("QQuickFlickable") && item->property("contentHeight").toReal() > item->height() &&
            (!page || item->width() * item->height() > page->width() * page->height()))
            page = item;
        queue.append(item->childItems());
    }
    if (!page)
        return;
    // A list's content need not start at 0, as its origin can shift while rows are made. With
    // contentHeight 3000, height 700 and originY -200, the end is at 2100.
    const qreal end =
        page->property("contentHeight").toReal() - page->height() + page->property("originY").toReal();
    page->setProperty("contentY", end);
}

struct Scene
{
    const char *name;
    // Shows the scene; false when it did not come.
    std::function<bool()> show;
};

} // namespace

int main(int argc, char *argv[])
{
    // Comes before the application object, whose constructor chooses the platform plugin.
    preferOffscreen();
    QGuiApplication app(argc, argv);
    // Test mode and the temporary config folder keep the run away from the user's own files and
    // settings. Both are set before the fixture exists, and `home` is declared before it so that
    // the folder outlives it.
    QStandardPaths::setTestModeEnabled(true);
    QTemporaryDir home;
    qputenv("XDG_CONFIG_HOME", home.filePath(QStringLiteral("config")).toUtf8());
    prepareRendering();
    // A wrong argument count leaves the mode empty and ends in the usage message, so argv[2]
    // exists below.
    const QString mode = argc == 3 ? QString::fromLocal8Bit(argv[1]) : QString();
    if (mode != u"spaced" && mode != u"word") {
        std::fprintf(stderr, "usage: velmora-longnames-screenshot spaced|word OUTDIR\n");
        return 2;
    }
    const bool spaced = mode == u"spaced";
    const QDir out(QString::fromLocal8Bit(argv[2]));
    QDir().mkpath(out.path());
    // Declared before the fixture, so the folder is deleted only after the fixture is gone.
    QTemporaryDir samples;
    if (!writeLongNameSamples(QStringLiteral(VELMORA_SAMPLE_DIR), samples.path(), spaced)) {
        std::fprintf(stderr, "could not write the sample data\n");
        return 1;
    }

    MainWindowFixture f(samples.path());
    if (!f.open())
        return 1;
    QQuickWindow *window = f.window();
    VelmoraApp &velmora = *f.app;
    ContentViewModel &content = *velmora.content();
    // The account's name comes from the sign-in and not from the sample files, so it is lengthened
    // here by hand.
    f.auth.report(HostedAuthUser{SampleSite::memberUid(),
                                 longName(QStringLiteral("Mara Stone"), spaced),
                                 QStringLiteral("mara@example.com"),
                                 {}});
    velmora.windowAppeared();
    settleUntil([&] { return velmora.authStore()->isSignedIn(); });

    // Waits up to ten seconds for `done`: a loaded machine builds the pages slowly.
    const auto waitFor = [&](const std::function<bool()> &done) {
        // Stops at the first success. `done` is then asked once more for the result, so it must
        // bear being called repeatedly.
        for (int i = 0; i < 5 && !settleUntil(done); ++i) {
        }
        return done();
    };
    const auto found = [&](const char *objectName) {
        return waitFor([&] { return f.find(QString::fromLatin1(objectName)) != nullptr; });
    };
    const auto showTab = [&](SidebarTab::Tab tab, const char *ready) {
        // Goes through another tab first, so that the selection is a real change even when `tab`
        // is already selected, as it is when "player" follows "episodes".
        content.setSelectedTab(tab == SidebarTab::home ? SidebarTab::episodes : SidebarTab::home);
        settle(100);
        content.setSelectedTab(tab);
        return found(ready);
    };
    // Does not wait: false when the control is not there yet, so a scene waits for it first.
    const auto click = [&](const char *objectName) {
        QQuickItem *item = f.find(QString::fromLatin1(objectName));
        if (item)
            QTest::mouseClick(window, Qt::LeftButton, {}, centreOf(item));
        return item != nullptr;
    };
    // The page scrolled to its end, where `objectName` shows.
    const auto atEnd = [&](const char *objectName) {
        // Scrolls again on each try, because a list only estimates its height and its end moves as
        // more rows are made.
        return waitFor([&] {
            scrollToEnd(window);
            return f.find(QString::fromLatin1(objectName)) != nullptr;
        });
    };
    // Looked up on each use and not kept, since the view exists only while its page is shown.
    const auto messages = [&] { return modelOf<MessagesViewModel>(window, "MessagesView"); };
    const auto photos = [&] { return modelOf<PhotosViewModel>(window, "PhotosView"); };

    // The scenes run in this order in one window, and many continue from the one before:
    // "band-end" scrolls the page "band" opened, and "settings" closes the sheet of
    // "profile-sheet". Moving or removing one can break the next.
    const QList<Scene> scenes{
        {"home", [&] { return showTab(SidebarTab::home, "topicsSection") && found("followingSection"); }},
        {"episodes", [&] { return showTab(SidebarTab::episodes, "episodeCard"); }},
        {"player",
         [&] {
             // The comments are the page's rows, made only as they come near its view: wait for
             // them to load, not for a row, which the smaller window may not make yet.
             return showTab(SidebarTab::episodes, "episodeCard") && click("episodeCard") &&
                    found("commentsHeading") && waitFor([&] {
                        QQuickItem *page = f.find(QStringLiteral("playerPage"));
                        return page && page->property("count").toInt() > 0;
                    });
         }},
        {"player-comments", [&] { return atEnd("commentRow"); }},
        {"bands", [&] { return showTab(SidebarTab::bands, "bandCard"); }},
        {"band",
         [&] {
             // Selected by the sample's original id, which works because ids are not among
             // nameKeys and so are not lengthened.
             content.selectBand(QStringLiteral("velvet-static"));
             return found("bandName") && found("relatedBandCard");
         }},
        {"band-end", [&] { return atEnd("pageCommentRow"); }},
        {"guests", [&] { return showTab(SidebarTab::guests, "guestList"); }},
        {"guest",
         [&] {
             content.selectGuest(QStringLiteral("dana-reyes"));
             return found("guestName") && found("coGuestChip");
         }},
        {"guest-end", [&] { return atEnd("pageCommentRow"); }},
        {"vazavar", [&] { return showTab(SidebarTab::vazavar, "topicRow"); }},
        {"topic",
         [&] {
             content.selectTopic(101);
             return found("topicTitle") && found("relatedTopicCard");
         }},
        {"topic-end", [&] { return atEnd("composer"); }},
        {"messages",
         [&] {
             showTab(SidebarTab::home, "homeView");
             content.sendMessage(QStringLiteral("sample-member-2"));
             // Waits for both the conversation list and the messages of the open thread, so the
             // picture has neither half empty.
             return waitFor([&] {
                 MessagesViewModel *m = messages();
                 return m && m->conversations().size() == 5 && m->thread() &&
                        !m->thread()->messages().isEmpty();
             });
         }},
        {"messages-new",
         [&] {
             MessagesViewModel *m = messages();
             if (!m)
                 return false;
             m->setShowNewMessage(true);
             settle(200);
             m->setNewMessageQuery(QStringLiteral("r"));
             // The search delay runs on the fixture's clock, so waiting in real time would not end
             // it. The clock must move after the query is set, as that starts the delay.
             f.clock.advance(MessagesViewModel::kSearchDebounce);
             return waitFor([&] { return !m->newMessageResults().isEmpty(); });
         }},
        {"notifications",
         [&] {
             // Closes the sheet left open by "messages-new". The Messages page may not be shown
             // when VELMORA_SCENES has skipped those scenes.
             if (MessagesViewModel *m = messages())
                 m->setShowNewMessage(false);
             return showTab(SidebarTab::notifications, "notificationList");
         }},
        {"notifications-end", [&] { return atEnd("notificationList"); }},
        {"search",
         [&] {
             if (!showTab(SidebarTab::search, "searchTab"))
                 return false;
             auto *search = modelOf<SearchViewModel>(window, "SearchView");
             if (!search)
                 return false;
             search->setQuery(QStringLiteral("Iron"));
             search->submit();
             return found("featuredBandCard") && found("searchEpisodeCard");
         }},
        {"search-topics",
         [&] {
             // Reuses the search page of the scene before and fails if it is not shown.
             auto *search = modelOf<SearchViewModel>(window, "SearchView");
             if (!search)
                 return false;
             search->setQuery(QStringLiteral("heaviest"));
             search->submit();
             return atEnd("searchTopicRow");
         }},
        {"photos", [&] { return showTab(SidebarTab::photos, "photoCard"); }},
        {"photos-lightbox",
         [&] {
             PhotosViewModel *p = photos();
             if (!p)
                 return false;
             p->selectPhoto(0);
             return found("uploaderName");
         }},
        {"member",
         [&] {
             content.selectUser(QStringLiteral("sample-member-2"));
             return found("profileName") && found("recentTopics");
         }},
        {"member-end", [&] { return atEnd("recentTopics"); }},
        {"profile-sheet",
         [&] {
             content.closeUser();
             velmora.sidebar()->setShowProfile(true);
             return found("profileSheet") && found("displayNameField");
         }},
        {"settings",
         [&] {
             // The profile sheet gets time to close before the settings open, so that the two do
             // not overlap in the picture.
             velmora.sidebar()->setShowProfile(false);
             settle(300);
             velmora.setShowSettings(true);
             return found("blockedUsersSection") && found("unblockButton");
         }},
        {"settings-end", [&] { return atEnd("dangerZoneSection"); }},
    };

    int failures = 0;
    // The default size is read here, before the loop first resizes the window.
    const QList<QSize> sizes{{1000, 700}, window->size()};
    for (const QSize &size : sizes) {
        window->resize(size);
        settle(200);
        for (const Scene &scene : scenes) {
            // VELMORA_SCENES=player,band shows only the scenes whose names start so.
            const QStringList only = qEnvironmentVariable("VELMORA_SCENES").split(u',', Qt::SkipEmptyParts);
            // An unset or empty variable runs everything. "band" picks bands, band and band-end,
            // while "band-end" alone skips the scene that opens its page.
            if (!only.isEmpty() && std::none_of(only.cbegin(), only.cend(), [&](const QString &start) {
                    return QLatin1String(scene.name).startsWith(start);
                }))
                continue;
            const QString name = QStringLiteral("%1x%2-%3")
                                     .arg(size.width())
                                     .arg(size.height())
                                     .arg(QString::fromLatin1(scene.name));
            // A scene that did not come is still pictured and checked, so its PNG shows what was
            // there instead.
            if (!scene.show()) {
                std::fprintf(stderr, "%s: the scene did not come\n", qPrintable(name));
                ++failures;
            }
            // The pointer rests on the sidebar, so no card is lifted by it.
            QTest::mouseMove(window, QPoint(8, window->height() / 2));
            // Lets animations and the hover change from the pointer's move finish before the
            // picture and the measuring.
            settle(400);
            if (!window->grabWindow().save(out.filePath(name + QStringLiteral(".png")))) {
                std::fprintf(stderr, "%s: could not be saved\n", qPrintable(name));
                ++failures;
            }
            const QStringList problems = overflowProblems(window);
            for (const QString &problem : problems)
                std::fprintf(stderr, "%s: %s\n", qPrintable(name), qPrintable(problem));
            // Each overflow counts by itself, but the exit code only asks whether the total is
            // zero.
            failures += int(problems.size());
        }
        // The last scenes leave the settings open. They are closed so that the next size starts
        // from the plain window.
        velmora.setShowSettings(false);
        settle(300);
    }

    // The warnings of both sizes are counted together and add one failure, however many there are.
    if (qmlWarningCount() > 0) {
        std::fprintf(stderr, "%d QML warning(s)\n", qmlWarningCount());
        ++failures;
    }
    std::printf("saved the scenes in %s\n", qPrintable(out.path()));
    return failures == 0 ? 0 : 1;
}
