#pragma once

#include <QObject>

class QQuickItem;

// Keeps the Tab order of a list view's rows in the order of its model. The view puts each row
// it makes last among its content's children, and Tab follows that order: a row made for an
// entry inserted above the others, or for one scrolled back into view at the top, would be
// reached after the rows below it.
class ListFocusOrder : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;

    // Moves `row`, made for entry `index` of `view`, next to the rows of its neighbours; the
    // first row with no neighbour goes right after the view's header.
    Q_INVOKABLE static void place(QQuickItem *row, QQuickItem *view, int index);
};
