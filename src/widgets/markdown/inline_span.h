#pragma once

#include <QList>
#include <QSharedData>
#include <QString>
#include <QStringList>
#include <optional>

#include "widgets/markdown/span_style.h"

namespace widgets {

enum class TableAlignment { Left, Center, Right };

// One entry of the paragraph that generation produces: a styled text run, or the record of a
// placeholder that the renderer fills with its own drawing. Plain data; no view in it.
// A document holds thousands: what only a few kinds carry lives in `details`, shared and made on
// first write, so that a run is small to move and to free.
struct InlineSpan {
    enum class Kind : quint8 {
        Text,           // `text` in `style`, followed by `children`
        Link,           // `url` and `title`; `children`: the title in the link style
        Image,          // `url`, `width`, `height` (unset: the image's own)
        SourceTag,      // `text`: the number of a source badge
        Formula,        // `text`: TeX source; `inlineFormula` for \( \)
        CodeBlock,      // `language`, `text`: the code, `closed`
        Quote,          // `children`: the body
        Callout,        // `label`: NOTE, TIP, WARNING or IMPORTANT; `children`: the body
        Table,          // `rows` (the alignment line included), `alignments` per column
        Heading,        // `level` 1..6; `children`
        UnorderedItem,  // `children`: the item
        OrderedItem,    // `marker` as written ("10."); `children`
        RadioButton,    // `checked`; `children`: the label
        CheckBox,       // `checked`; `children`: the label
        Rule,
        Indent,  // `children`: the indented line
    };

    // The fields of links, images, code blocks, callouts, ordered items and tables.
    struct Details : QSharedData {
        QString url;
        QString title;
        QString language;
        QString label;
        QString marker;
        std::optional<int> width;
        std::optional<int> height;
        QList<QStringList> rows;
        QList<TableAlignment> alignments;

        bool operator==(const Details&) const;
    };

    Kind kind = Kind::Text;
    bool checked = false;
    bool closed = false;
    bool inlineFormula = false;
    int level = 0;
    int inset = 0;  // blocks: the start inset in pixels that the line's leading spaces give
    QString text;
    SpanStyle style;
    QList<InlineSpan> children;

    // Empty ones for a span that has none.
    const Details& details() const { return _details ? *_details : noDetails(); }
    // The span's own, to write: made, or unshared, on first use.
    Details& ownDetails();

    // By value: a text or style made for the span moves into it.
    static InlineSpan run(QString text, SpanStyle style, QList<InlineSpan> children = {}) {
        InlineSpan s;
        s.text = std::move(text);
        s.style = std::move(style);
        s.children = std::move(children);
        return s;
    }
    static InlineSpan placeholder(Kind kind, SpanStyle style) {
        InlineSpan s;
        s.kind = kind;
        s.style = std::move(style);
        return s;
    }

    // Out of line: a comparison in the class makes every check of QList<InlineSpan>'s equality
    // depend on where it is first asked for (the type is recursive).
    bool operator==(const InlineSpan&) const;

private:
    static const Details& noDetails();
    QSharedDataPointer<Details> _details;  // null: none
};

}  // namespace widgets

// Every member is relocatable, so a growing list moves its spans by memcpy, not one by one.
Q_DECLARE_TYPEINFO(widgets::InlineSpan, Q_RELOCATABLE_TYPE);
