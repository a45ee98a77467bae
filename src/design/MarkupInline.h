#pragma once

#include "MarkupStyle.h"

#include <QList>
#include <QString>

// One piece of a block's text: a styled run, a link, a mention, inline code or a spoiler.
// Only text runs carry a style.
struct MarkupInline
{
    enum class Kind { Text, Link, Mention, InlineCode, Spoiler };

    Kind kind = Kind::Text;
    QString text; // the run of a text, the content of inline code
    MarkupStyle style;
    QString url;
    QString display;
    QString handle;              // lower case, without "@"
    QList<MarkupInline> content; // a spoiler's inlines

    static MarkupInline makeText(const QString &text, const MarkupStyle &style)
    {
        MarkupInline i;
        i.text = text;
        i.style = style;
        return i;
    }
    static MarkupInline makeLink(const QString &url, const QString &display)
    {
        MarkupInline i;
        i.kind = Kind::Link;
        i.url = url;
        i.display = display;
        return i;
    }
    static MarkupInline makeMention(const QString &handle)
    {
        MarkupInline i;
        i.kind = Kind::Mention;
        i.handle = handle;
        return i;
    }
    static MarkupInline makeInlineCode(const QString &code)
    {
        MarkupInline i;
        i.kind = Kind::InlineCode;
        i.text = code;
        return i;
    }
    static MarkupInline makeSpoiler()
    {
        MarkupInline i;
        i.kind = Kind::Spoiler;
        return i;
    }
};

// Every member moves by a plain memory move, so lists of these grow without constructing copies.
Q_DECLARE_TYPEINFO(MarkupInline, Q_RELOCATABLE_TYPE);
