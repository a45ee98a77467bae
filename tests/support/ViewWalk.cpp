/*
 * Finds items in a shown Qt Quick window, reads their accessible names and drives them with QTest
 * mouse and key events. The finders walk the children that RenderSupport reports, and the clicking
 * functions map a point inside an item to its window's scene. Tabbing reads the focus back from
 * the window after each key and leaves the check that it is in sight to FocusWalk. No state is
 * kept between calls.
 */
#include "ViewWalk.h"

#include "FocusWalk.h"
#include "RenderSupport.h"

#include <QAccessible>
#include <QDebug>
#include <QImage>
#include <QMetaProperty>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTest>

namespace ViewWalk {

QString nameOf(QQuickItem *item)
{
    QAccessibleInterface *iface = item ? QAccessible::queryAccessibleInterface(item) : nullptr;
    return iface ? iface->text(QAccessible::Name) : QString();
}

bool isInside(QQuickItem *item, const QQuickItem *ancestor)
{
    for (; item; item = item->parentItem())
        if (item == ancestor)
            return true;
    return false;
}

namespace {

// Depth first, with an item added before its children, which is the order find() relies on for its
// first match. With Hidden::Skipped, a hidden item ends the descent.
void collect(QQuickItem *item, const QString &objectName, Hidden hidden, QList<QQuickItem *> &found)
{
    // An item inside a hidden one is hidden too.
    if (hidden == Hidden::Skipped && !item->isVisible())
        return;
    if (item->objectName() == objectName)
        found.append(item);
    for (QQuickItem *child : RenderSupport::walkedChildren(item))
        collect(child, objectName, hidden, found);
}

} // namespace

QList<QQuickItem *> findAll(QQuickItem *from, const QString &objectName, Hidden hidden)
{
    QList<QQuickItem *> found;
    if (from)
        collect(from, objectName, hidden, found);
    return found;
}

QQuickItem *find(QQuickItem *from, const QString &objectName, Hidden hidden)
{
    // value(0) gives a null pointer for an empty list, where first() would assert.
    return findAll(from, objectName, hidden).value(0);
}

void click(QQuickItem *target, Qt::MouseButton button, Qt::KeyboardModifiers modifiers, QPointF at)
{
    // A failed check returns from this function only, so the calling test carries on unless it
    // looks for the failure itself.
    QVERIFY(target);
    // An 80 by 30 item is clicked at (40, 15) by default. QPointF(0, 0) counts as null, so it also
    // means the middle.
    const QPointF local = at.isNull() ? QPointF(target->width() / 2, target->height() / 2) : at;
    QTest::mouseClick(target->window(), button, modifiers, target->mapToScene(local).toPoint());
}

void pointAndClick(QQuickItem *target, Qt::MouseButton button)
{
    QVERIFY(target);
    const QPoint centre = target->mapToScene(QPointF(target->width() / 2, target->height() / 2)).toPoint();
    QTest::mouseMove(target->window(), centre);
    // The nearest control that follows the pointer (a menu's item, a button) shows it is hovered.
    QQuickItem *control = target;
    // Climbs until a type declares `hovered`. If none does, control ends null and the click
    // follows without a wait.
    while (control && control->metaObject()->indexOfProperty("hovered") < 0)
        control = control->parentItem();
    // A control with hover turned off would never report it, and the wait would run out and fail
    // the test.
    if (control && control->property("hoverEnabled").toBool())
        QTRY_VERIFY(control->property("hovered").toBool());
    QTest::mouseClick(target->window(), button, Qt::NoModifier, centre);
}

bool picturesLoaded(QQuickItem *from)
{
    QList<QQuickItem *> queue{from};
    while (!queue.isEmpty()) {
        QQuickItem *item = queue.takeFirst();
        // Breadth first from `from`, which must not be null. The status is compared by its enum
        // key, so only "Loading" holds the answer back; an image without a source counts as done.
        if (item->inherits("QQuickImageBase")) {
            const QMetaObject *type = item->metaObject();
            const QMetaProperty status = type->property(type->indexOfProperty("status"));
            if (qstrcmp(status.enumerator().valueToKey(status.read(item).toInt()), "Loading") == 0)
                return false;
        }
        queue.append(RenderSupport::walkedChildren(item));
    }
    return true;
}

QImage settledGrab(QQuickWindow *window)
{
    QImage last = window->grabWindow();
    // False when something never stops moving: the last grab is taken as it is.
    [[maybe_unused]] const bool still = QTest::qWaitFor(
        [&] {
            // The spy exists before the update is requested, so the frame it causes cannot be
            // missed. A wait that times out is no failure: the grab is compared anyway.
            QSignalSpy drawn(window, &QQuickWindow::frameSwapped);
            window->update();
            [[maybe_unused]] const bool drawnOne = drawn.wait(1000);
            const QImage shot = window->grabWindow();
            const bool same = shot == last;
            // Replaced even when the two differ, so each grab is compared with the one just before
            // it: A, B, B ends on the third.
            last = shot;
            return same;
        },
        2000);
    return last;
}

void type(QWindow *window, const QString &text)
{
    for (const QChar c : text)
        QTest::keyClick(window, c.toLatin1());
}

QStringList tabTo(QQuickWindow *window, const QString &name, Stop stop, int limit)
{
    QStringList passed;
    for (int i = 0; i < limit; ++i) {
        // Tab goes first, so an item that already has the focus at the start matches only if the
        // focus comes back to it.
        QTest::keyClick(window, Qt::Key_Tab);
        if (!FocusWalk::focusInView(window))
            return {};
        QQuickItem *focused = window->activeFocusItem();
        // A step that focuses no item still uses up one of `limit` but adds no name.
        if (!focused)
            continue;
        const QString shown = nameOf(focused);
        passed << shown;
        switch (stop) {
        case Stop::InsideItemNamed:
            for (QQuickItem *at = focused; at; at = at->parentItem())
                if (at->objectName() == name)
                    return passed;
            break;
        case Stop::ItemNamed:
            if (shown == name || focused->objectName() == name)
                return passed;
            break;
        case Stop::NamedExactly:
            if (shown == name)
                return passed;
            break;
        case Stop::NameStartsWith:
            if (shown.startsWith(name))
                return passed;
            break;
        }
    }
    qWarning().noquote() << "Tab never reached" << name << "among:" << passed.join(QStringLiteral(" | "));
    return {};
}

} // namespace ViewWalk
