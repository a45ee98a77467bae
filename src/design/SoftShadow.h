#pragma once

#include <QColor>
#include <QImage>
#include <QQuickItem>

// A soft shadow of a rounded rectangle the size of the item, spreading `blur` beyond it: the
// card shadows and the hover glow. It is drawn as a small blurred image stretched in nine
// parts, so it costs one texture of a few dozen pixels and no shader of its own. The middle
// part is left out: it lies under the opaque shape that casts the shadow, and blending it
// under every card of a grid costs a software renderer dearly.
class SoftShadow : public QQuickItem
{
    Q_OBJECT
    Q_PROPERTY(qreal blur READ blur WRITE setBlur NOTIFY blurChanged)
    Q_PROPERTY(QColor color READ color WRITE setColor NOTIFY colorChanged)
    Q_PROPERTY(qreal cornerRadius READ cornerRadius WRITE setCornerRadius NOTIFY cornerRadiusChanged)

public:
    explicit SoftShadow(QQuickItem *parent = nullptr);

    qreal blur() const { return m_blur; }
    void setBlur(qreal blur);
    QColor color() const { return m_color; }
    void setColor(const QColor &color);
    qreal cornerRadius() const { return m_cornerRadius; }
    void setCornerRadius(qreal radius);

    // The nine-part image: a rounded rectangle of `cornerRadius` (pixels) with a 2-pixel
    // middle, blurred by `blur` pixels on every side, in `color`. Its corner parts are
    // cornerRadius + 2 * blur pixels square.
    static QImage shadowImage(int cornerRadius, int blur, const QColor &color);

Q_SIGNALS:
    void blurChanged();
    void colorChanged();
    void cornerRadiusChanged();

protected:
    QSGNode *updatePaintNode(QSGNode *node, UpdatePaintNodeData *data) override;

private:
    qreal m_blur = 0;
    QColor m_color = Qt::transparent;
    qreal m_cornerRadius = 0;
    // The texture no longer shows the current look.
    bool m_imageDirty = true;
};
