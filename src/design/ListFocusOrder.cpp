/*
 * Restacks a row beside a neighbour, trying the previous entry's row, then the next one's, then
 * the header.
 */
#include "ListFocusOrder.h"

#include <QQuickItem>

namespace {

QQuickItem *rowAt(QQuickItem *view, int index)
{
    // Stays null for index -1, which the first row's missing predecessor gives.
    QQuickItem *row = nullptr;
    if (index >= 0)
        QMetaObject::invokeMethod(view, "itemAtIndex", Q_RETURN_ARG(QQuickItem *, row), Q_ARG(int, index));
    return row;
}

} // namespace

void ListFocusOrder::place(QQuickItem *row, QQuickItem *view, int index)
{
    if (!row || !view || !row->parentItem())
        return;
    // Stacking works only between siblings, so an item under another parent is passed over.
    const auto sibling = [row](QQuickItem *other) {
        return other && other != row && other->parentItem() == row->parentItem();
    };
    if (QQuickItem *before = rowAt(view, index - 1); sibling(before)) {
        row->stackAfter(before);
    } else if (QQuickItem *after = rowAt(view, index + 1); sibling(after)) {
        row->stackBefore(after);
    } else if (auto *header = view->property("headerItem").value<QQuickItem *>(); sibling(header)) {
        row->stackAfter(header);
    }
}
