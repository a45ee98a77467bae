#pragma once

#include "MarkupInline.h"

#include <QColor>
#include <QObject>
#include <QQmlEngine>
#include <QVariantList>

// Member-written text in the forum markup, parsed into blocks that `MarkupTextView` draws. Each
// block's inlines become one flow of rich text in which every run is escaped first, so member text
// is only ever shown as characters: it cannot add markup, images or links of its own.
class MarkupDocument : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString text READ text WRITE setText NOTIFY textChanged)
    Q_PROPERTY(QColor accentColor READ accentColor WRITE setAccentColor NOTIFY stylingChanged)
    Q_PROPERTY(QColor secondaryColor READ secondaryColor WRITE setSecondaryColor NOTIFY stylingChanged)
    Q_PROPERTY(QVariantList blocks READ blocks NOTIFY blocksChanged)
    Q_PROPERTY(QString monospaceFamily READ monospaceFamily CONSTANT)

public:
    struct Colors
    {
        QColor accent;
        QColor secondary;
    };

    // Longest link label, in user-perceived characters, shown whole.
    static constexpr int linkLabelLimit = 50;

    explicit MarkupDocument(QObject *parent = nullptr);

    QString text() const { return m_text; }
    void setText(const QString &text);
    QColor accentColor() const { return m_colors.accent; }
    void setAccentColor(const QColor &color);
    QColor secondaryColor() const { return m_colors.secondary; }
    void setSecondaryColor(const QColor &color);
    QVariantList blocks() const { return m_blocks; }
    static QString monospaceFamily();

    static QString linkLabel(const QString &display);
    static QString inlinesHtml(const QList<MarkupInline> &inlines, const Colors &colors);
    static QVariantList blocksFor(const QString &text, const Colors &colors);

Q_SIGNALS:
    void textChanged();
    void stylingChanged();
    void blocksChanged();

private:
    void rebuild();

    QString m_text;
    Colors m_colors;
    QVariantList m_blocks;
};
