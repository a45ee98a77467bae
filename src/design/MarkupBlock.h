#pragma once

#include "MarkupInline.h"

#include <QList>
#include <QStringList>

// One block of member-written text. Blocks are plain values; the view tells them apart by position.
struct MarkupBlock
{
    enum class Kind { Paragraph, Heading, Bullet, Blockquote, CodeBlock, Table, Hr };

    Kind kind = Kind::Paragraph;
    int level = 0; // headings: 3 or 4
    QList<MarkupInline> inlines;
    QString code;
    QStringList headers;
    QList<QStringList> rows; // table cells are plain text

    static MarkupBlock withInlines(Kind kind, QList<MarkupInline> inlines, int level = 0)
    {
        MarkupBlock b;
        b.kind = kind;
        b.level = level;
        b.inlines = std::move(inlines);
        return b;
    }
};

// Every member moves by a plain memory move, so lists of these grow without constructing copies.
Q_DECLARE_TYPEINFO(MarkupBlock, Q_RELOCATABLE_TYPE);
