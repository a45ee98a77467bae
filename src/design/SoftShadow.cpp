#include "SoftShadow.h"

#include <QPainter>
#include <QQuickWindow>
#include <QSGNinePatchNode>
#include <QSGTexture>
#include <cmath>

namespace {

// One pass of a running-sum box blur of radius r along rows (or columns) of an alpha mask.
void boxBlur(QImage &mask, int r, bool rows)
{
    const int w = mask.width(), h = mask.height();
    const int lines = rows ? h : w, length = rows ? w : h;
    QList<int> line(length);
    for (int l = 0; l < lines; ++l) {
        auto at = [&](int i) -> uchar & { return rows ? mask.scanLine(l)[i] : mask.scanLine(i)[l]; };
        for (int i = 0; i < length; ++i)
            line[i] = at(i);
        int sum = 0;
        for (int i = -r; i <= r; ++i)
            sum += (i >= 0 && i < length) ? line[i] : 0;
        for (int i = 0; i < length; ++i) {
            at(i) = uchar(sum / (2 * r + 1));
            const int out = i - r, in = i + r + 1;
            sum += (in < length ? line[in] : 0) - (out >= 0 ? line[out] : 0);
        }
    }
}

} // namespace

SoftShadow::SoftShadow(QQuickItem *parent) : QQuickItem(parent)
{
    setFlag(ItemHasContents);
}

void SoftShadow::setBlur(qreal blur)
{
    if (qFuzzyCompare(blur, m_blur))
        return;
    m_blur = blur;
    m_imageDirty = true;
    update();
    Q_EMIT blurChanged();
}

void SoftShadow::setColor(const QColor &color)
{
    if (color == m_color)
        return;
    m_color = color;
    m_imageDirty = true;
    update();
    Q_EMIT colorChanged();
}

void SoftShadow::setCornerRadius(qreal radius)
{
    if (qFuzzyCompare(radius, m_cornerRadius))
        return;
    m_cornerRadius = radius;
    m_imageDirty = true;
    update();
    Q_EMIT cornerRadiusChanged();
}

QImage SoftShadow::shadowImage(int cornerRadius, int blur, const QColor &color)
{
    cornerRadius = std::max(cornerRadius, 0);
    blur = std::max(blur, 0);
    // The shape reaches `blur` into the corner parts as well, so the blur never eats the middle.
    const int side = 2 * (cornerRadius + 2 * blur) + 2;
    QImage mask(side, side, QImage::Format_Alpha8);
    mask.fill(0);
    {
        QPainter painter(&mask);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(Qt::black);
        painter.drawRoundedRect(QRectF(blur, blur, side - 2 * blur, side - 2 * blur), cornerRadius,
                                cornerRadius);
    }
    // Three box passes come close to a Gaussian whose spread is half the blur radius.
    const int box = std::max(0, int(std::lround(blur / 3.0)));
    for (int pass = 0; box > 0 && pass < 3; ++pass) {
        boxBlur(mask, box, true);
        boxBlur(mask, box, false);
    }
    QImage image(side, side, QImage::Format_ARGB32_Premultiplied);
    const QRgb rgb = color.rgba();
    for (int y = 0; y < side; ++y) {
        const uchar *in = mask.constScanLine(y);
        auto *out = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < side; ++x) {
            const int a = qAlpha(rgb) * in[x] / 255;
            out[x] = qPremultiply(qRgba(qRed(rgb), qGreen(rgb), qBlue(rgb), a));
        }
    }
    return image;
}

QSGNode *SoftShadow::updatePaintNode(QSGNode *oldNode, UpdatePaintNodeData *)
{
    auto *node = static_cast<QSGNinePatchNode *>(oldNode);
    if (m_color.alpha() == 0 || width() <= 0 || height() <= 0) {
        delete node;
        return nullptr;
    }
    const qreal dpr = window()->effectiveDevicePixelRatio();
    const int spread = int(std::ceil(m_blur));
    const int corner = int(std::ceil(std::min(m_cornerRadius, std::min(width(), height()) / 2)));
    if (!node) {
        node = window()->createNinePatchNode();
        m_imageDirty = true;
    }
    if (m_imageDirty) {
        QImage image = shadowImage(int(corner * dpr), int(spread * dpr), m_color);
        image.setDevicePixelRatio(dpr);
        node->setTexture(window()->createTextureFromImage(image));
        node->setDevicePixelRatio(dpr);
        m_imageDirty = false;
    }
    const qreal inset = corner + 2 * spread;
    node->setBounds(boundingRect().adjusted(-spread, -spread, spread, spread));
    node->setPadding(inset, inset, inset, inset);
    node->update();
    return node;
}
