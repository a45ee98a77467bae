#include "FlowLayout.h"

#include <algorithm>
#include <limits>

FlowLayout::Arrangement FlowLayout::arrange(const QList<QSizeF> &sizes, std::optional<qreal> maxWidth,
                                            qreal spacing)
{
    const qreal limit = maxWidth.value_or(std::numeric_limits<qreal>::infinity());
    Arrangement result;
    result.positions.reserve(sizes.size());
    qreal x = 0, y = 0, rowHeight = 0, width = 0;
    for (const QSizeF &size : sizes) {
        // Strict: a child ending exactly on the limit stays in the row; a row's first child never moves.
        if (x > 0 && x + size.width() > limit) {
            y += rowHeight + spacing;
            x = 0;
            rowHeight = 0;
        }
        result.positions.append(QPointF(x, y));
        rowHeight = std::max(rowHeight, size.height());
        x += size.width() + spacing;
        width = std::max(width, x);
    }
    result.size = QSizeF(width, y + rowHeight);
    return result;
}

FlowLayout::FlowLayout(QQuickItem *parent) : QQuickItem(parent) {}

void FlowLayout::setSpacing(qreal spacing)
{
    if (qFuzzyCompare(m_spacing, spacing))
        return;
    m_spacing = spacing;
    Q_EMIT spacingChanged();
    polish();
}

void FlowLayout::itemChange(ItemChange change, const ItemChangeData &data)
{
    if (change == ItemChildAddedChange)
        watch(data.item);
    if (change == ItemChildRemovedChange)
        disconnect(data.item, nullptr, this, nullptr);
    if (change == ItemChildAddedChange || change == ItemChildRemovedChange)
        polish();
    QQuickItem::itemChange(change, data);
}

void FlowLayout::geometryChange(const QRectF &newGeometry, const QRectF &oldGeometry)
{
    QQuickItem::geometryChange(newGeometry, oldGeometry);
    if (newGeometry.width() != oldGeometry.width())
        polish();
}

void FlowLayout::watch(QQuickItem *child)
{
    connect(child, &QQuickItem::implicitWidthChanged, this, &QQuickItem::polish);
    connect(child, &QQuickItem::implicitHeightChanged, this, &QQuickItem::polish);
    connect(child, &QQuickItem::visibleChanged, this, &QQuickItem::polish);
}

void FlowLayout::updatePolish()
{
    QList<QQuickItem *> children;
    QList<QSizeF> sizes;
    for (QQuickItem *child : childItems()) {
        // A Repeater is an item too, but only its delegates are laid out.
        if (!child->isVisible() || child->inherits("QQuickRepeater"))
            continue;
        children.append(child);
        sizes.append(QSizeF(child->implicitWidth(), child->implicitHeight()));
    }
    // The ideal width is that of one unbroken row; an item left at its implicit width therefore keeps
    // one row, and one given a width breaks its rows there.
    setImplicitWidth(arrange(sizes, std::nullopt, m_spacing).size.width());
    const Arrangement placed = arrange(sizes, width(), m_spacing);
    setImplicitHeight(placed.size.height());
    for (qsizetype i = 0; i < children.size(); ++i) {
        children[i]->setPosition(placed.positions[i]);
        children[i]->setSize(sizes[i]);
    }
}
