#include "SoftShadow.h"

#include <QHash>
#include <QMutex>
#include <QPainter>
#include <QQuickWindow>
#include <QSGImageNode>
#include <QSGRenderNode>
#include <QSGRendererInterface>
#include <QSGTexture>
#include <array>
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

// The cards of a grid all cast the same shadow, so each look is drawn once and shared for as
// long as a shadow shows it. Windows may render on threads of their own.
using LookKey = QPair<quintptr, quint64>;

LookKey lookKey(const void *owner, int cornerRadius, int blur, const QColor &color)
{
    return {quintptr(owner),
            (quint64(quint16(cornerRadius)) << 48) | (quint64(quint16(blur)) << 32) | color.rgba()};
}

template <typename T, typename Make> std::shared_ptr<T> sharedLook(const LookKey &key, Make make)
{
    static QMutex mutex;
    static QHash<LookKey, std::weak_ptr<T>> cache;
    QMutexLocker lock(&mutex);
    if (std::shared_ptr<T> look = cache.value(key).lock())
        return look;
    if (cache.size() >= 64)
        cache.removeIf([](const auto &entry) { return entry.value().expired(); });
    std::shared_ptr<T> look = make();
    cache.insert(key, look);
    return look;
}

// On a graphics API, one texture per window whose parts are merged into one batch across the
// cards (a texture in the atlas would share a batch with the icons, whose text between them
// breaks it at every card).
std::shared_ptr<QSGTexture> sharedShadowTexture(QQuickWindow *window, int cornerRadius, int blur,
                                                const QColor &color)
{
    return sharedLook<QSGTexture>(lookKey(window, cornerRadius, blur, color), [&] {
        return std::shared_ptr<QSGTexture>(
            window->createTextureFromImage(SoftShadow::shadowImage(cornerRadius, blur, color)));
    });
}

// The software renderer paints the image itself, shared by all windows.
std::shared_ptr<const QImage> sharedShadowImage(int cornerRadius, int blur, const QColor &color)
{
    return sharedLook<const QImage>(lookKey(nullptr, cornerRadius, blur, color), [&] {
        return std::make_shared<const QImage>(SoftShadow::shadowImage(cornerRadius, blur, color));
    });
}

// The eight parts round the middle: where each is drawn, and from where in the image.
struct ShadowPart
{
    QRectF target;
    QRectF source;
};
using ShadowParts = std::array<ShadowPart, 8>;

// `bounds` is the shadow's whole extent, `inset` how far its corner parts reach into it, and
// `side` the image's size, whose corner parts meet round a middle 2 pixels wide.
ShadowParts shadowParts(const QRectF &bounds, QSizeF inset, qreal side)
{
    const qreal insetPx = (side - 2) / 2;
    const qreal xs[] = {bounds.left(), bounds.left() + inset.width(), bounds.right() - inset.width(),
                        bounds.right()};
    const qreal ys[] = {bounds.top(), bounds.top() + inset.height(), bounds.bottom() - inset.height(),
                        bounds.bottom()};
    const qreal texel[] = {0, insetPx, insetPx + 2, side};
    ShadowParts parts;
    int part = 0;
    for (int row = 0; row < 3; ++row) {
        for (int column = 0; column < 3; ++column) {
            if (row == 1 && column == 1)
                continue;
            parts[part++] = {
                QRectF(QPointF(xs[column], ys[row]), QPointF(xs[column + 1], ys[row + 1])),
                QRectF(QPointF(texel[column], texel[row]), QPointF(texel[column + 1], texel[row + 1]))};
        }
    }
    return parts;
}

// On a graphics API: eight image nodes drawing one shared texture.
class ShadowNode : public QSGNode
{
public:
    std::shared_ptr<QSGTexture> texture;
};

// The software renderer draws every node on its own, at a cost per node that eight parts per
// card multiply across a grid (scrolling one took half as long again as a grid without
// shadows). There one node paints the eight parts.
class ShadowPaintNode : public QSGRenderNode
{
public:
    explicit ShadowPaintNode(QQuickWindow *window) : m_window(window) {}

    void render(const RenderState *state) override
    {
        auto *painter = static_cast<QPainter *>(
            m_window->rendererInterface()->getResource(m_window, QSGRendererInterface::PainterResource));
        if (!painter || !image)
            return;
        if (const QRegion *clip = state->clipRegion(); clip && !clip->isEmpty())
            painter->setClipRegion(*clip, Qt::ReplaceClip);
        painter->setTransform(matrix()->toTransform());
        painter->setOpacity(inheritedOpacity());
        // The side parts only stretch along the edge, where the image does not change, so the
        // nearest pixel draws them exactly, and far cheaper than smooth scaling.
        painter->setRenderHint(QPainter::SmoothPixmapTransform, false);
        // The raster engine hands a draw more than about 96 rows tall to its thread pool in
        // bands of 64 rows, which for a side part a few pixels wide costs many times the
        // drawing (it was most of a grid's scrolling time): the side parts go in short bands.
        const qreal band = 64 / std::max<qreal>(1, std::abs(painter->deviceTransform().m22()));
        for (const ShadowPart &part : parts) {
            const QRectF &target = part.target;
            for (qreal top = target.top(); top < target.bottom(); top += band)
                painter->drawImage(
                    QRectF(target.left(), top, target.width(), std::min(band, target.bottom() - top)), *image,
                    part.source);
        }
    }
    RenderingFlags flags() const override { return BoundedRectRendering; }
    QRectF rect() const override { return bounds; }

    std::shared_ptr<const QImage> image;
    ShadowParts parts;
    QRectF bounds;

private:
    QQuickWindow *m_window;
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
    if (m_color.alpha() == 0 || width() <= 0 || height() <= 0) {
        delete oldNode;
        return nullptr;
    }
    QQuickWindow *win = window();
    const qreal dpr = win->effectiveDevicePixelRatio();
    const int spread = int(std::ceil(m_blur));
    const int corner = int(std::ceil(std::min(m_cornerRadius, std::min(width(), height()) / 2)));
    const QRectF bounds = boundingRect().adjusted(-spread, -spread, spread, spread);
    const QSizeF inset(std::min<qreal>(corner + 2 * spread, bounds.width() / 2),
                       std::min<qreal>(corner + 2 * spread, bounds.height() / 2));

    if (win->rendererInterface()->graphicsApi() == QSGRendererInterface::Software) {
        auto *node = static_cast<ShadowPaintNode *>(oldNode);
        if (!node) {
            node = new ShadowPaintNode(win);
            m_imageDirty = true;
        }
        if (m_imageDirty) {
            node->image = sharedShadowImage(int(corner * dpr), int(spread * dpr), m_color);
            m_imageDirty = false;
        }
        node->bounds = bounds;
        node->parts = shadowParts(bounds, inset, node->image->width());
        node->markDirty(QSGNode::DirtyMaterial);
        return node;
    }

    auto *node = static_cast<ShadowNode *>(oldNode);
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
    // The parts still draw the texture they have until they are given the new one: it must
    // outlive that hand-over, or the renderer compares their materials through a deleted texture.
    const std::shared_ptr<QSGTexture> previous = node->texture;
    if (m_imageDirty) {
        node->texture = sharedShadowTexture(win, int(corner * dpr), int(spread * dpr), m_color);
        m_imageDirty = false;
    }
    const ShadowParts parts = shadowParts(bounds, inset, node->texture->textureSize().width());
    for (int i = 0; i < 8; ++i) {
        auto *image = static_cast<QSGImageNode *>(node->childAtIndex(i));
        if (newTexture)
            image->setTexture(node->texture.get());
        image->setRect(parts[i].target);
        image->setSourceRect(parts[i].source);
    }
    return node;
}
