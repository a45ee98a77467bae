/*
 * Walks a Qt Quick item tree and turns layout faults into lines of text, by class name and
 * property, without Qt's private headers. sceneProblems gathers the shown texts with their glyph
 * rectangles in window coordinates and checks these against the expectations, the window, clipping
 * ancestors and each other, then adds the symbol faults. overflowProblems gathers controls and
 * scroll areas, and misfit climbs from a control towards the window, narrowing the rectangle to
 * what is still in sight. The warning count and the earlier message handler are file-wide state,
 * and prepareRendering must run before the count means anything.
 */
#include "RenderSupport.h"

#include "SymbolIcon.h"

#include <QBuffer>
#include <QEventLoop>
#include <QIcon>
#include <QImage>
#include <QJSValue>
#include <QQuickItem>
#include <QQuickStyle>
#include <QQuickWindow>
#include <QTextDocument>
#include <QTimer>
#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {

// Rises for the life of the process; nothing here sets it back to zero.
int qmlWarnings = 0;
// Null until prepareRendering stores the handler it displaced; countingHandler calls it without a
// check, so it must not be installed by another route.
QtMessageHandler previousHandler = nullptr;

// Counts and then passes the message on unchanged, so the output stays as it was before the
// handler was installed.
void countingHandler(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    // The colon is part of the test: "Main.qml:12: ..." names a place in a file and counts, while
    // a message that merely mentions "Main.qml" does not.
    if (type != QtDebugMsg && type != QtInfoMsg && message.contains(QStringLiteral(".qml:")))
        ++qmlWarnings;
    previousHandler(type, context, message);
}

// A text item as it appears: its words as plain text and the rectangle its glyphs take, in
// window coordinates.
struct ShownText
{
    // Borrowed from the scene. sceneProblems still reads the item's properties and parents after
    // the walk, so the tree must not change in between.
    QQuickItem *item;
    QString text;
    QRectF painted;
};

// inherits() goes up the meta-object chain, so subclasses such as a control's mnemonic label count
// as text too.
bool isTextItem(const QQuickItem *item)
{
    return item->inherits("QQuickText") || item->inherits("QQuickTextEdit") ||
           item->inherits("QQuickTextInput");
}

qreal effectiveOpacity(const QQuickItem *item)
{
    qreal opacity = 1;
    for (; item; item = item->parentItem())
        opacity *= item->opacity();
    return opacity;
}

QString richToPlain(QQuickItem *item)
{
    // A text edit may hold its text as markup, so it is asked for the characters from 0 to its
    // length, which come back plain.
    if (item->inherits("QQuickTextEdit")) {
        QString text;
        const int length = item->property("length").toInt();
        QMetaObject::invokeMethod(item, "getText", Q_RETURN_ARG(QString, text), Q_ARG(int, 0),
                                  Q_ARG(int, length));
        return text;
    }
    QString text = item->property("text").toString();
    // A control's label reads its text as a mnemonic: "&&" shows as "&", a lone "&" not at all.
    if (item->inherits("QQuickMnemonicLabel")) {
        QString shown;
        for (qsizetype i = 0; i < text.size(); ++i) {
            // Steps over the ampersand and takes the character after it: "&File" gives "File" and
            // "&&" gives "&". An ampersand at the very end has nothing after it and is kept.
            if (text.at(i) == u'&' && i + 1 < text.size())
                ++i;
            shown.append(text.at(i));
        }
        text = shown;
    }
    const int format = item->property("textFormat").toInt();
    // Automatic format is decided by the same Qt guess on the text, after mnemonics are resolved.
    const bool rich = format == Qt::RichText || format == 4 /* Text.StyledText */ ||
                      (format == Qt::AutoText && Qt::mightBeRichText(text));
    if (!item->inherits("QQuickText") || !rich)
        return text;
    // Lets Qt's own HTML reader drop the tags and decode entities, so "<b>A</b> &amp; B" becomes
    // "A & B".
    QTextDocument document;
    document.setHtml(text);
    return document.toPlainText();
}

// The words as a reader sees them: paragraph and line separators as line breaks, no-break
// spaces as spaces, no blanks at either end.
QString plainText(QQuickItem *item)
{
    QString text = richToPlain(item);
    text.replace(QChar::ParagraphSeparator, u'\n').replace(QChar::LineSeparator, u'\n');
    text.replace(QChar::Nbsp, u' ');
    // sceneProblems compares this result for equality, so expected texts must be written in this
    // form. A text of blanks alone ends up empty and is not collected.
    return text.trimmed();
}

// Where the glyphs sit inside the item: its content size placed by padding and alignment.
QRectF paintedRect(QQuickItem *item)
{
    // A property the item does not have reads as an invalid variant and so as 0, which suits items
    // without padding.
    const qreal left = item->property("leftPadding").toReal();
    const qreal top = item->property("topPadding").toReal();
    const qreal width = item->width() - left - item->property("rightPadding").toReal();
    const qreal height = item->height() - top - item->property("bottomPadding").toReal();
    const qreal contentWidth = item->property("contentWidth").toReal();
    const qreal contentHeight = item->property("contentHeight").toReal();
    // The effective value is read because mirroring for right-to-left layouts can swap left and
    // right against the value that was set.
    const int horizontal = item->property("effectiveHorizontalAlignment").toInt();
    const int vertical = item->property("verticalAlignment").toInt();
    // With width 100, paddings of 10 and content 40 wide, 80 remain: right alignment puts x at 10
    // + 40 = 50, centring at 10 + 20 = 30, and anything else leaves it at 10.
    qreal x = left;
    if (horizontal & Qt::AlignRight)
        x += width - contentWidth;
    else if (horizontal & Qt::AlignHCenter)
        x += (width - contentWidth) / 2;
    qreal y = top;
    if (vertical & Qt::AlignBottom)
        y += height - contentHeight;
    else if (vertical & Qt::AlignVCenter)
        y += (height - contentHeight) / 2;
    return item->mapRectToScene(QRectF(x, y, contentWidth, contentHeight));
}

// Appends in tree order, a parent before its children. A hidden or faded item ends the walk of its
// branch, since its children inherit both states.
void collectShownTexts(QQuickItem *item, QList<ShownText> &found)
{
    if (!item->isVisible() || effectiveOpacity(item) < 0.01)
        return;
    // An item without size is not recorded itself, but its children are still walked because they
    // may have a size.
    if (isTextItem(item) && item->width() > 0 && item->height() > 0) {
        const QString text = plainText(item);
        if (!text.isEmpty())
            found.append({item, text, paintedRect(item)});
    }
    for (QQuickItem *child : RenderSupport::walkedChildren(item))
        collectShownTexts(child, found);
}

// Keeps a report to one line: runs of white space become single spaces, and longer texts are cut
// to 37 characters plus three dots, 40 in all.
QString quoted(const QString &text)
{
    QString line = text.simplified();
    if (line.size() > 40)
        line = line.left(37) + QStringLiteral("...");
    return u'"' + line + u'"';
}

// Rectangles that meet at an edge, or overlap by less than a pixel, do not count.
bool overlap(const QRectF &a, const QRectF &b)
{
    const QRectF both = a.intersected(b);
    return both.width() > 1 && both.height() > 1;
}

// Allows half a pixel on each side for fractional layout: a right edge at 100.4 is within 100, one
// at 100.6 is not.
bool within(const QRectF &inner, const QRectF &outer)
{
    return outer.adjusted(-0.5, -0.5, 0.5, 0.5).contains(inner);
}

// Gives the named ancestors from the outermost inwards, as in "page/list/icon". Items without an
// object name are passed over.
QString itemPath(const QQuickItem *item)
{
    QStringList names;
    for (; item; item = item->parentItem())
        if (!item->objectName().isEmpty())
            names.prepend(item->objectName());
    return names.join(u'/');
}

// Theme icons as drawn: the picture painted at its item's size, made for that size (not larger).
void collectSymbolFaults(QQuickItem *item, QStringList &faults)
{
    if (!item->isVisible() || effectiveOpacity(item) < 0.01)
        return;
    if (item->inherits("QQuickIconImage") && item->width() > 0 && item->height() > 0 &&
        item->property("status").toInt() == 1 /* Image.Ready */) {
        const QSizeF box = item->size();
        const QSizeF painted(item->property("paintedWidth").toReal(),
                             item->property("paintedHeight").toReal());
        // The implicit size is that of the loaded picture, before it is scaled to the item.
        const QSizeF made(item->implicitWidth(), item->implicitHeight());
        // Square pictures fill the box; a wide or tall one fills it one way.
        const bool fills =
            std::abs(painted.width() - box.width()) < 1 || std::abs(painted.height() - box.height()) < 1;
        // A 32 pixel picture scaled down into a 24 pixel box is painted at 24 and fills it, yet
        // its made size of 32 breaks this test. A 16 pixel one left at its size fits but does not
        // fill.
        const bool fits = painted.width() <= box.width() + 1 && painted.height() <= box.height() + 1 &&
                          made.width() <= box.width() + 1 && made.height() <= box.height() + 1;
        if (!fills || !fits)
            faults << QStringLiteral("symbol \"%1\" at %2: drawn %3 x %4 (made %5 x %6) in a %7 x %8 box")
                          .arg(item->property("name").toString(), itemPath(item))
                          .arg(painted.width())
                          .arg(painted.height())
                          .arg(made.width())
                          .arg(made.height())
                          .arg(box.width())
                          .arg(box.height());
    }
    for (QQuickItem *child : RenderSupport::walkedChildren(item))
        collectSymbolFaults(child, faults);
}

// A list handed over from QML, as a JavaScript array or a variant list.
QStringList stringList(QVariant value)
{
    // An array from a QML var property arrives wrapped in a QJSValue, which has to be unwrapped
    // before it converts to a list. An invalid variant, from a property the root lacks, gives an
    // empty list.
    if (value.canConvert<QJSValue>())
        value = value.value<QJSValue>().toVariant();
    return value.toStringList();
}

// What a member sees and uses: texts, pictures and symbols, buttons.
bool isControl(QQuickItem *item)
{
    if (isTextItem(item))
        return !plainText(item).isEmpty();
    // Symbols pass as QQuickImage, from which the icon image class derives.
    return item->inherits("QQuickImage") || item->inherits("QQuickAbstractButton");
}

// An item's own rectangle in window coordinates (a text's bounding rectangle is its text's).
QRectF itemRect(QQuickItem *item)
{
    return item->mapRectToScene(QRectF(0, 0, item->width(), item->height()));
}

// The rectangle a control takes on screen: a text's glyphs (a field's text scrolls inside it).
QRectF shownRect(QQuickItem *item)
{
    if (isTextItem(item) && !item->inherits("QQuickTextInput"))
        return paintedRect(item);
    return itemRect(item);
}

// Types defined in QML get a generated suffix, so "Card_QMLTYPE_12" is cut to "Card". Without such
// a suffix the class name stays whole.
QString typeName(const QQuickItem *item)
{
    const QString name = QString::fromLatin1(item->metaObject()->className());
    const qsizetype cut = name.indexOf(QLatin1String("_QML"));
    return cut > 0 ? name.left(cut) : name;
}

QString described(QQuickItem *item)
{
    QString name = item->objectName().isEmpty() ? typeName(item) : item->objectName();
    if (isTextItem(item))
        name += u' ' + quoted(plainText(item));
    return name;
}

QString placed(const QRectF &r)
{
    return QStringLiteral("(%1,%2 %3x%4)").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
}

// The ways a scroll area moves its content.
struct Axes
{
    bool horizontal = false;
    bool vertical = false;
};

// misfit tolerates overflow along the axes given here and reports it across them.
Axes scrollAxes(QQuickItem *flickable)
{
    if (flickable->inherits("QQuickListView")) {
        const bool across = flickable->property("orientation").toInt() == Qt::Horizontal;
        return {across, !across};
    }
    if (flickable->inherits("QQuickGridView")) {
        const bool down = flickable->property("flow").toInt() == 0; // left to right, then down
        return {!down, down};
    }
    switch (flickable->property("flickableDirection").toInt()) {
    case 1: // horizontal
        return {true, false};
    case 2: // vertical
        return {false, true};
    case 3: // both
        return {true, true};
    default: {
        // Automatic: a strip that only fits sideways scrolls sideways; anything taller scrolls
        // down, and content wider than it is a fault.
        const qreal width = flickable->width(), height = flickable->height();
        // In a 300 x 40 area, content of 600 x 40 makes a strip that scrolls sideways. Content of
        // 600 x 400 in 300 x 200 counts as scrolling down, so its width is reported.
        const bool strip = flickable->property("contentWidth").toReal() > width + 1 &&
                           flickable->property("contentHeight").toReal() <= height + 1;
        return {strip, !strip};
    }
    }
}

// Tests one direction alone, with a pixel of slack at either end, so a caller can ignore the way
// an area scrolls.
bool withinAlong(const QRectF &inner, const QRectF &outer, Qt::Orientation along)
{
    if (along == Qt::Horizontal)
        return inner.left() >= outer.left() - 1 && inner.right() <= outer.right() + 1;
    return inner.top() >= outer.top() - 1 && inner.bottom() <= outer.bottom() + 1;
}

void collectControls(QQuickItem *item, QList<QQuickItem *> &controls, QList<QQuickItem *> &flickables)
{
    if (!item->isVisible() || item->opacity() < 0.01)
        return;
    if (item->width() > 0 && item->height() > 0) {
        if (isControl(item))
            controls.append(item);
        // List and grid views derive from Flickable, so they are gathered here too.
        if (item->inherits("QQuickFlickable"))
            flickables.append(item);
    }
    for (QQuickItem *child : item->childItems())
        collectControls(child, controls, flickables);
}

// The first place where `control` does not fit, or an empty text. The window's own layers (its
// content under the menu bar, the layer of popups) count as the window.
QString misfit(QQuickItem *control, QQuickItem *root)
{
    const bool picture = control->inherits("QQuickImage");
    // Shrinks on the way up: after a scroll area or a picture's clipping frame, just the part
    // still visible is held against the outer items.
    QRectF shown = shownRect(control);
    bool scrolled = false;
    for (QQuickItem *a = control->parentItem(); a && a != root && a->parentItem() != root;
         a = a->parentItem()) {
        QQuickItem *flickable = a->parentItem();
        // Content that scrolls hangs under the flickable's content item. Other children of the
        // flickable, such as a scroll bar placed on it, are treated as lying in an ordinary box.
        if (flickable && flickable->inherits("QQuickFlickable") &&
            flickable->property("contentItem").value<QQuickItem *>() == a) {
            const Axes axes = scrollAxes(flickable);
            const QRectF port = itemRect(flickable);
            // Both cross-axis checks must come before the intersection below, which would cut away
            // the very overflow they look for.
            if (!axes.horizontal && !withinAlong(shown, port, Qt::Horizontal))
                return QStringLiteral("%1 reaches sideways outside %2 %3")
                    .arg(placed(shown), described(flickable), placed(port));
            if (!axes.vertical && !withinAlong(shown, port, Qt::Vertical))
                return QStringLiteral("%1 reaches outside the strip %2 %3")
                    .arg(placed(shown), described(flickable), placed(port));
            // From here on only the part in sight counts, and only what clips it: the area may
            // reach past its holder to leave room for focus rings.
            shown = shown.intersected(port);
            if (shown.isEmpty())
                return {};
            scrolled = true;
            // The loop step then moves on to the flickable's parent, so the area's own box is not
            // tested a second time.
            a = flickable;
            continue;
        }
        if (scrolled && !a->clip())
            continue;
        const QRectF box = itemRect(a);
        // A picture cut to its frame fills it by design: only the part in the frame counts.
        if (picture && a->clip()) {
            shown = shown.intersected(box);
            if (shown.isEmpty())
                return {};
            continue;
        }
        // A holder with no width or no height sets no limit in that direction, as with plain
        // grouping items.
        if ((a->width() > 0 && !withinAlong(shown, box, Qt::Horizontal)) ||
            (a->height() > 0 && !withinAlong(shown, box, Qt::Vertical)))
            return QStringLiteral("%1 leaves %2 %3").arg(placed(shown), described(a), placed(box));
    }
    if (!within(shown, itemRect(root)))
        return QStringLiteral("%1 leaves the window").arg(placed(shown));
    return {};
}
} // namespace

namespace RenderSupport {

QList<QQuickItem *> walkedChildren(const QQuickItem *item)
{
    // The view itself is still visited by the caller; the walk just goes no deeper.
    return item->inherits("QQuickWebEngineView") ? QList<QQuickItem *>() : item->childItems();
}

QStringList sceneProblems(QQuickItem *root, const QStringList &expectedTexts)
{
    QStringList problems;
    QList<ShownText> texts;
    // Starts at the window's content item so that popups and other layers beside the root are
    // seen. A root without a window is walked by itself.
    collectShownTexts(root->window() ? root->window()->contentItem() : root, texts);

    if (qEnvironmentVariableIsSet("VELMORA_LIST_TEXTS"))
        for (const ShownText &t : texts)
            qInfo().noquote() << "TEXT" << t.text;
    QStringList expected = expectedTexts;
    expected += stringList(root->property("expectedTexts"));
    for (const QString &want : expected) {
        // The whole text must be equal: an expected "Save" is not met by "Save all".
        const bool shown =
            std::any_of(texts.cbegin(), texts.cend(), [&](const ShownText &t) { return t.text == want; });
        if (!shown)
            problems << QStringLiteral("missing text %1").arg(quoted(want));
    }

    const QRectF window = root->window() ? QRectF(QPointF(), root->window()->size())
                                         : root->mapRectToScene(root->boundingRect());
    // The list works both ways: a text named here must be cut short, and one not named must not
    // be.
    const QStringList cutShort = stringList(root->property("cutShortTexts"));
    for (const QString &want : cutShort) {
        const bool shown = std::any_of(texts.cbegin(), texts.cend(), [&](const ShownText &t) {
            return t.text == want && t.item->property("truncated").toBool();
        });
        if (!shown)
            problems << QStringLiteral("%1 is not shown cut short").arg(quoted(want));
    }
    for (qsizetype i = 0; i < texts.size(); ++i) {
        const ShownText &t = texts.at(i);
        if (t.item->property("truncated").toBool() && !cutShort.contains(t.text))
            problems << QStringLiteral("%1 is cut short").arg(quoted(t.text));
        if (!within(t.painted, window))
            problems << QStringLiteral("%1 leaves the window").arg(quoted(t.text));
        // Stops at the nearest ancestor that cuts the text, so nested clipping gives one line for
        // a text.
        for (QQuickItem *a = t.item->parentItem(); a; a = a->parentItem()) {
            if (a->clip() && !within(t.painted, a->mapRectToScene(a->boundingRect()))) {
                problems << QStringLiteral("%1 is clipped").arg(quoted(t.text));
                break;
            }
        }
        // Starting after i compares a pair once and keeps a text from being held against itself.
        for (qsizetype j = i + 1; j < texts.size(); ++j)
            if (overlap(t.painted, texts.at(j).painted))
                problems << QStringLiteral("%1 overlaps %2").arg(quoted(t.text), quoted(texts.at(j).text));
    }

    problems += symbolProblems(root);

    // The function is optional, and looking it up first avoids Qt's warning about an unknown
    // method. An untyped QML function hands its result back as a QVariant.
    if (root->metaObject()->indexOfMethod("layoutProblems()") >= 0) {
        QVariant returned;
        QMetaObject::invokeMethod(root, "layoutProblems", Q_RETURN_ARG(QVariant, returned));
        problems += stringList(returned);
    }
    return problems;
}

QStringList symbolProblems(QQuickItem *root)
{
    QStringList faults;
    collectSymbolFaults(root->window() ? root->window()->contentItem() : root, faults);
    return faults;
}

int printSymbolProblems(QQuickItem *root)
{
    const QStringList faults = symbolProblems(root);
    // Written straight to the stream, past the message handler, so the report cannot alter the
    // warning count.
    for (const QString &fault : faults)
        std::fprintf(stderr, "%s\n", qPrintable(fault));
    return int(faults.size());
}

QStringList overflowProblems(QQuickWindow *window)
{
    QList<QQuickItem *> controls, flickables;
    collectControls(window->contentItem(), controls, flickables);
    QStringList problems;
    for (QQuickItem *control : std::as_const(controls)) {
        const QString fault = misfit(control, window->contentItem());
        if (!fault.isEmpty())
            problems << described(control) + u' ' + fault;
    }
    // A separate pass, because content can be wider than its area without a single control lying
    // across the edge.
    for (QQuickItem *flickable : std::as_const(flickables)) {
        const qreal contentWidth = flickable->property("contentWidth").toReal();
        if (!scrollAxes(flickable).horizontal && contentWidth > flickable->width() + 1)
            problems << QStringLiteral("%1 is %2 wide and its content %3")
                            .arg(described(flickable))
                            .arg(flickable->width())
                            .arg(contentWidth);
    }
    return problems;
}

void settle(int ms)
{
    // A nested loop runs pending events, so the scene may change and items may go during the call;
    // an application object must exist.
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

bool settleUntil(const std::function<bool()> &done)
{
    // 200 steps of 10 ms make the two seconds. The condition is tested before the first step, so
    // one that already holds costs no wait, and once more at the end, so it should have no side
    // effects.
    for (int i = 0; i < 200 && !done(); ++i)
        settle(10);
    return done();
}

void preferOffscreen()
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
}

void useAppLook()
{
    // Once: the style cannot change after the first Qt Quick Controls import.
    if (QQuickStyle::name() != u"Basic")
        QQuickStyle::setStyle(QStringLiteral("Basic"));
    // The check keeps repeated calls from adding the directory twice.
    if (!QIcon::themeSearchPaths().contains(QStringLiteral("/usr/share/icons")))
        QIcon::setThemeSearchPaths(QIcon::themeSearchPaths() << QStringLiteral("/usr/share/icons"));
    SymbolIcon::useTheme();
}

// Call it once: the handler it displaces is the one countingHandler forwards to, which must not be
// countingHandler itself.
void prepareRendering()
{
    useAppLook();
    previousHandler = qInstallMessageHandler(countingHandler);
}

int qmlWarningCount()
{
    return qmlWarnings;
}

QByteArray pngBytes(const QImage &image)
{
    // A null image cannot be encoded and leaves the array empty.
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

} // namespace RenderSupport
