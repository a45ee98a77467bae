// Checks the symbol table against the icon theme and the views, and renders it as one PNG:
//   velmora-symbols-screenshot OUT.png
// Fails when a symbol that a view or the sidebar names is not in the table, when the table
// names an icon the theme does not have, when two symbols draw the same picture (a symbol and
// its ".fill" form above all: a state and its opposite would look alike) or one draws the
// theme's folder or missing-icon picture, when a view draws a theme icon other than through the
// shared symbol item, when a symbol is not drawn at its item's size, or on any QML warning.
#include "RenderSupport.h"
#include "SidebarTab.h"
#include "SymbolIcon.h"

#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QIcon>
#include <QImage>
#include <QQmlEngine>
#include <QQuickView>
#include <QRegularExpression>
#include <QSet>
#include <algorithm>
#include <cstdio>

namespace {

using namespace RenderSupport;

// Above this share of common pixels two pictures count as the same drawing.
constexpr double kAlike = 0.9;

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

// The shape of a theme icon as a tint leaves it, at `size` pixels: where it is opaque.
QImage shapeOf(const QString &iconName, int size)
{
    const QImage image = QIcon::fromTheme(iconName)
                             .pixmap(QSize(size, size), 1.0)
                             .toImage()
                             .convertToFormat(QImage::Format_ARGB32);
    QImage shape(size, size, QImage::Format_Grayscale8);
    shape.fill(0);
    for (int y = 0; y < std::min(size, image.height()); ++y)
        for (int x = 0; x < std::min(size, image.width()); ++x)
            if (qAlpha(image.pixel(x, y)) > 96)
                shape.setPixel(x, y, 255);
    return shape;
}

// How much two shapes cover alike: the pixels both cover over those either covers.
double likeness(const QImage &a, const QImage &b)
{
    int both = 0;
    int either = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const bool inA = qGray(a.pixel(x, y)) > 0;
            const bool inB = qGray(b.pixel(x, y)) > 0;
            both += inA && inB;
            either += inA || inB;
        }
    return either == 0 ? 1.0 : double(both) / either;
}

// Symbols that may look alike, as they mean the same: speech bubbles for comments and
// conversations, and the reply arrow, which is never a state beside its filled form.
const QList<QSet<QString>> kAlikeGroups = {
    {QStringLiteral("bubble.left"), QStringLiteral("bubble.right"),
     QStringLiteral("bubble.left.and.bubble.right")},
    {QStringLiteral("arrowshape.turn.up.left"), QStringLiteral("arrowshape.turn.up.left.fill")},
};

bool mayLookAlike(const QString &a, const QString &b)
{
    return std::any_of(kAlikeGroups.cbegin(), kAlikeGroups.cend(),
                       [&](const QSet<QString> &group) { return group.contains(a) && group.contains(b); });
}

// Views (QML files) that reach for the controls' private module or draw theme icons
// themselves: only the shared symbol item may, so every symbol is drawn at its item's size.
QStringList viewsDrawingIconsThemselves(const QString &qmlDir)
{
    static const QRegularExpression privateModule(QStringLiteral(R"(^\s*import\s+QtQuick\.Controls\.impl\b)"),
                                                  QRegularExpression::MultilineOption);
    static const QRegularExpression iconImage(QStringLiteral(R"(\bIconImage\s*\{)"));
    const QString symbolItem = QDir(qmlDir).filePath(QStringLiteral("DesignSystem/SymbolImage.qml"));
    QStringList found;
    QDirIterator it(qmlDir, {QStringLiteral("*.qml")}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        QFile file(path);
        if (QFileInfo(path) == QFileInfo(symbolItem) || !file.open(QIODevice::ReadOnly))
            continue;
        const QString text = QString::fromUtf8(file.readAll());
        if (privateModule.match(text).hasMatch())
            found << path + QStringLiteral(": imports QtQuick.Controls.impl");
        if (iconImage.match(text).hasMatch())
            found << path + QStringLiteral(": draws an IconImage of its own");
    }
    return found;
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

    // Every symbol a picture of its own at the sizes the views use (the theme draws some icons
    // anew for each size), and none the theme's picture of a missing icon or of a folder (the
    // folder symbol aside).
    for (const int size : {16, 32}) {
        QMap<QString, QImage> shapes;
        for (const QString &symbol : table)
            shapes.insert(symbol, shapeOf(SymbolIcon::themeName(symbol), size));
        const QImage missing = shapeOf(QStringLiteral("image-missing"), size);
        const QImage folder = shapeOf(QStringLiteral("folder"), size);
        for (auto a = shapes.cbegin(); a != shapes.cend(); ++a) {
            if (likeness(a.value(), missing) > kAlike ||
                (a.key() != u"folder" && likeness(a.value(), folder) > kAlike)) {
                std::fprintf(stderr,
                             "symbol \"%s\" draws a stand-in at %d px (%s), not a picture of its own\n",
                             qPrintable(a.key()), size, qPrintable(SymbolIcon::themeName(a.key())));
                ++problems;
            }
            for (auto b = std::next(a); b != shapes.cend(); ++b)
                if (likeness(a.value(), b.value()) > kAlike && !mayLookAlike(a.key(), b.key())) {
                    std::fprintf(stderr, "symbols \"%s\" and \"%s\" draw alike at %d px (%s, %s)\n",
                                 qPrintable(a.key()), qPrintable(b.key()), size,
                                 qPrintable(SymbolIcon::themeName(a.key())),
                                 qPrintable(SymbolIcon::themeName(b.key())));
                    ++problems;
                }
        }
    }

    for (const QString &fault : viewsDrawingIconsThemselves(QStringLiteral(VELMORA_QML_DIR))) {
        std::fprintf(stderr, "%s\n", qPrintable(fault));
        ++problems;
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
    problems += printSymbolProblems(view.rootObject());
    if (qmlWarningCount() > 0)
        ++problems;
    return problems == 0 ? 0 : 1;
}
