#pragma once

#include <QList>
#include <QString>

#include "widgets/markdown/gpt_markdown_config.h"
#include "widgets/markdown/gpt_markdown_theme_data.h"
#include "widgets/markdown/inline_span.h"
#include "widgets/markdown/markdown_match_cache.h"

namespace widgets {

// The generated spans of a markdown text, kept as segments cut at its stable top-level
// boundaries, so that a text that grows at its end (a streamed answer) is generated again only
// from the last stable boundary on.
//
// The text is normalised as a whole: every "\r\n", then every "\r", becomes "\n", and the result
// is trimmed. A stable boundary is the start of a blank-line run that the top-level scan takes as
// a line-break run, or the single line break after a whole line that a one-line block takes (a
// heading, a list or choice row, a rule), with no "\[" before it that more text could close; an
// open code fence swallows the rest of the text, so no boundary follows one. Whatever is
// appended later cannot change a segment before such a boundary, and every segment after the
// first starts with the line break that ends the line before it.
// The concatenated spans always equal one generation of the whole normalised text. Pure logic;
// one thread at a time.
class MarkdownDocument {
public:
    struct Segment {
        qsizetype start = 0;  // offset in the normalised text
        QList<InlineSpan> spans;
    };

    MarkdownDocument(GptMarkdownThemeData theme, GptMarkdownConfig config);

    // Takes a new text. One that extends the previous text keeps every segment before the last
    // stable boundary and generates the rest; any other text, or a new theme or config, is
    // generated whole. Returns the index of the first segment that is new or changed.
    qsizetype setText(const QString& text);
    // The same for the previous text followed by `added`, without comparing the two.
    qsizetype append(QStringView added);
    qsizetype setStyle(GptMarkdownThemeData theme, GptMarkdownConfig config);

    const QList<Segment>& segments() const { return _segments; }
    // How many characters the last setText, append or setStyle only appended to a run that
    // already ended the last segment (its last span, or the last child of the list row, heading
    // or quote that is), changing nothing else; -1 when it changed more.
    qsizetype lastRunGrowth() const { return _lastRunGrowth; }
    QString text() const { return _newlines.sliced(_lead, _end - _lead); }
    QList<InlineSpan> spans() const;

    // The text as the renderer reads it: line ends made "\n", trimmed.
    static QString normalized(const QString& text);

private:
    // Generates the text from the start of `segment` on. A tail of a growing text takes the
    // spans of what it holds again from the last tail's generation.
    qsizetype regenerateFrom(qsizetype segment, bool growing = false);
    qsizetype took(bool extends);
    // Appends the text from `from` to the end to the last run when it is plain text that only
    // extends that run in any generation; false: nothing changed.
    bool extendLastRun(qsizetype from);
    // The start of the line that holds the character before `at`.
    qsizetype lineStartAt(qsizetype at);

    GptMarkdownThemeData _theme;
    GptMarkdownConfig _config;
    QString _raw;
    QString _newlines;  // _raw with its line ends made "\n", untrimmed
    // The trimmed text is _newlines from _lead to _end.
    qsizetype _lead = 0;
    qsizetype _end = 0;
    QList<Segment> _segments;
    qsizetype _lastRunGrowth = -1;
    MarkdownMatchCache _cache;
    // What lineStartAt found last: the line start before _lineSearchedTo in _newlines.
    qsizetype _lineSearchedTo = 0;
    qsizetype _lineStart = 0;
};

}  // namespace widgets
