#include "widgets/markdown/markdown_pattern_scan.h"

#include <QRegularExpressionMatch>
#include <algorithm>

#include "widgets/markdown/markdown_char_search.h"

namespace widgets {

namespace {

using P = PatternId;

bool isAsciiDigitAt(QStringView t, qsizetype i) {
    return i < t.size() && t[i] >= u'0' && t[i] <= u'9';
}

// Compared in place: a library call per candidate cost more than the comparison.
bool at(QStringView t, qsizetype i, QStringView literal) {
    return i >= 0 && i + literal.size() <= t.size() &&
           std::equal(literal.cbegin(), literal.cend(), t.cbegin() + i);
}

// `lines`, when given, are t's: their ends are looked up instead of searched for.
qsizetype lineEndFrom(QStringView t, qsizetype from, const MarkdownLines* lines = nullptr) {
    if (lines) return lines->endOf(from);
    const qsizetype e = indexOfChar(t, u'\n', from);
    return e < 0 ? t.size() : e;
}

// The next `literal` at or after `from`, or -1: a search for its first character is the
// library's fastest, where a search for a short string hashes every position.
qsizetype findLiteral(QStringView t, QStringView literal, qsizetype from) {
    for (qsizetype i = indexOfChar(t, literal.front().unicode(), from); i >= 0;
         i = indexOfChar(t, literal.front().unicode(), i + 1)) {
        if (i + literal.size() <= t.size() &&
            std::equal(literal.cbegin() + 1, literal.cend(), t.cbegin() + i + 1))
            return i;
    }
    return -1;
}

qsizetype skipSpaces(QStringView t, qsizetype from) {
    while (from < t.size() && t[from] == u' ') ++from;
    return from;
}

bool holdsNewline(QStringView t, qsizetype from, qsizetype to) {
    return to > from && indexOfChar(t.sliced(from, to - from), u'\n') >= 0;
}

void setGroup(PatternScan& s, int group, qsizetype from, qsizetype to) {
    s.start[group] = from;
    s.end[group] = to;
}

PatternScan matchOf(qsizetype from, qsizetype to) {
    PatternScan s;
    s.matched = true;
    setGroup(s, 0, from, to);
    return s;
}

// The first line start at or after `from` (as a multi-line "^" finds them), or -1.
qsizetype firstLineStart(QStringView t, qsizetype from) {
    if (from == 0 || t[from - 1] == u'\n') return from;
    const qsizetype e = indexOfChar(t, u'\n', from);
    return e < 0 ? -1 : e + 1;
}

// Calls `line(start, end)` for every line start of the text at or after `from` until it returns
// a match.
template <typename F>
PatternScan firstLine(QStringView t, qsizetype from, const MarkdownLines* lines, F line) {
    if (lines) {
        const bool lineStart = from == 0 || t[from - 1] == u'\n';
        for (qsizetype k = lines->lineOf(from) + (lineStart ? 0 : 1); k < lines->count(); ++k) {
            if (PatternScan s = line(lines->start(k), lines->end(k)); s.matched) return s;
        }
        return {};
    }
    for (qsizetype start = firstLineStart(t, from); start >= 0 && start <= t.size();) {
        const qsizetype end = lineEndFrom(t, start);
        if (PatternScan s = line(start, end); s.matched) return s;
        if (end == t.size()) break;
        start = end + 1;
    }
    return {};
}

// "- item" and "* item" on a line of its own.
PatternScan unorderedItem(QStringView t, qsizetype from, const MarkdownLines* lines) {
    return firstLine(t, from, lines, [&](qsizetype l, qsizetype e) {
        const qsizetype i = skipSpaces(t, l);
        if (i + 2 >= e || (t[i] != u'-' && t[i] != u'*') || t[i + 1] != u' ') return PatternScan{};
        PatternScan s = matchOf(l, e);
        setGroup(s, 1, i + 2, e);
        return s;
    });
}

PatternScan orderedItem(QStringView t, qsizetype from, const MarkdownLines* lines) {
    return firstLine(t, from, lines, [&](qsizetype l, qsizetype e) {
        const qsizetype i = skipSpaces(t, l);
        qsizetype j = i;
        while (isAsciiDigitAt(t, j)) ++j;
        if (j == i || j + 2 >= e || t[j] != u'.' || t[j + 1] != u' ') return PatternScan{};
        PatternScan s = matchOf(l, e);
        setGroup(s, 1, i, j);
        setGroup(s, 2, j + 2, e);
        return s;
    });
}

PatternScan heading(QStringView t, qsizetype from, const MarkdownLines* lines) {
    return firstLine(t, from, lines, [&](qsizetype l, qsizetype e) {
        const qsizetype i = skipSpaces(t, l);
        qsizetype j = i;
        while (j < e && t[j] == u'#') ++j;
        if (j == i || j - i > 6 || j + 1 >= e || t[j] != u' ') return PatternScan{};
        PatternScan s = matchOf(l, e);
        setGroup(s, 1, i, j);
        setGroup(s, 2, j + 1, e);
        return s;
    });
}

// Two spaces or more, then the line: a line of spaces alone keeps its last for the text.
PatternScan indentedLine(QStringView t, qsizetype from, const MarkdownLines* lines) {
    return firstLine(t, from, lines, [&](qsizetype l, qsizetype e) {
        qsizetype i = skipSpaces(t, l);
        if (i == e) --i;
        if (i - l < 2 || i >= e) return PatternScan{};
        PatternScan s = matchOf(l, e);
        setGroup(s, 1, l, i);
        setGroup(s, 2, i, e);
        return s;
    });
}

// A line that spaces, ">" and at least one character make.
bool quoteLine(QStringView t, qsizetype l, qsizetype e) {
    const qsizetype i = skipSpaces(t, l);
    return i + 1 < e && t[i] == u'>';
}

PatternScan quote(QStringView t, qsizetype from, const MarkdownLines* lines) {
    return firstLine(t, from, lines, [&](qsizetype l, qsizetype e) {
        if (!quoteLine(t, l, e)) return PatternScan{};
        while (e < t.size()) {
            const qsizetype next = lineEndFrom(t, e + 1, lines);
            if (!quoteLine(t, e + 1, next)) break;
            e = next;
        }
        return matchOf(l, e);
    });
}

// A fence: its first line's language, then the code to the first closing fence on a line of its
// own (white space, line breaks included, may stand before it; a ":" before its line break
// belongs to the fence), or to the end of the text when none closes it.
PatternScan codeFence(QStringView t, qsizetype from, const MarkdownLines* lines) {
    const qsizetype n = t.size();
    return firstLine(t, from, lines, [&](qsizetype l, qsizetype) {
        const qsizetype i = skipSpaces(t, l);
        if (!at(t, i, u"```")) return PatternScan{};
        const qsizetype languageEnd = indexOfChar(t, u'\n', i + 3);
        if (languageEnd < 0) return PatternScan{};
        const qsizetype body = languageEnd + 1;
        PatternScan s;
        s.matched = true;
        setGroup(s, 1, i + 3, languageEnd);
        // The end of the run of white space from runFrom: one run serves every line break in it.
        qsizetype runFrom = -1;
        qsizetype runEnd = -1;
        for (qsizetype e = body; e < n; ++e) {
            qsizetype k = -1;
            if (t[e] == u':' && e + 1 < n && t[e + 1] == u'\n')
                k = e + 2;
            else if (t[e] == u'\n')
                k = e + 1;
            else
                continue;
            if (k < runFrom || k > runEnd) {
                runFrom = k;
                runEnd = k;
                while (runEnd < n && isPatternSpace(t[runEnd])) ++runEnd;
            }
            const qsizetype close = runEnd;
            if (at(t, close, u"```") && (close + 3 == n || t[close + 3] == u'\n')) {
                setGroup(s, 0, l, close + 3);
                setGroup(s, 2, body, close + 3);
                setGroup(s, 3, body, e);
                setGroup(s, 4, e, close + 3);
                return s;
            }
        }
        setGroup(s, 0, l, n);
        setGroup(s, 2, body, n);
        setGroup(s, 5, body, n);
        return s;
    });
}

// A table row: spaces, then cells that each "|" closes after the first "|", then spaces.
bool tableRow(QStringView t, qsizetype l, qsizetype e) {
    qsizetype i = skipSpaces(t, l);
    if (i >= e || t[i] != u'|') return false;
    ++i;
    qsizetype cells = 0;
    while (i < e) {
        const qsizetype close = indexOfChar(t.sliced(i, e - i), u'|');
        if (close <= 0) break;
        i += close + 1;
        ++cells;
    }
    return cells > 0 && skipSpaces(t, i) >= e;
}

PatternScan table(QStringView t, qsizetype from, const MarkdownLines* lines) {
    return firstLine(t, from, lines, [&](qsizetype l, qsizetype e) {
        if (!tableRow(t, l, e)) return PatternScan{};
        qsizetype rows = 1;
        while (e < t.size()) {
            const qsizetype next = lineEndFrom(t, e + 1, lines);
            if (!tableRow(t, e + 1, next)) break;
            e = next;
            ++rows;
        }
        return rows > 1 ? matchOf(l, e) : PatternScan{};
    });
}

// "(x) label" or "[ ] label": `open` and `close` around "x" or a space, a space, then a label
// that starts with no white space.
PatternScan choice(QStringView t, qsizetype from, const MarkdownLines* lines, QChar open,
                   QChar close) {
    return firstLine(t, from, lines, [&](qsizetype l, qsizetype e) {
        const qsizetype i = skipSpaces(t, l);
        if (i + 4 >= t.size() || t[i] != open || (t[i + 1] != u'x' && t[i + 1] != u' ') ||
            t[i + 2] != close || t[i + 3] != u' ' || isPatternSpace(t[i + 4]))
            return PatternScan{};
        PatternScan s = matchOf(l, e);
        setGroup(s, 1, i + 1, i + 2);
        setGroup(s, 2, i + 4, e);
        return s;
    });
}

// A display formula: spaces, "\[", then up to the first "\]".
PatternScan displayFormula(QStringView t, qsizetype from) {
    const qsizetype open = findLiteral(t, u"\\[", from);
    if (open < 0) return {};
    const qsizetype close = findLiteral(t, u"\\]", open + 2);
    if (close < 0) return {};
    qsizetype start = open;
    while (start > from && t[start - 1] == u' ') --start;
    PatternScan s = matchOf(start, close + 2);
    setGroup(s, 1, open + 2, close);
    return s;
}

// The same read from a line start and closing at a line end.
bool wholeDisplayFormula(QStringView t) {
    qsizetype open = -1;
    firstLine(t, 0, nullptr, [&](qsizetype l, qsizetype) {
        const qsizetype i = skipSpaces(t, l);
        if (at(t, i, u"\\[")) open = i;
        return open < 0 ? PatternScan{} : matchOf(l, l);
    });
    if (open < 0) return false;
    for (qsizetype q = t.lastIndexOf(u"\\]"); q >= open + 2; q = t.lastIndexOf(u"\\]", q - 1)) {
        if (q + 2 == t.size() || t[q + 2] == u'\n') return true;
    }
    return false;
}

bool wholeRule(QStringView t) {
    bool found = false;
    firstLine(t, 0, nullptr, [&](qsizetype l, qsizetype e) {
        const qsizetype i = skipSpaces(t, l);
        qsizetype dashes = e;
        while (dashes > l && t[dashes - 1] == u'-') --dashes;
        found = (i < e && t[i] == u'\u2E3B') || e - dashes >= 3;
        return found ? matchOf(l, e) : PatternScan{};
    });
    return found;
}

// "**", "*" or "~~" around at least one character, opening after no "*" and closing after no
// white space and before no "*"; `dotAll`: the text between may hold line breaks.
PatternScan emphasisSpan(QStringView t, qsizetype from, QStringView mark, bool dotAll) {
    const qsizetype n = t.size();
    const qsizetype m = mark.size();
    for (qsizetype p = findLiteral(t, mark, from); p >= 0; p = findLiteral(t, mark, p + 1)) {
        if (p > 0 && t[p - 1] == u'*') continue;
        const qsizetype inner = p + m;
        for (qsizetype q = inner + 1; q <= n - m; ++q) {
            if (!dotAll && t[q - 1] == u'\n') {
                p = q - 1;
                break;
            }
            if (at(t, q, mark) && !isPatternSpace(t[q - 1]) && (q + m == n || t[q + m] != u'*')) {
                PatternScan s = matchOf(p, q + m);
                setGroup(s, 1, inner, q);
                return s;
            }
            // No close is left after the last line break: later openings find none either.
            if (q == n - m) return {};
        }
        if (dotAll || !holdsNewline(t, inner, n)) return {};
    }
    return {};
}

bool wholeEmphasis(QStringView t, QStringView mark, bool dotAll) {
    const qsizetype n = t.size();
    const qsizetype m = mark.size();
    return n >= 2 * m + 1 && t.startsWith(mark) && t.endsWith(mark) &&
           !isPatternSpace(t[n - m - 1]) && (dotAll || !holdsNewline(t, m, n - m));
}

// "`code`": one backtick on each side, none doubled, no line break inside.
PatternScan inlineCode(QStringView t, qsizetype from) {
    const qsizetype n = t.size();
    for (qsizetype p = indexOfChar(t, u'`', from); p >= 0 && p + 1 < n;
         p = indexOfChar(t, u'`', p + 1)) {
        if (t[p + 1] == u'`') continue;
        for (qsizetype q = p + 2; q < n; ++q) {
            if (t[q - 1] == u'\n') {
                p = q - 1;
                break;
            }
            if (t[q] == u'`' && t[q - 1] != u'`' && (q + 1 == n || t[q + 1] != u'`')) {
                PatternScan s = matchOf(p, q + 1);
                setGroup(s, 1, p + 1, q);
                return s;
            }
            if (q == n - 1) return {};
        }
    }
    return {};
}

bool wholeInlineCode(QStringView t) {
    const qsizetype n = t.size();
    return n >= 3 && t[0] == u'`' && t[1] != u'`' && t[n - 1] == u'`' && t[n - 2] != u'`' &&
           !holdsNewline(t, 1, n - 1);
}

PatternScan inlineFormula(QStringView t, qsizetype from) {
    const qsizetype open = findLiteral(t, u"\\(", from);
    if (open < 0) return {};
    const qsizetype close = findLiteral(t, u"\\)", open + 2);
    if (close < 0) return {};
    PatternScan s = matchOf(open, close + 2);
    setGroup(s, 1, open + 2, close);
    return s;
}

// "[digits]", with the "【" before it on its line, if any, in the match.
PatternScan sourceTag(QStringView t, qsizetype from) {
    for (qsizetype b = indexOfChar(t, u'[', from); b >= 0; b = indexOfChar(t, u'[', b + 1)) {
        qsizetype d = b + 1;
        while (isAsciiDigitAt(t, d)) ++d;
        if (d == b + 1 || d >= t.size() || t[d] != u']') continue;
        const qsizetype lineStart = std::max(from, b == 0 ? 0 : t.lastIndexOf(u'\n', b - 1) + 1);
        const qsizetype bracket = indexOfChar(t.sliced(lineStart, b - lineStart), u'\u3010');
        PatternScan s = matchOf(bracket < 0 ? b : lineStart + bracket, d + 1);
        setGroup(s, 1, b + 1, d);
        return s;
    }
    return {};
}

bool wholeSourceTag(QStringView t) {
    const qsizetype n = t.size();
    if (n < 3 || t[n - 1] != u']') return false;
    qsizetype d = n - 1;
    while (d > 0 && isAsciiDigitAt(t, d - 1)) --d;
    const qsizetype open = d - 1;
    if (d == n - 1 || open < 0 || t[open] != u'[') return false;
    return open == 0 || (t[0] == u'\u3010' && !holdsNewline(t, 1, open));
}

// A link as one match: "[", a title without line breaks, "](", an address without white space,
// then the text's last ")".
bool wholeLink(QStringView t) {
    const qsizetype n = t.size();
    if (n < 4 || t[0] != u'[' || t[n - 1] != u')' || indexOfChar(t, u'\n') >= 0) return false;
    qsizetype lastSpace = n - 1;
    while (lastSpace >= 0 && !isPatternSpace(t[lastSpace])) --lastSpace;
    for (qsizetype i = std::max<qsizetype>(1, lastSpace - 1); i + 3 <= n; ++i) {
        if (t[i] == u']' && t[i + 1] == u'(') return true;
    }
    return false;
}

PatternScan newlineRun(QStringView t, qsizetype from) {
    const qsizetype start = findLiteral(t, u"\n\n", from);
    if (start < 0) return {};
    qsizetype to = start + 2;
    while (to < t.size() && t[to] == u'\n') ++to;
    return matchOf(start, to);
}

// "\u2E3B" after the spaces at a line start, or a run of three dashes or more that ends its
// line (mid-line too); groups 1 and 2 are the run and its first two dashes.
PatternScan ruleAt(QStringView t, qsizetype from, const MarkdownLines* lines) {
    const auto line = [&](qsizetype l, qsizetype e) {
        const qsizetype i = skipSpaces(t, l);
        if (l >= from && i < e && t[i] == u'\u2E3B') return matchOf(l, i + 1);
        qsizetype run = e;
        while (run > l && t[run - 1] == u'-') --run;
        run = std::max(run, from);
        if (e - run < 3) return PatternScan{};
        PatternScan s = matchOf(run, e);
        setGroup(s, 1, run, e);
        setGroup(s, 2, run, run + 2);
        return s;
    };
    if (lines) {
        for (qsizetype k = lines->lineOf(from); k < lines->count(); ++k) {
            if (PatternScan s = line(lines->start(k), lines->end(k)); s.matched) return s;
        }
        return {};
    }
    for (qsizetype l = from == 0 ? 0 : t.lastIndexOf(u'\n', from - 1) + 1;;) {
        const qsizetype e = lineEndFrom(t, l);
        if (PatternScan s = line(l, e); s.matched) return s;
        if (e == t.size()) return {};
        l = e + 1;
    }
}

// "![alt](address)": an alternative text without brackets (line breaks allowed), then the last
// ")" of the white-space-free run after "](".
PatternScan imageSpan(QStringView t, qsizetype from) {
    const qsizetype n = t.size();
    // The white-space-free run last read and its last ")": later addresses inside it share both.
    qsizetype runStart = -1;
    qsizetype runEnd = -1;
    qsizetype runParen = -1;
    for (qsizetype p = findLiteral(t, u"![", from); p >= 0; p = findLiteral(t, u"![", p + 1)) {
        qsizetype b = p + 2;
        while (b < n && t[b] != u'[' && t[b] != u']') ++b;
        if (b + 1 >= n || t[b] != u']' || t[b + 1] != u'(') continue;
        const qsizetype address = b + 2;
        if (address < runStart || address > runEnd) {
            runStart = runEnd = address;
            runParen = -1;
            for (; runEnd < n && !isPatternSpace(t[runEnd]); ++runEnd)
                if (t[runEnd] == u')') runParen = runEnd;
        }
        if (runParen >= address) return matchOf(p, runParen + 1);
    }
    return {};
}

// "<u>", then up to the first "</u>" or line end.
PatternScan underlineSpan(QStringView t, qsizetype from) {
    const qsizetype n = t.size();
    const qsizetype p = findLiteral(t, u"<u>", from);
    if (p < 0) return {};
    qsizetype q = p + 3;
    while (q < n && t[q] != u'\n' && !at(t, q, u"</u>")) ++q;
    PatternScan s = matchOf(p, q < n && t[q] == u'<' ? q + 4 : q);
    setGroup(s, 1, p + 3, q);
    return s;
}

PatternScan blockIndent(QStringView t) {
    const qsizetype spaces = skipSpaces(t, 0);
    if (spaces < 2) return {};
    PatternScan s = matchOf(0, lineEndFrom(t, spaces));
    setGroup(s, 1, 0, spaces);
    return s;
}

PatternScan quoteMarker(QStringView t) {
    const qsizetype i = skipSpaces(t, 0);
    return i < t.size() && t[i] == u'>' ? matchOf(0, i + 1) : PatternScan{};
}

qsizetype skipPatternSpaces(QStringView t, qsizetype from) {
    while (from < t.size() && isPatternSpace(t[from])) ++from;
    return from;
}

// ">", "[!KIND]" and the rest of the line, white space before and after the kind skipped.
PatternScan calloutMarker(QStringView t) {
    if (t.isEmpty() || t[0] != u'>') return {};
    const qsizetype open = skipPatternSpaces(t, 1);
    if (!at(t, open, u"[!")) return {};
    for (const QStringView kind : {u"NOTE", u"TIP", u"WARNING", u"IMPORTANT"}) {
        const qsizetype close = open + 2 + kind.size();
        if (!at(t, open + 2, kind) || !at(t, close, u"]")) continue;
        const qsizetype rest = skipPatternSpaces(t, close + 1);
        if (holdsNewline(t, rest, t.size())) return {};
        PatternScan s = matchOf(0, t.size());
        setGroup(s, 1, open + 2, close);
        setGroup(s, 2, rest, t.size());
        return s;
    }
    return {};
}

// The first match at or after `from`. The patterns anchored to the text's start match there
// only.
std::optional<PatternScan> scan(PatternId id, QStringView t, qsizetype from = 0,
                                const MarkdownLines* lines = nullptr) {
    switch (id) {
        case P::CodeBlockMd:
            return codeFence(t, from, lines);
        case P::LatexMathMultiLine:
            return displayFormula(t, from);
        case P::NewLines:
            return newlineRun(t, from);
        case P::BlockQuote:
            return quote(t, from, lines);
        case P::TableMd:
            return table(t, from, lines);
        case P::HTag:
            return heading(t, from, lines);
        case P::UnOrderedList:
            return unorderedItem(t, from, lines);
        case P::OrderedList:
            return orderedItem(t, from, lines);
        case P::RadioButtonMd:
            return choice(t, from, lines, u'(', u')');
        case P::CheckBoxMd:
            return choice(t, from, lines, u'[', u']');
        case P::HrLine:
            return ruleAt(t, from, lines);
        case P::IndentMd:
            return indentedLine(t, from, lines);
        case P::ImageMd:
            return imageSpan(t, from);
        case P::StrikeMd:
            return emphasisSpan(t, from, u"~~", false);
        case P::BoldMd:
            return emphasisSpan(t, from, u"**", true);
        case P::ItalicMd:
            return emphasisSpan(t, from, u"*", true);
        case P::UnderLineMd:
            return underlineSpan(t, from);
        case P::LatexMath:
            return inlineFormula(t, from);
        case P::HighlightedText:
            return inlineCode(t, from);
        case P::SourceTag:
            return sourceTag(t, from);
        case P::BlockIndent:
            return from > 0 ? PatternScan{} : blockIndent(t);
        case P::QuoteMarker:
            return from > 0 ? PatternScan{} : quoteMarker(t);
        case P::CalloutMarker:
            return from > 0 ? PatternScan{} : calloutMarker(t);
        default:
            return std::nullopt;
    }
}

}  // namespace

std::optional<PatternScan> scanPattern(PatternId id, QStringView text) {
    std::optional<PatternScan> s = scan(id, text);
    if (s && s->matched && !text.isValidUtf16()) return PatternScan{};
    return s;
}

std::optional<PatternScan> scanPatternFrom(PatternId id, QStringView text, qsizetype from,
                                           const MarkdownLines* lines) {
    return scan(id, text, from, lines);
}

namespace {

std::optional<bool> wholeScan(PatternId id, QStringView text) {
    std::optional<bool> takes;
    switch (id) {
        case P::CodeBlockMd:
        case P::BlockQuote:
        case P::TableMd:
        case P::HTag:
        case P::UnOrderedList:
        case P::OrderedList:
        case P::RadioButtonMd:
        case P::CheckBoxMd:
        case P::IndentMd:
            // A block's pattern reads from a line start to a line end already.
            takes = scan(id, text)->matched;
            break;
        case P::HrLine:
            takes = wholeRule(text);
            break;
        case P::LatexMathMultiLine:
            takes = wholeDisplayFormula(text);
            break;
        case P::NewLines:
            takes = text.size() >= 2 && text.count(u'\n') == text.size();
            break;
        case P::ATagMd:
            takes = wholeLink(text);
            break;
        case P::StrikeMd:
            takes = wholeEmphasis(text, u"~~", false);
            break;
        case P::BoldMd:
            takes = wholeEmphasis(text, u"**", true);
            break;
        case P::ItalicMd:
            takes = wholeEmphasis(text, u"*", true);
            break;
        case P::LatexMath:
            takes = text.size() >= 4 && text.startsWith(u"\\(") && text.endsWith(u"\\)");
            break;
        case P::HighlightedText:
            takes = wholeInlineCode(text);
            break;
        case P::SourceTag:
            takes = wholeSourceTag(text);
            break;
        default:
            return std::nullopt;
    }
    return takes;
}

}  // namespace

std::optional<bool> scanWhole(PatternId id, QStringView text) {
    const std::optional<bool> takes = wholeScan(id, text);
    if (takes && *takes) return text.isValidUtf16();
    return takes;
}

PatternScan firstPatternMatch(PatternId id, QStringView text, bool wellFormed) {
    if (std::optional<PatternScan> s = wellFormed ? scan(id, text) : scanPattern(id, text))
        return *s;
    const QRegularExpressionMatch m = markdownPattern(id).exp().match(text);
    PatternScan s;
    s.matched = m.hasMatch();
    for (int g = 0; s.matched && g < PatternScan::groups && g <= m.lastCapturedIndex(); ++g) {
        if (m.hasCaptured(g)) setGroup(s, g, m.capturedStart(g), m.capturedEnd(g));
    }
    return s;
}

bool patternTakesWhole(PatternId id, QStringView text, bool wellFormed) {
    if (std::optional<bool> takes = wellFormed ? wholeScan(id, text) : scanWhole(id, text))
        return *takes;
    return markdownPattern(id).whole().match(text).hasMatch();
}

}  // namespace widgets
