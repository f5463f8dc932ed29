#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include "velmora/core/artifact/file_diff.h"

namespace velmora {

// Line diffs from a file's old text to its new text, with hunks of three context lines and a
// unified diff. The common subsequence comes from a linear-space search (line_lcs.h), so a
// diff of two large files costs memory in proportion to their lines.
class DiffCalculator {
public:
    // One line of the diff: its mark (" ", "-", "+"), its text and its 1-based numbers in the old
    // and the new text (0 where the line has none).
    struct DiffLine {
        QChar mark;
        QString text;
        qint64 oldNumber = 0;
        qint64 newNumber = 0;
    };

    // Never fails. Additions and deletions count the diff lines marked "+" and "-".
    static FileDiff calculateDiff(const QString& newText, const QString& oldText,
                                  const QString& path);

    // The empty text has no lines; a final line break makes no extra line.
    static QStringList _splitLines(const QString& text);
    // The diff lines along `common`: at each change, removed lines before added ones.
    static QList<DiffLine> _diffLines(const QStringList& oldLines, const QStringList& newLines,
                                      const QStringList& common);
    static QList<DiffHunk> _generateHunks(const QList<DiffLine>& lines);
    static QString _formatUnifiedDiff(const QString& path, const QList<DiffHunk>& hunks);
};

}  // namespace velmora
