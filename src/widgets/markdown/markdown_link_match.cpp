#include "widgets/markdown/markdown_link_match.h"

#include <algorithm>

#include "widgets/markdown/markdown_char_search.h"
#include "widgets/markdown/markdown_pattern.h"

namespace widgets {

namespace {

// On one line: where the match of a "[" on it at or after `from` ends, or -1. The greedy pattern
// takes the last "](" of the line that a run without white space holding ")" follows, and that
// run's last ")". One walk from the line's end keeps the last ")" of the run from each position;
// it stops at `from`, since a "](" there has no "[" after `from` before it.
qsizetype lineMatchEnd(QStringView text, qsizetype lineStart, qsizetype lineEnd, qsizetype from,
                       qsizetype* lastBracket) {
    // The last ")" of the white-space-free run from `i` + 2, or -1.
    qsizetype lastParen = -1;
    const qsizetype lowest = std::max(lineStart, from);
    for (qsizetype i = lineEnd - 1; i > lowest; --i) {
        if (i + 2 < lineEnd) {
            const QChar c = text[i + 2];
            if (isPatternSpace(c))
                lastParen = -1;
            else if (lastParen < 0 && c == u')')
                lastParen = i + 2;
        }
        if (i + 3 <= lineEnd && text[i] == u']' && text[i + 1] == u'(' && lastParen >= 0) {
            *lastBracket = i;
            return lastParen + 1;
        }
    }
    return -1;
}

// The first "](" whose "]" stands after `from`, or -1: a line without one holds no match.
qsizetype nextLinkMiddle(QStringView text, qsizetype from) {
    for (qsizetype i = indexOfChar(text, u']', from + 1); i >= 0;
         i = indexOfChar(text, u']', i + 1)) {
        if (i + 1 < text.size() && text[i + 1] == u'(') return i;
    }
    return -1;
}

}  // namespace

std::optional<MatchRange> findLinkMatch(QStringView text, qsizetype from) {
    qsizetype position = from;
    while (position < text.size()) {
        // The lines before the next "](" are passed over without their walk.
        const qsizetype middle = nextLinkMiddle(text, position);
        if (middle < 0) return std::nullopt;
        if (const qsizetype before = text.first(middle).lastIndexOf(u'\n'); before >= position)
            position = before + 1;
        // lastIndexOf(…, -1) would search from the end.
        const qsizetype lineStart = position == 0 ? 0 : text.lastIndexOf(u'\n', position - 1) + 1;
        qsizetype lineEnd = indexOfChar(text, u'\n', position);
        if (lineEnd < 0) lineEnd = text.size();
        qsizetype bracket = -1;
        const qsizetype end = lineMatchEnd(text, lineStart, lineEnd, position, &bracket);
        for (qsizetype s = position; end >= 0 && s < bracket; ++s) {
            if (text[s] == u'[' && (s == 0 || text[s - 1] != u'!')) return MatchRange{s, end};
        }
        position = lineEnd + 1;
    }
    return std::nullopt;
}

}  // namespace widgets
