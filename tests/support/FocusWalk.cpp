/*
 * Measures an item's rectangle against the viewport of each flickable above it, then against its
 * window, and words the first miss as a message a failing test can print. The wait in focusInView
 * repeats that measurement while the event loop runs, which gives scrolling set off by a key press
 * time to finish.
 */
#include "FocusWalk.h"

#include <QAccessible>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

namespace FocusWalk {
namespace {

QString describe(const QQuickItem *item)
{
    QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(const_cast<QQuickItem *>(item));
    const QString name = iface ? iface->text(QAccessible::Name) : QString();
    return QStringLiteral("%1 \"%2\" (%3)")
        .arg(QString::fromLatin1(item->metaObject()->className()), name, item->objectName());
}

// Whether [from, from + length] is in sight in a view of `size`, allowing half a pixel.
bool shown(qreal from, qreal length, qreal size)
{
    constexpr qreal slack = 0.5;
    // In a view of 100, a length of 150 passes from -20 (it covers the view) and from 60 (it
    // begins inside), but fails from -60, where it ends at 90.
    if (length > size)
        return (from <= slack && from + length >= size - slack) || (from >= -slack && from < size);
    return from >= -slack && from + length <= size + slack;
}

QString outside(const QQuickItem *item, const QRectF &r, const QSizeF &view, const QString &what)
{
    if (shown(r.y(), r.height(), view.height()) && shown(r.x(), r.width(), view.width()))
        return {};
    return QStringLiteral("%1 lies at %2,%3 (%4x%5), outside %6 of %7x%8")
        .arg(describe(item))
        .arg(r.x())
        .arg(r.y())
        .arg(r.width())
        .arg(r.height())
        .arg(what)
        .arg(view.width())
        .arg(view.height());
}

} // namespace

QString outOfView(const QQuickItem *item)
{
    if (!item)
        return QStringLiteral("nothing has the focus");
    const QRectF own(0, 0, item->width(), item->height());
    // The walk starts at the parent, so a flickable passed in is not held to its own viewport.
    // Mapping to the flickable itself, not to its content, gives the position after scrolling.
    for (const QQuickItem *around = item->parentItem(); around; around = around->parentItem()) {
        if (!around->inherits("QQuickFlickable"))
            continue;
        const QString fault = outside(item, item->mapRectToItem(around, own), around->size(),
                                      QStringLiteral("the view of ") + describe(around));
        if (!fault.isEmpty())
            return fault;
    }
    if (const QQuickWindow *window = item->window())
        return outside(item, item->mapRectToScene(own), window->size(), QStringLiteral("the window"));
    return {};
}

bool focusInView(QQuickWindow *window)
{
    // The focused item is read anew on each call, since the focus may move during the wait.
    const auto fault = [&] { return outOfView(window->activeFocusItem()); };
    if (QTest::qWaitFor([&] { return fault().isEmpty(); }, 1000))
        return true;
    // qFail records the failure but does not leave the test function, so the caller has to stop on
    // the false.
    QTest::qFail(qPrintable(QStringLiteral("the focus is out of sight: ") + fault()), __FILE__, __LINE__);
    return false;
}

} // namespace FocusWalk
