#pragma once

#include <QList>
#include <QRegularExpression>
#include <QString>

namespace widgets {

// Every regular expression of the markdown dialect. The dialect is written in ECMAScript; each
// entry keeps that original beside its translation for QRegularExpression (PCRE2), which:
//   - writes `\x` that is not followed by two hex digits as the letter x;
//   - writes `$` of a pattern without the multi-line flag as `\z` (PCRE2's `$` also matches
//     before a final line break);
//   - spells `\s` and `\S` as ECMAScript's white-space list (PCRE2's are ASCII only);
//   - never uses Unicode properties (with them `\d` would take full-width digits).
// Line breaks are "\n" only: the renderer turns "\r\n" and "\r" into "\n" before parsing, and
// U+2028/U+2029 are ordinary characters (ECMAScript would end a line there). A surrogate pair is
// one character to `.`, so no match ever splits one (ECMAScript outside unicode mode counts two).
enum class PatternId {
    CodeBlockMd,
    LatexMathMultiLine,
    NewLines,
    BlockQuote,
    TableMd,
    HTag,
    UnOrderedList,
    OrderedList,
    RadioButtonMd,
    CheckBoxMd,
    HrLine,
    IndentMd,
    ATagMd,
    ImageMd,
    StrikeMd,
    BoldMd,
    ItalicMd,
    UnderLineMd,
    LatexMath,
    HighlightedText,
    SourceTag,
    BlockIndent,     // the leading spaces that inset a block
    QuoteMarker,     // the ">" that starts a quote line
    CalloutMarker,   // the first line of an editorial callout
    ImageAlt,        // the alternative text of an image up to its "("
    ImageSize,       // width and height written as alternative text
    TableEmptyCell,  // an alignment-like cell that shows empty
};

struct MarkdownPattern {
    PatternId id;
    QString name;
    QString ecmaScript;  // the dialect's own text
    QString text;        // the same for QRegularExpression
    bool multiLine = false;
    bool dotAll = false;
    bool block = false;  // a block's pattern: its effective text adds ^\ *? before and $ after

    // The effective pattern text, translated and in ECMAScript.
    QString expText() const;
    QString ecmaScriptExpText() const;
    // The effective pattern with its own flags, compiled once.
    const QRegularExpression& exp() const { return _exp; }
    // "^" + effective text + end, with its own flags: takes a match of the combined pattern
    // when it finds a match anywhere in it.
    const QRegularExpression& whole() const { return _whole; }
    // The effective text in an inline group carrying its own flags, for a combined pattern.
    QString flaggedText() const;
    // Where the next mark that every match ends with starts, at or after `from`, or -1; null
    // for a pattern without one. The mark starts at least closingAfter characters into every
    // match of the pattern, so where none is left the pattern matches nowhere either. The marks
    // are literal runs with a one-character context: a scan finds them without the engine.
    qsizetype (*nextClosing)(const QString& text, qsizetype from) = nullptr;
    int closingAfter = 0;

    QRegularExpression _exp;
    QRegularExpression _whole;
};

// ECMAScript's white space beyond ASCII.
bool isWidePatternSpace(QChar c);

// ECMAScript's white space: a character of `\s`, which `[^\s]` and `\S` refuse. Inline: the
// readings ask it of nearly every character they pass.
inline bool isPatternSpace(QChar c) {
    const char16_t u = c.unicode();
    if (u < 0x80) return u == u' ' || (u >= u'\t' && u <= u'\r');
    return isWidePatternSpace(c);
}

// The table, in PatternId order; built and compiled on first use. Thread-safe.
const QList<MarkdownPattern>& markdownPatterns();
const MarkdownPattern& markdownPattern(PatternId id);

}  // namespace widgets
