#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

#include "framework/theme/text_style.h"

namespace widgets {

enum class TableAlignment { Left, Center, Right };

// One entry of the paragraph that generation produces: a styled text run, or the record of a
// placeholder that the renderer fills with its own drawing. Plain data; no view in it.
struct InlineSpan {
    enum class Kind {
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

    Kind kind = Kind::Text;
    QString text;
    framework::TextStyle style;
    QList<InlineSpan> children;
    int inset = 0;  // blocks: the start inset in pixels that the line's leading spaces give

    QString url;
    QString title;
    QString language;
    QString label;
    QString marker;
    int level = 0;
    bool checked = false;
    bool closed = false;
    bool inlineFormula = false;
    std::optional<int> width;
    std::optional<int> height;
    QList<QStringList> rows;
    QList<TableAlignment> alignments;

    // By value: a text or style made for the span moves into it.
    static InlineSpan run(QString text, framework::TextStyle style,
                          QList<InlineSpan> children = {}) {
        InlineSpan s;
        s.text = std::move(text);
        s.style = std::move(style);
        s.children = std::move(children);
        return s;
    }
    static InlineSpan placeholder(Kind kind, framework::TextStyle style) {
        InlineSpan s;
        s.kind = kind;
        s.style = std::move(style);
        return s;
    }

    // Defaulted out of line: a defaulted comparison in the class makes every check of
    // QList<InlineSpan>'s equality depend on where it is first asked for (the type is recursive).
    bool operator==(const InlineSpan&) const;
};

}  // namespace widgets

// Every member is relocatable, so a growing list moves its spans by memcpy, not one by one.
Q_DECLARE_TYPEINFO(widgets::InlineSpan, Q_RELOCATABLE_TYPE);
