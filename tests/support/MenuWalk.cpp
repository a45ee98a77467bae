/*
 * Drives an open menu with key presses sent to its window, and reads the focused item before each
 * Down to learn where the last one led.
 */
#include "MenuWalk.h"

#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

namespace MenuWalk {

QStringList reachable(QQuickWindow *window)
{
    QStringList landed;
    QQuickItem *previous = nullptr;
    // A menu holds a handful of entries; the bound stops a walk that never settles.
    for (int step = 0; step < 32; ++step) {
        QQuickItem *current = window->activeFocusItem();
        // A Down that leaves the focus where it was marks the last entry; a menu that wrapped
        // round would run to the bound instead.
        if (!current || current == previous)
            break;
        QString text = current->property("text").toString();
        if (!current->isVisible() || current->height() <= 0 || current->width() <= 0)
            text += QStringLiteral(" (hidden)");
        else if (!current->property("highlighted").toBool())
            text += QStringLiteral(" (not highlighted)");
        landed << text;
        previous = current;
        QTest::keyClick(window, Qt::Key_Down);
    }
    return landed;
}

void choose(QQuickWindow *window, int steps)
{
    for (int i = 0; i < steps; ++i)
        QTest::keyClick(window, Qt::Key_Down);
    QTest::keyClick(window, Qt::Key_Return);
}

} // namespace MenuWalk
