import QtQuick
import Velmora

// Keeps the control that has the keyboard focus in sight on a scrolling page. When the focus
// moves to an item inside `flickable`, the page scrolls just enough to show the item with
// `margin` around it, and so does every flickable between them (a row of cards that scrolls
// sideways, a list inside the page). An item taller than the page shows its top.
// Put one beside each scrolling page the keyboard can walk.
Item {
    id: keeper
    required property Flickable flickable
    property real margin: VmSpacing.md
    // After every scroll it makes, for pages that keep a place of their own.
    signal scrolled()

    // Shows `item` when it lies inside the page; false when it does not.
    function reveal(item: Item): bool {
        const page = keeper.flickable
        if (!item || !page || !page.visible || !keeper.enabled)
            return false
        // The flickables around the item, the innermost first, up to the page.
        const chain = []
        let p = item.parent
        while (p && p !== page.contentItem) {
            const around = p.parent as Flickable
            if (around && around.contentItem === p && around !== page)
                chain.push(around)
            p = p.parent
        }
        if (!p)
            return false
        chain.push(page)
        // A list places what it has not made yet by estimate, and places it anew once a scroll
        // has made it: scroll until the item stays where it is shown, a few times at most.
        let moved = false
        for (let round = 0; round < 4; ++round) {
            // Layouts and lists place a newly shown item when the window next polishes; place
            // it now, from the inside out.
            for (let q = item; q; q = q.parent) {
                q.ensurePolished()
                if (q === page)
                    break
            }
            let step = false
            for (const f of chain) {
                if (show(f, item))
                    step = true
            }
            if (!step)
                break
            moved = true
        }
        if (moved)
            keeper.scrolled()
        return true
    }

    // Scrolls `f` along each axis it scrolls on, when `item` is not wholly in sight there.
    function show(f: Flickable, item: Item): bool {
        const at = item.mapToItem(f.contentItem, 0, 0)
        let moved = false
        if (f.flickableDirection !== Flickable.HorizontalFlick) {
            const y = along(f.contentY, f.height, at.y, item.height, f.originY - f.topMargin,
                            f.originY + f.contentHeight + f.bottomMargin - f.height)
            if (y !== f.contentY) {
                f.contentY = y
                moved = true
            }
        }
        if (f.flickableDirection !== Flickable.VerticalFlick && f.contentWidth > f.width) {
            const x = along(f.contentX, f.width, at.x, item.width, f.originX - f.leftMargin,
                            f.originX + f.contentWidth + f.rightMargin - f.width)
            if (x !== f.contentX) {
                f.contentX = x
                moved = true
            }
        }
        return moved
    }

    // The new start of a view `size` long at `start` that shows `length` at `from`, within
    // `least` and `most`; `start` itself when it already does, or when what it would show is
    // longer than the view and fills it (a long text being edited, say).
    function along(start: real, size: real, from: real, length: real, least: real, most: real): real {
        const first = from - keeper.margin
        const last = from + length + keeper.margin
        let wanted = start
        if (last - first > size)
            wanted = from <= start && from + length >= start + size ? start : first
        else if (first < start)
            wanted = first
        else if (last > start + size)
            wanted = last - size
        if (wanted === start)
            return start
        return Math.max(least, Math.min(Math.max(least, most), wanted))
    }

    function revealFocus() {
        keeper.reveal(keeper.Window.activeFocusItem)
    }
    // Once what moved the focus is done: a list gives its new current row the focus before it
    // puts the row in its place. (Qt 6.4's lint refuses a direct call of `Qt.callLater`, a
    // property it cannot tell is a method; called through a local, it is the same function, and
    // calls in one turn still come to one.)
    Connections {
        target: keeper.Window.window
        function onActiveFocusItemChanged() {
            const later = Qt.callLater
            later(keeper.revealFocus)
        }
    }
}
