#include "velmora/core/artifact/file_diff.h"

namespace velmora {

using framework::Json;

Json DiffHunk::toJson() const {
    return {{"oldStart", oldStart},
            {"oldLines", oldLines},
            {"newStart", newStart},
            {"newLines", newLines},
            {"content", content}};
}

Json FileDiff::toJson() const {
    Json hunkList = Json::array();
    for (const DiffHunk& hunk : hunks) hunkList.push_back(hunk.toJson());
    return {{"path", path},           {"additions", additions},
            {"deletions", deletions}, {"diffContent", diffContent},
            {"hunks", hunkList},      {"lineCountsOnly", lineCountsOnly}};
}

QString FileDiff::toString() const {
    return QStringLiteral("FileDiff(path: %1, +%2/-%3)").arg(path).arg(additions).arg(deletions);
}

QString FileDiff::changesText() const {
    QString text = QStringLiteral("+%1 additions, -%2 deletions").arg(additions).arg(deletions);
    if (lineCountsOnly) text += QStringLiteral(" (counted by lines: too large to compare)");
    return text;
}

}  // namespace velmora
