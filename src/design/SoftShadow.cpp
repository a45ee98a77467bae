#include "SoftShadow.h"

#include <QHash>
#include <QMutex>
#include <QPainter>
#include <QQuickWindow>
#include <QSGImageNode>
#include <QSGTexture>
#include <cmath>
#include <memory>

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

// The cards of a grid all cast the same shadow, so each look is drawn once per window and its
// parts, drawing one texture, are merged into one batch across the cards (a texture in the
// atlas would share a batch with the icons, whose text between them breaks it at every card).
// A look lives as long as a shadow shows it. Windows may render on threads of their own.
std::shared_ptr<QSGTexture> sharedShadowTexture(QQuickWindow *window, int cornerRadius, int blur,
                                                const QColor &color)
{
    static QMutex mutex;
    static QHash<QPair<quintptr, quint64>, std::weak_ptr<QSGTexture>> cache;
    const QPair<quintptr, quint64> key{quintptr(window), (quint64(quint16(cornerRadius)) << 48) |
                                                             (quint64(quint16(blur)) << 32) | color.rgba()};
    QMutexLocker lock(&mutex);
    if (std::shared_ptr<QSGTexture> texture = cache.value(key).lock())
        return texture;
    if (cache.size() >= 64)
        cache.removeIf([](const auto &entry) { return entry.value().expired(); });
    std::shared_ptr<QSGTexture> texture(
        window->createTextureFromImage(SoftShadow::shadowImage(cornerRadius, blur, color)));
    cache.insert(key, texture);
    return texture;
}

// The eight parts round the middle, drawing one shared texture.
class ShadowNode : public QSGNode
{
public:
    std::shared_ptr<QSGTexture> texture;
};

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
    auto *node = static_cast<ShadowNode *>(oldNode);
    if (m_color.alpha() == 0 || width() <= 0 || height() <= 0) {
        delete node;
        return nullptr;
    }
    QQuickWindow *win = window();
    const qreal dpr = win->effectiveDevicePixelRatio();
    const int spread = int(std::ceil(m_blur));
    const int corner = int(std::ceil(std::min(m_cornerRadius, std::min(width(), height()) / 2)));
    if (!node) {
        node = new ShadowNode;
        for (int i = 0; i < 8; ++i) {
            QSGImageNode *part = win->createImageNode();
            part->setFiltering(QSGTexture::Linear);
            node->appendChildNode(part);
        }
        m_imageDirty = true;
    }
    const bool newTexture = m_imageDirty;
    if (m_imageDirty) {
        node->texture = sharedShadowTexture(win, int(corner * dpr), int(spread * dpr), m_color);
        m_imageDirty = false;
    }
    // In the texture the corner parts are `insetPx` square, round a middle 2 pixels wide.
    const qreal side = node->texture->textureSize().width();
    const qreal insetPx = (side - 2) / 2;
    const QRectF bounds = boundingRect().adjusted(-spread, -spread, spread, spread);
    const qreal insetX = std::min<qreal>(corner + 2 * spread, bounds.width() / 2);
    const qreal insetY = std::min<qreal>(corner + 2 * spread, bounds.height() / 2);
    const qreal xs[] = {bounds.left(), bounds.left() + insetX, bounds.right() - insetX, bounds.right()};
    const qreal ys[] = {bounds.top(), bounds.top() + insetY, bounds.bottom() - insetY, bounds.bottom()};
    const qreal texel[] = {0, insetPx, insetPx + 2, side};
    int part = 0;
    for (int row = 0; row < 3; ++row) {
        for (int column = 0; column < 3; ++column) {
            if (row == 1 && column == 1)
                continue;
            auto *image = static_cast<QSGImageNode *>(node->childAtIndex(part++));
            if (newTexture)
                image->setTexture(node->texture.get());
            image->setRect(QRectF(QPointF(xs[column], ys[row]), QPointF(xs[column + 1], ys[row + 1])));
            image->setSourceRect(
                QRectF(QPointF(texel[column], texel[row]), QPointF(texel[column + 1], texel[row + 1])));
        }
    }
    return node;
}
