#pragma once

#include <QStringView>
#include <QVarLengthArray>
#include <optional>
#include <vector>

#include "widgets/markdown/markdown_lines.h"
#include "widgets/markdown/markdown_link_match.h"
#include "widgets/markdown/markdown_pattern.h"

namespace widgets {

// The leftmost match at or after a position among a list of patterns, as their alternation in
// the engine gives it (the earliest start; on a tie, the pattern listed first), found by the
// patterns' hand readings (scanPatternFrom). Each pattern's next match is kept until a position
// passes its start, and a pattern that matched nowhere is not read again, so reading a text from
// its start to its end reads it about once per pattern. For one well-formed text, the positions
// asked for never decreasing; one thread at a time.
class LeftmostMatch {
public:
    // Every pattern must have a hand reading (hasHandReadings). Holds `text` and `patterns` by
    // reference: both outlive the search (a component set's patterns live as long as the set).
    LeftmostMatch(QStringView text, const std::vector<const MarkdownPattern*>& patterns);

    // The leftmost match at or after `from`, or none; none from inside a surrogate pair too, as
    // the engine refuses such an offset.
    std::optional<MatchRange> next(qsizetype from);

    static bool hasHandReadings(const std::vector<const MarkdownPattern*>& patterns);

private:
    struct Next {
        std::optional<MatchRange> match;
        bool exhausted = false;
    };
    QStringView _text;
    // Found once for all the patterns that walk lines.
    MarkdownLines _lines;
    const std::vector<const MarkdownPattern*>& _patterns;
    // A set has fewer than 32 patterns: a search makes no allocation for them.
    QVarLengthArray<Next, 32> _next;
};

}  // namespace widgets
