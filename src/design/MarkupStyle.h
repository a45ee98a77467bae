#pragma once

#include <QColor>
#include <optional>

// How a run of member-written text is drawn. Styles add up through nesting: the content of a
// tag keeps every style of its surroundings and adds or replaces one.
struct MarkupStyle
{
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool strikethrough = false;
    std::optional<QColor> color;
    std::optional<double> sizeFactor;

    bool operator==(const MarkupStyle &) const = default;
};

// Every member moves by a plain memory move, so lists of these grow without constructing copies.
Q_DECLARE_TYPEINFO(MarkupStyle, Q_RELOCATABLE_TYPE);
