#pragma once

#include <QList>
#include <QPointF>
#include <QQuickItem>
#include <QSizeF>
#include <optional>

// Places its children left to right in rows, starting a new row when the next child would pass the
// width, as words fill the lines of a paragraph. Every child keeps its implicit (ideal) size.
class FlowLayout : public QQuickItem
{
    Q_OBJECT
    Q_PROPERTY(qreal spacing READ spacing WRITE setSpacing NOTIFY spacingChanged)

public:
    struct Arrangement
    {
        QList<QPointF> positions; // top-left of each child, in child order
        QSizeF size;
    };

    // `maxWidth` absent: no limit, so all children form one row.
    static Arrangement arrange(const QList<QSizeF> &sizes, std::optional<qreal> maxWidth, qreal spacing);

    explicit FlowLayout(QQuickItem *parent = nullptr);

    qreal spacing() const { return m_spacing; }
    void setSpacing(qreal spacing);

Q_SIGNALS:
    void spacingChanged();

protected:
    void itemChange(ItemChange change, const ItemChangeData &data) override;
    void geometryChange(const QRectF &newGeometry, const QRectF &oldGeometry) override;
    void updatePolish() override;

private:
    void watch(QQuickItem *child);

    qreal m_spacing = 0;
};
