#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <limits>
#include <optional>

namespace velmora {

// A longest common subsequence of two line lists (lines compared as exact texts), by Myers'
// O((n + m) · D) algorithm with its linear-space refinement, after the common prefix and suffix
// are trimmed: memory grows with n + m, time with the number of differing lines. The search
// gives up, returning nothing, once it has taken more than `maxSteps` steps (a step is one
// diagonal looked at or one line pair compared), which bounds its time.
std::optional<QStringList> longestCommonLines(const QStringList& oldLines,
                                              const QStringList& newLines,
                                              qint64 maxSteps = std::numeric_limits<qint64>::max());

}  // namespace velmora
