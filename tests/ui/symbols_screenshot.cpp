// Checks the symbol table against the icon theme and the views, and renders it as one PNG:
//   velmora-symbols-screenshot OUT.png
// Fails when a symbol that a view or the sidebar names is not in the table, when the table
// names an icon the theme does not have, when a symbol and its ".fill" form draw the same
// picture (a state and its opposite would look alike), or on any QML warning.
#include "RenderSupport.h"
#include "SidebarTab.h"
#include "SymbolIcon.h"

#include <QDirIterator>
#include <QFile>
#include <QGuiApplication>
#include <QIcon>
#include <QImage>
#include <QQmlEngine>
#include <QQuickView>
#include <QRegularExpression>
#include <QSet>
#include <cstdio>

namespace {

using namespace RenderSupport;

// Symbol names as the views write them: string literals on lines that hand a symbol to an
// icon ("symbol: …", "themeName(…)"), ternaries included.
QMap<QString, QString> symbolsInViews(const QString &qmlDir)
{
    static const QRegularExpression iconLine(QStringLiteral(R"(\bsymbol\s*:|themeName\()"));
    static const QRegularExpression literal(QStringLiteral(R"re("([a-z][a-z0-9]*(?:\.[a-z0-9]+)*)")re"));
    QMap<QString, QString> found; // symbol → where
    QDirIterator it(qmlDir, {QStringLiteral("*.qml")}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        QFile file(it.next());
        if (!file.open(QIODevice::ReadOnly))
            continue;
        int lineNumber = 0;
        while (!file.atEnd()) {
            const QString line = QString::fromUtf8(file.readLine());
            ++lineNumber;
            if (!iconLine.match(line).hasMatch())
                continue;
            for (const auto &m : literal.globalMatch(line))
                found.insert(m.captured(1), QStringLiteral("%1:%2").arg(file.fileName()).arg(lineNumber));
        }
    }
    for (SidebarTab::Tab tab : SidebarTab::allCases())
        found.insert(SidebarTab::icon(tab), QStringLiteral("sidebar tab ") + SidebarTab::rawValue(tab));
    return found;
}

// The icon as the views draw it, tinted, so only its shape counts.
QImage drawn(const QString &symbol)
{
    QImage image = QIcon::fromTheme(SymbolIcon::themeName(symbol)).pixmap(32, 32).toImage();
    return image.convertToFormat(QImage::Format_ARGB32);
}

} // namespace

int main(int argc, char *argv[])
{
    preferOffscreen();
    QGuiApplication app(argc, argv);
    prepareRendering();
    if (argc != 2) {
        std::fprintf(stderr, "usage: velmora-symbols-screenshot OUT.png\n");
        return 2;
    }

    int problems = 0;
    const QStringList table = SymbolIcon::symbols();
    const QMap<QString, QString> used = symbolsInViews(QStringLiteral(VELMORA_QML_DIR));
    for (auto it = used.cbegin(); it != used.cend(); ++it)
        if (!table.contains(it.key())) {
            std::fprintf(stderr, "%s: symbol \"%s\" is not in the table\n", qPrintable(it.value()),
                         qPrintable(it.key()));
            ++problems;
        }
    for (const QString &symbol : table) {
        const QString name = SymbolIcon::themeName(symbol);
        if (name.startsWith(u"image-missing") || !QIcon::hasThemeIcon(name)) {
            std::fprintf(stderr, "symbol \"%s\": the theme %s has no icon \"%s\"\n", qPrintable(symbol),
                         SymbolIcon::kThemeName, qPrintable(name));
            ++problems;
        }
    }

    for (const QString &symbol : table) {
        const QString filled = symbol + QStringLiteral(".fill");
        if (!table.contains(filled))
            continue;
        const QImage outline = drawn(symbol);
        if (outline.isNull() || outline == drawn(filled)) {
            std::fprintf(stderr, "symbols \"%s\" and \"%s\" draw the same picture\n", qPrintable(symbol),
                         qPrintable(filled));
            ++problems;
        }
    }

    QQuickView view;
    view.engine()->addImportPath(QStringLiteral("qrc:/qt/qml"));
    view.setResizeMode(QQuickView::SizeRootObjectToView);
    view.setSource(QUrl::fromLocalFile(QStringLiteral(VELMORA_UI_DIR "/SymbolGallery.qml")));
    if (view.status() != QQuickView::Ready)
        return 1;
    const int rows = int(table.size() + 3) / 4;
    view.resize(4 * 330 + 5 * 16, rows * 64 + 32);
    view.show();
    settle(300);
    const QImage image = view.grabWindow();
    if (image.isNull() || !image.save(QString::fromLocal8Bit(argv[1])))
        return 1;
    std::printf("saved %s: %d symbols, %d named by the views\n", argv[1], int(table.size()),
                int(used.size()));
    if (qmlWarningCount() > 0)
        ++problems;
    return problems == 0 ? 0 : 1;
}
