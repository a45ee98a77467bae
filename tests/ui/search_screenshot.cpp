// Renders the Search tab on its real model against the sample site and saves a PNG:
//   velmora-search-screenshot prompt|searching|results|topics|noresults|error OUT.png
// Any QML warning, and any expected text missing, cut short or overlapping, fails the run.
#include "PlayerFixture.h"
#include "RenderSupport.h"
#include "SampleSite.h"
#include "SearchViewModel.h"

#include <QGuiApplication>
#include <QImage>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickView>
#include <QTemporaryDir>
#include <cstdio>

using namespace RenderSupport;

// Exit code 2 means wrong arguments, 1 a failed step or a scene with problems, 0 a saved picture
// without problems. The replies are put in place before the model is built, the search runs before
// anything is judged, and the texts are checked before the picture is written.
int main(int argc, char **argv)
{
    // Declared before the fixture and the application, so the folder is removed only after both
    // are gone. The variables are set before either exists, so paths worked out later already
    // point here.
    QTemporaryDir home;
    // The watch history stays out of the user's folders.
    for (const char *name : {"XDG_DATA_HOME", "XDG_CACHE_HOME", "XDG_CONFIG_HOME"})
        qputenv(name, home.filePath(QString::fromLatin1(name)).toUtf8());
    preferOffscreen();
    QGuiApplication app(argc, argv);
    prepareRendering();
    const QStringList args = app.arguments();
    const QStringList modes{"prompt", "searching", "results", "topics", "noresults", "error"};
    if (args.size() != 3 || !modes.contains(args[1])) {
        std::fprintf(stderr, "usage: velmora-search-screenshot %s OUT.png\n", qPrintable(modes.join('|')));
        return 2;
    }
    const QString mode = args[1];
    PlayerFixture f;
    SampleSite::install(f.site, QStringLiteral(VELMORA_SAMPLE_DIR));
    // The answer is held back, so the model is still searching when the picture is taken.
    if (mode == u"searching")
        f.site.setReply("GET", "/api/search.php", FakeReply::json("{}").held());
    // This answer is valid JSON with an episodes part alone, so the error scene comes from its
    // content and not from a parse failure.
    if (mode == u"error")
        f.site.setReply("GET", "/api/search.php",
                        FakeReply::json(R"({"episodes":{"results":[],"total":0}})"));
    // Declared before the view, so that the view and its bindings are destroyed first and never
    // outlive the model.
    SearchViewModel model(f.client.get(), &f.clock, f.settings->siteBaseURL(), f.history.get(), nullptr);

    QQuickView view;
    view.engine()->addImportPath(QStringLiteral("qrc:/qt/qml"));
    // Initial properties apply when the root object is created, which setSource starts, so they
    // must be set before it.
    view.setInitialProperties({{QStringLiteral("model"), QVariant::fromValue(&model)}});
    view.setResizeMode(QQuickView::SizeRootObjectToView);
    view.setColor(QColor(17, 17, 17));
    view.setSource(QUrl(QStringLiteral("qrc:/qt/qml/Velmora/SearchView.qml")));
    if (view.status() != QQuickView::Ready)
        return 1;
    view.resize(1100, 900);
    view.show();

    QStringList expected{"All", "Episodes", "Vaza Var", "Sort", "Relevant", "Date", "All Time"};
    if (mode == u"prompt")
        expected << "Search across episodes, topics, and comments";
    if (mode != u"prompt") {
        model.setQuery(mode == u"noresults" ? QStringLiteral("zzz nothing")
                       : mode == u"topics"  ? QStringLiteral("riff")
                                            : QStringLiteral("fog"));
        if (mode == u"topics")
            model.setSearchTab(SearchTab::vazavar);
        model.submit();
        // "searching" skips the wait because its held answer would keep isSearching true until the
        // wait gave up.
        if (mode != u"searching" && !settleUntil([&] { return !model.isSearching(); }))
            return 1;
    }
    if (mode == u"searching")
        expected << "Searching...";
    // The count is read once the search has ended: with an episodeCount of 3 the label must read
    // "Episodes (3)".
    if (mode == u"results")
        expected << "Featured Band"
                 << "Iron Fog"
                 << "Episodes (" + QString::number(model.episodeCount()) + ")";
    if (mode == u"topics")
        expected << "Vaza Var Topics (" + QString::number(model.topicCount()) + ")";
    if (mode == u"noresults")
        expected << "No results for \"zzz nothing\"";
    if (mode == u"error")
        expected << "Retry";
    settle(1500);
    QStringList problems = sceneProblems(view.rootObject(), expected);
    const QImage image = view.grabWindow();
    // The picture is saved before the problems are printed, so a failing scene can still be looked
    // at.
    if (image.isNull() || !image.save(args[2]))
        return 1;
    if (qmlWarningCount() > 0)
        problems << QStringLiteral("%1 QML warning(s)").arg(qmlWarningCount());
    for (const QString &p : problems)
        std::fprintf(stderr, "%s\n", qPrintable(p));
    if (!problems.isEmpty())
        return 1;
    std::printf("saved %s\n", qPrintable(args[2]));
    return 0;
}
