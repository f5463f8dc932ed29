#include "widgets/markdown/markdown_inline_cut.h"

#include <algorithm>

#include "widgets/markdown/markdown_pattern.h"

namespace widgets {

namespace {

// The searches go forward: QString's search for one character is its fastest (and its search
// backwards and for a short string are not).
bool startsAt(const QString& text, qsizetype at, QStringView literal) {
    return QStringView(text).sliced(at).startsWith(literal);
}

// The first `literal` at or after `from`, or the text's end.
qsizetype firstAt(const QString& text, QStringView literal, qsizetype from) {
    for (qsizetype i = text.indexOf(literal.front(), std::max<qsizetype>(from, 0)); i >= 0;
         i = text.indexOf(literal.front(), i + 1)) {
        if (startsAt(text, i, literal)) return i;
    }
    return text.size();
}

// The last `literal` in the text, or -1.
qsizetype lastAt(const QString& text, QStringView literal) {
    qsizetype last = -1;
    for (qsizetype i = firstAt(text, literal, 0); i < text.size();
         i = firstAt(text, literal, i + 1))
        last = i;
    return last;
}

// The last `mark` that can close `(?<!\s)mark(?!Y)` with the character after it inside the
// text (a close at the very end still depends on what follows), or -1.
qsizetype lastClosing(const QString& text, QStringView mark, bool (*refusedBefore)(QChar),
                      QChar notAfter) {
    qsizetype last = -1;
    for (qsizetype i = firstAt(text, mark, 0); i + mark.size() < text.size();
         i = firstAt(text, mark, i + 1)) {
        if ((i == 0 || !refusedBefore(text[i - 1])) && text[i + mark.size()] != notAfter) last = i;
    }
    return last;
}

bool isBacktick(QChar c) { return c == u'`'; }
bool isAsciiDigit(QChar c) { return c >= u'0' && c <= u'9'; }

// Where the last "[" that ASCII digits and "]" follow starts, or -1.
qsizetype lastSourceNumber(const QString& text) {
    qsizetype last = -1;
    for (qsizetype i = text.indexOf(u'['); i >= 0; i = text.indexOf(u'[', i + 1)) {
        qsizetype end = i + 1;
        while (end < text.size() && isAsciiDigit(text[end])) ++end;
        if (end > i + 1 && end < text.size() && text[end] == u']') last = i;
    }
    return last;
}

// The first "![" whose image pattern still reads to the end of the text: its alternative text
// runs to the end, or its "](" is last, or the run without white space after its "(" does.
qsizetype firstOpenImage(const QString& text) {
    const qsizetype n = text.size();
    qsizetype lastSpace = n - 1;
    while (lastSpace >= 0 && !isPatternSpace(text[lastSpace])) --lastSpace;
    for (qsizetype s = firstAt(text, u"![", 0); s < n; s = firstAt(text, u"![", s + 2)) {
        qsizetype b = s + 2;
        while (b < n && text[b] != u'[' && text[b] != u']') ++b;
        if (b == n || b + 1 == n) return s;
        if (text[b] == u']' && text[b + 1] == u'(' && b + 2 > lastSpace) return s;
    }
    return n;
}

// The first line of the run of table-like lines (spaces, then "|") that ends with the last
// line, which may also be blank; the text's end when the last line cannot be a row.
qsizetype firstOpenTableLine(const QString& text, qsizetype lastNewline) {
    const auto rowLike = [&](qsizetype from, qsizetype to, bool last) {
        while (from < to && text[from] == u' ') ++from;
        return from < to ? text[from] == u'|' : last;
    };
    qsizetype start = lastNewline + 1;
    if (!rowLike(start, text.size(), true)) return text.size();
    while (start > 0) {
        const qsizetype previous = start >= 2 ? text.lastIndexOf(u'\n', start - 2) + 1 : 0;
        if (!rowLike(previous, start - 1, false)) break;
        start = previous;
    }
    return start;
}

// The start of the run of spaces that ends at `at`: a display formula's pattern starts there.
qsizetype beforeSpaces(const QString& text, qsizetype at) {
    while (at > 0 && at <= text.size() && text[at - 1] == u' ') --at;
    return at;
}

}  // namespace

// A search that reads only characters before the end of the text, and never tests that end,
// finds the same in a longer text; what can differ is an attempt at a start whose reading runs
// to the end (or whose earlier alternative did). Per construct, such a start and what must
// follow to change it:
//   - any start in the last two characters or the spaces before them (a mark cut by the end);
//   - "**", "*", "~~": no close whose next character is inside the text. A close is that mark
//     after no white space and before no "*", so only a new mark can close it, and a close at
//     the very end stops closing when "*" follows;
//   - "`": as above, unless a line break ends it first ("." takes no line break);
//   - "\(" and "\[" (with the spaces before it): no close after it: ")" and "]" close them;
//   - "[" of a link on the last line: the greedy pattern takes the last "](" of the line that a
//     run holding ")" follows, so only a ")" moves its end. "![": its text, "](" or the run after
//     "(" reaches the end, and only a ")" completes it;
//   - "[" and digits to the end, or "【" on the last line with no "[digits]" after it: "]";
//   - "<u>" with neither "</u>" nor a line break after it ends at the end: anything;
//   - a table whose rows run to the last line, or whose next row the last line could start:
//     anything.
// Only the constructs that a character of `added` could close are looked for.
qsizetype inlineReadingCut(const QString& text, QStringView added) {
    const qsizetype n = text.size();
    // A high surrogate at the end made every search of the text fail.
    if (n > 0 && text[n - 1].isHighSurrogate()) return 0;
    const bool star = added.contains(u'*');
    const bool tilde = added.contains(u'~');
    const bool backtick = added.contains(u'`');
    const bool paren = added.contains(u')');
    const bool bracket = added.contains(u']');
    const qsizetype lastNewline = lastAt(text, u"\n");
    const qsizetype underlineEnd = std::max(lastAt(text, u"</u>"), lastNewline);
    qsizetype at =
        std::min({beforeSpaces(text, std::max<qsizetype>(n - 2, 0)),
                  firstAt(text, u"<u>", underlineEnd - 2), firstOpenTableLine(text, lastNewline)});
    if (star || tilde)
        at = std::min(at, firstAt(text, u"~~", lastClosing(text, u"~~", isPatternSpace, u'*') - 2));
    if (star) {
        at = std::min({at, firstAt(text, u"*", lastClosing(text, u"*", isPatternSpace, u'*') - 1),
                       firstAt(text, u"**", lastClosing(text, u"**", isPatternSpace, u'*') - 2)});
    }
    if (backtick) {
        const qsizetype lastClose = lastClosing(text, u"`", isBacktick, u'`');
        at = std::min(at, firstAt(text, u"`", std::max(lastClose - 1, lastNewline + 1)));
    }
    if (paren) {
        const qsizetype linkOpen = text.indexOf(u'[', lastNewline + 1);
        if (linkOpen >= 0)
            at = std::min(at, linkOpen > 0 && text[linkOpen - 1] == u'!' ? linkOpen - 1 : linkOpen);
        at = std::min({at, firstOpenImage(text), firstAt(text, u"\\(", lastAt(text, u"\\)") - 1)});
    }
    if (bracket) {
        qsizetype digits = n;
        while (digits > 0 && isAsciiDigit(text[digits - 1])) --digits;
        if (digits > 0 && text[digits - 1] == u'[') at = std::min(at, digits - 1);
        at = std::min(at,
                      firstAt(text, u"\u3010", std::max(lastNewline + 1, lastSourceNumber(text))));
        at = std::min(at, beforeSpaces(text, firstAt(text, u"\\[", lastAt(text, u"\\]") - 1)));
    }
    return at;
}

}  // namespace widgets
