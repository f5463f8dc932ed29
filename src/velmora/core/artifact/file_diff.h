#pragma once

#include <QList>
#include <QString>

#include "framework/core/json/json.h"

namespace velmora {

// One changed region of a file with its context lines.
struct DiffHunk {
    qint64 oldStart = 1;
    qint64 oldLines = 0;  // context and removed lines
    qint64 newStart = 1;
    qint64 newLines = 0;  // context and added lines
    // The hunk's lines, each its mark (" ", "-", "+") and its text, joined by "\n".
    QString content;

    framework::Json toJson() const;
    bool operator==(const DiffHunk&) const = default;
};

// The change from a file's old text to its new text.
struct FileDiff {
    QString path;
    qint64 additions = 0;
    qint64 deletions = 0;
    QString diffContent;  // unified diff, empty when nothing changed
    QList<DiffHunk> hunks;
    // True when the diff was too large to compute: the counts are of the lines between the
    // common first and last ones, and there are no hunks.
    bool lineCountsOnly = false;

    framework::Json toJson() const;
    // "FileDiff(path: <path>, +<additions>/-<deletions>)".
    QString toString() const;
    // What a tool tells of the change: "+<additions> additions, -<deletions> deletions", and
    // when only counted, that it was counted by lines.
    QString changesText() const;
    bool operator==(const FileDiff&) const = default;
};

}  // namespace velmora
