#pragma once

#include <QCoroTask>
#include <QList>
#include <QString>
#include <QStringList>

#include "velmora/core/artifact/file_diff.h"

namespace velmora {

// Line diffs from a file's old text to its new text, with hunks of three context lines and a
// unified diff. The common subsequence comes from a linear-space search (line_lcs.h), so a
// diff of two large files costs memory in proportion to their lines. Past the caps below the
// diff is counted by lines instead: the lines between the common first and last ones count as
// removed and added, no hunk is made, and `lineCountsOnly` says so.
class DiffCalculator {
public:
    // Texts of more characters than this together are only counted.
    static constexpr qsizetype kMaxDiffCharacters = 16 * 1024 * 1024;
    // The search's step limit (line_lcs.h): about a tenth of a second of work.
    static constexpr qint64 kMaxSearchSteps = 20'000'000;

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
    // calculateDiff on a worker thread; completes on the awaiting thread, which stays free.
    static QCoro::Task<FileDiff> calculateDiffOnWorker(QString newText, QString oldText,
                                                       QString path);

    // The empty text has no lines; a final line break makes no extra line.
    static QStringList _splitLines(const QString& text);
    // The diff lines along `common`: at each change, removed lines before added ones.
    static QList<DiffLine> _diffLines(const QStringList& oldLines, const QStringList& newLines,
                                      const QStringList& common);
    static QList<DiffHunk> _generateHunks(const QList<DiffLine>& lines);
    static QString _formatUnifiedDiff(const QString& path, const QList<DiffHunk>& hunks);
    // The diff counted by lines: what lies between the common first and last lines.
    static FileDiff _lineCountDiff(const QString& newText, const QString& oldText,
                                   const QString& path);
};

}  // namespace velmora
