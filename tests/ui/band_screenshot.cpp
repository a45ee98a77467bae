// The band and guest pages in the app's window against the sample site, saved as a PNG:
//   velmora-band-screenshot full|bare|signedout|loading|error|guest|honorary|comments|
//                           commentssignedout OUT.png
// "full" is a signed-in member on a band with every section; "bare" a band without albums or
// statistics; "guest" a guest linked to a member, "honorary" one of the show's dogs. Fails on
// any QML warning. "comments" is the band's comments with a reply being written, and
// "commentssignedout" the same comments signed out.
#include "MainWindowFixture.h"
#include "PageCommentsViewModel.h"
#include "RenderSupport.h"
#include "SampleSite.h"

#include <QGuiApplication>
#include <QImage>
#include <QQuickItem>
#include <QQuickWindow>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <cstdio>

using namespace RenderSupport;

int main(int argc, char *argv[])
{
    preferOffscreen();
    QTemporaryDir home;
    qputenv("XDG_CONFIG_HOME", home.filePath("config").toUtf8());
    QGuiApplication app(argc, argv);
    QStandardPaths::setTestModeEnabled(true);
    prepareRendering();
    const QStringList args = app.arguments();
    if (args.size() < 3) {
        std::fprintf(
            stderr,
            "usage: velmora-band-screenshot full|bare|signedout|loading|error|guest|honorary|comments|"
            "commentssignedout OUT.png\n");
        return 2;
    }
    const QString mode = args[1];
    MainWindowFixture f;
    if (mode == u"error")
        f.site.setReply("GET", "/api/bands.php",
                        FakeReply::json(R"({"ok":false,"error":"Unavailable"})", 503));
    if (mode == u"loading")
        f.site.setReply("GET", "/api/bands.php", FakeReply::json("{}").held());
    if (!f.open())
        return 1;
    f.window()->resize(1300, 1000);
    if (mode == u"signedout" || mode == u"commentssignedout")
        f.auth.report(std::nullopt);
    else
        f.auth.report(HostedAuthUser{
            SampleSite::memberUid(), QStringLiteral("Mara Stone"), QStringLiteral("mara@example.com"), {}});
    settle(300);
    f.app->content()->setSelectedTab(SidebarTab::bands);
    if (mode == u"guest" || mode == u"honorary")
        f.app->content()->selectGuest(mode == u"guest" ? QStringLiteral("dana-reyes")
                                                       : QStringLiteral("biscuit"));
    else
        f.app->content()->selectBand(mode == u"bare" ? QStringLiteral("thunder-parade")
                                                     : QStringLiteral("velvet-static"));
    settle(2500);
    if (mode.startsWith(u"comments")) {
        QQuickItem *section = f.find(QStringLiteral("bandPageComments"));
        QQuickItem *page = f.find(QStringLiteral("bandPage"));
        if (!section || !page)
            return 1;
        auto *content = page->property("contentItem").value<QQuickItem *>();
        page->setProperty("contentY", section->mapToItem(content, QPointF()).y() - 40);
        auto *comments = section->property("model").value<PageCommentsViewModel *>();
        if (mode == u"comments" && comments) {
            comments->toggleReply(501);
            comments->composer()->setText(QStringLiteral("Were you near the front?"));
        }
        settle(800);
    }
    const QImage image = f.window()->grabWindow();
    const int symbolFaults = printSymbolProblems(f.window()->contentItem());
    f.site.releaseHeld();
    if (image.isNull() || !image.save(args[2]))
        return 1;
    std::printf("saved %s\n", qPrintable(args[2]));
    return qmlWarningCount() == 0 && symbolFaults == 0 ? 0 : 1;
}
