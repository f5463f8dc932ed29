#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace velmora {

// A longest common subsequence of two line lists (lines compared as exact texts), by Myers'
// O((n + m) · D) algorithm with its linear-space refinement, after the common prefix and suffix
// are trimmed: memory grows with n + m, time with the number of differing lines.
QStringList longestCommonLines(const QStringList& oldLines, const QStringList& newLines);

}  // namespace velmora
