#pragma once

#include <QStringView>
#include <optional>

namespace widgets {

struct MatchRange {
    qsizetype start = 0;
    qsizetype end = 0;
    bool operator==(const MatchRange&) const = default;
};

// The leftmost match at or after `from` of the link pattern (ATagMd), found in time linear in
// the lines it reads: the same match the pattern gives, whose greedy `.*` makes a regular-
// expression engine backtrack cubically over lines full of brackets.
std::optional<MatchRange> findLinkMatch(QStringView text, qsizetype from);

}  // namespace widgets
