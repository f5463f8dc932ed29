#pragma once

#include <QString>
#include <QStringView>
#include <optional>

#include "widgets/markdown/markdown_lines.h"
#include "widgets/markdown/markdown_pattern.h"

namespace widgets {

// Hand-written readings of the dialect's most used patterns: each gives what the engine gives
// for the same pattern and text, without the engine's cost per match. Pure; any thread; time
// linear in the text for the patterns the grammar meets most. Text that is not well-formed
// UTF-16 matches nothing, as in the engine.

// The first match of a pattern's exp(): groups 0 to 6, each as [start, end), -1 when unset.
struct PatternScan {
    static constexpr int groups = 7;
    bool matched = false;
    qsizetype start[groups] = {-1, -1, -1, -1, -1, -1, -1};
    qsizetype end[groups] = {-1, -1, -1, -1, -1, -1, -1};

    qsizetype length(int group) const { return start[group] < 0 ? 0 : end[group] - start[group]; }
    QString captured(QStringView text, int group) const { return view(text, group).toString(); }
    // The same without a copy: a view of `text`, null when unset.
    QStringView view(QStringView text, int group) const {
        return start[group] < 0 ? QStringView() : text.sliced(start[group], length(group));
    }
};

// The first match of `id`'s exp() in `text`; none when the pattern has no hand reading.
std::optional<PatternScan> scanPattern(PatternId id, QStringView text);
// The first match at or after `from` of `id`'s exp() in a well-formed `text` (its characters
// before `from` seen by look-behinds and line starts), as the engine's search from that offset
// gives it; none when the pattern has no hand reading. `from` lies between characters. `lines`,
// if given, are `text`'s: the readings that walk lines look their ends up there.
std::optional<PatternScan> scanPatternFrom(PatternId id, QStringView text, qsizetype from,
                                           const MarkdownLines* lines = nullptr);
// Whether `id`'s whole() finds a match in `text`; none when the pattern has no hand reading.
std::optional<bool> scanWhole(PatternId id, QStringView text);

// The same, by hand where there is a reading, otherwise by the engine. A text the caller knows
// to be well-formed (`wellFormed`) is not checked again.
PatternScan firstPatternMatch(PatternId id, QStringView text, bool wellFormed = false);
bool patternTakesWhole(PatternId id, QStringView text, bool wellFormed = false);

}  // namespace widgets
