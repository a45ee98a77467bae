.pragma library

// Geometry checks for the render tests: each returns a list of faults, empty when the
// layout holds. Rectangles are in window coordinates.

function rectOf(item) {
    return item.mapToItem(null, 0, 0, item.width, item.height)
}

function within(inner, outer) {
    return inner.x >= outer.x - 0.5 && inner.y >= outer.y - 0.5
        && inner.x + inner.width <= outer.x + outer.width + 0.5
        && inner.y + inner.height <= outer.y + outer.height + 0.5
}

// Rectangles that meet at an edge, or overlap by less than a pixel, do not count.
function overlap(a, b) {
    const w = Math.min(a.x + a.width, b.x + b.width) - Math.max(a.x, b.x)
    const h = Math.min(a.y + a.height, b.y + b.height) - Math.max(a.y, b.y)
    return w > 1 && h > 1
}

function shown(item) {
    return item.visible && item.opacity > 0.01 && item.width > 0 && item.height > 0
}

// The shown items below `item`, depth first.
function shownDescendants(item) {
    let found = []
    for (let i = 0; i < item.children.length; ++i) {
        const child = item.children[i]
        if (!shown(child))
            continue
        found.push(child)
        found = found.concat(shownDescendants(child))
    }
    return found
}

function describe(item) {
    const text = item.text !== undefined ? " \"" + String(item.text).slice(0, 30) + "\"" : ""
    return (item.objectName || String(item).split("(")[0]) + text
}

// Every shown item below `container` lies inside it.
function outside(container, name) {
    const box = rectOf(container)
    return shownDescendants(container).filter(item => !within(rectOf(item), box))
        .map(item => name + ": " + describe(item) + " reaches outside")
}

// No two of `items` overlap.
function overlapping(items, name) {
    const faults = []
    for (let i = 0; i < items.length; ++i)
        for (let j = i + 1; j < items.length; ++j)
            if (overlap(rectOf(items[i]), rectOf(items[j])))
                faults.push(name + ": " + describe(items[i]) + " overlaps " + describe(items[j]))
    return faults
}

// The shown children of `item` (a Repeater's delegates included, the Repeater left out).
function shownChildren(item) {
    const found = []
    for (let i = 0; i < item.children.length; ++i)
        if (shown(item.children[i]))
            found.push(item.children[i])
    return found
}

function expect(condition, fault) {
    return condition ? [] : [fault]
}
