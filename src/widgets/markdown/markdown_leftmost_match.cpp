#include "widgets/markdown/markdown_leftmost_match.h"

#include <algorithm>

#include "widgets/markdown/markdown_pattern_scan.h"

namespace widgets {

LeftmostMatch::LeftmostMatch(QStringView text, const std::vector<const MarkdownPattern*>& patterns)
    : _text(text), _lines(text), _patterns(patterns), _next(qsizetype(patterns.size())) {}

std::optional<MatchRange> LeftmostMatch::next(qsizetype from) {
    if (from > 0 && from < _text.size() && _text[from].isLowSurrogate() &&
        _text[from - 1].isHighSurrogate())
        return std::nullopt;
    std::optional<MatchRange> best;
    for (qsizetype i = 0; i < _next.size(); ++i) {
        Next& n = _next[i];
        if (n.exhausted) continue;
        // A kept match that starts at or after `from` is still the first from there.
        if (!n.match || n.match->start < from) {
            const std::optional<PatternScan> s =
                scanPatternFrom(_patterns[size_t(i)]->id, _text, from, &_lines);
            Q_ASSERT(s);
            if (!s->matched) {
                n.exhausted = true;
                n.match.reset();
                continue;
            }
            n.match = MatchRange{s->start[0], s->end[0]};
        }
        if (!best || n.match->start < best->start) best = n.match;
    }
    return best;
}

bool LeftmostMatch::hasHandReadings(const std::vector<const MarkdownPattern*>& patterns) {
    return std::all_of(patterns.cbegin(), patterns.cend(), [](const MarkdownPattern* p) {
        return scanPatternFrom(p->id, QStringView(), 0).has_value();
    });
}

}  // namespace widgets
