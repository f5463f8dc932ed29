#pragma once

#include <QString>
#include <QStringView>

namespace widgets {

// Where the inline grammar's reading of `text` could change once `added` follows it: every
// search of the grammar that starts before the returned position, at any offset, finds the same
// match (or none) in the longer text; the text's length at most. A growing paragraph keeps its
// matches that start before it and is generated again from the end of the last of them.
// Each construct that could still close is watched by the characters that could close it, so
// appended text without them leaves its reading alone. `text` followed by `added` must be
// well-formed UTF-16. Pure; any thread; time linear in the text.
qsizetype inlineReadingCut(const QString& text, QStringView added);

}  // namespace widgets
