#include "velmora/core/artifact/diff_calculator.h"

#include <algorithm>

#include "velmora/core/artifact/line_lcs.h"
#include "velmora/core/worker_thread.h"

namespace velmora {

namespace {

constexpr qsizetype kContext = 3;

QString rangeText(qint64 start, qint64 count) {
    return count == 1 ? QString::number(start) : QStringLiteral("%1,%2").arg(start).arg(count);
}

// The lines of a text as views, split as _splitLines splits.
QList<QStringView> lineViews(const QString& text) {
    if (text.isEmpty()) return {};
    QList<QStringView> lines = QStringView(text).split(u'\n');
    if (lines.last().isEmpty()) lines.removeLast();
    return lines;
}

// The diff of texts given at the call, computed where the worker runs it.
struct DiffWork {
    QString newText;
    QString oldText;
    QString path;
    FileDiff operator()() const { return DiffCalculator::calculateDiff(newText, oldText, path); }
};

}  // namespace

QStringList DiffCalculator::_splitLines(const QString& text) {
    if (text.isEmpty()) return {};
    QStringList lines = text.split(u'\n');
    if (lines.last().isEmpty()) lines.removeLast();
    return lines;
}

QList<DiffCalculator::DiffLine> DiffCalculator::_diffLines(const QStringList& oldLines,
                                                           const QStringList& newLines,
                                                           const QStringList& common) {
    QList<DiffLine> out;
    out.reserve(std::max(oldLines.size(), newLines.size()));
    qsizetype k = 0, j = 0, c = 0;
    while (k < oldLines.size() || j < newLines.size()) {
        if (c < common.size() && k < oldLines.size() && j < newLines.size() &&
            oldLines.at(k) == common.at(c) && newLines.at(j) == common.at(c)) {
            out.append({u' ', oldLines.at(k), k + 1, j + 1});
            ++k, ++j, ++c;
        } else if (k < oldLines.size() && (c >= common.size() || oldLines.at(k) != common.at(c))) {
            out.append({u'-', oldLines.at(k), k + 1, 0});
            ++k;
        } else if (j < newLines.size()) {
            out.append({u'+', newLines.at(j), 0, j + 1});
            ++j;
        } else {
            break;  // an old line equal to the next common line with no new line left
        }
    }
    return out;
}

QList<DiffHunk> DiffCalculator::_generateHunks(const QList<DiffLine>& lines) {
    QList<DiffHunk> hunks;
    const qsizetype count = lines.size();
    const auto isChange = [&](qsizetype i) { return lines.at(i).mark != u' '; };
    qsizetype i = 0;
    while (i < count) {
        if (!isChange(i)) {
            ++i;
            continue;
        }
        const qsizetype start = std::max<qsizetype>(0, i - kContext);
        qsizetype end = std::min(count, i + kContext + 1);
        const auto changeAhead = [&](qsizetype from) {
            for (qsizetype p = from; p < std::min(count, from + kContext + 1); ++p) {
                if (isChange(p)) return true;
            }
            return false;
        };
        while (end < count && changeAhead(end)) ++end;
        DiffHunk hunk;
        QStringList content;
        for (qsizetype p = start; p < end; ++p) {
            const DiffLine& line = lines.at(p);
            if (line.mark != u'+') ++hunk.oldLines;
            if (line.mark != u'-') ++hunk.newLines;
            content.append(line.mark + line.text);
        }
        if (start > 0) {
            hunk.oldStart = lines.at(start).oldNumber;
            hunk.newStart = lines.at(start).newNumber;
        }
        hunk.content = content.join(u'\n');
        hunks.append(std::move(hunk));
        i = end;
    }
    return hunks;
}

QString DiffCalculator::_formatUnifiedDiff(const QString& path, const QList<DiffHunk>& hunks) {
    if (hunks.isEmpty()) return {};
    QString out = QStringLiteral("--- a/") + path + QStringLiteral("\n+++ b/") + path + u'\n';
    for (const DiffHunk& hunk : hunks) {
        out += QStringLiteral("@@ -") + rangeText(hunk.oldStart, hunk.oldLines) +
               QStringLiteral(" +") + rangeText(hunk.newStart, hunk.newLines) +
               QStringLiteral(" @@\n") + hunk.content + u'\n';
    }
    return out;
}

FileDiff DiffCalculator::_lineCountDiff(const QString& newText, const QString& oldText,
                                        const QString& path) {
    const QList<QStringView> oldLines = lineViews(oldText);
    const QList<QStringView> newLines = lineViews(newText);
    qsizetype prefix = 0;
    while (prefix < oldLines.size() && prefix < newLines.size() &&
           oldLines[prefix] == newLines[prefix]) {
        ++prefix;
    }
    qsizetype suffix = 0;
    while (suffix < oldLines.size() - prefix && suffix < newLines.size() - prefix &&
           oldLines[oldLines.size() - 1 - suffix] == newLines[newLines.size() - 1 - suffix]) {
        ++suffix;
    }
    FileDiff diff;
    diff.path = path;
    diff.deletions = oldLines.size() - prefix - suffix;
    diff.additions = newLines.size() - prefix - suffix;
    diff.lineCountsOnly = true;
    return diff;
}

FileDiff DiffCalculator::calculateDiff(const QString& newText, const QString& oldText,
                                       const QString& path) {
    if (newText.size() + oldText.size() > kMaxDiffCharacters)
        return _lineCountDiff(newText, oldText, path);
    const QStringList oldLines = _splitLines(oldText);
    const QStringList newLines = _splitLines(newText);
    const std::optional<QStringList> common =
        longestCommonLines(oldLines, newLines, kMaxSearchSteps);
    if (!common) return _lineCountDiff(newText, oldText, path);
    const QList<DiffLine> lines = _diffLines(oldLines, newLines, *common);
    FileDiff diff;
    diff.path = path;
    diff.hunks = _generateHunks(lines);
    for (const DiffHunk& hunk : diff.hunks) {
        for (QStringView line : QStringView(hunk.content).split(u'\n')) {
            if (line.startsWith(u'+')) ++diff.additions;
            if (line.startsWith(u'-')) ++diff.deletions;
        }
    }
    diff.diffContent = _formatUnifiedDiff(path, diff.hunks);
    return diff;
}

QCoro::Task<FileDiff> DiffCalculator::calculateDiffOnWorker(QString newText, QString oldText,
                                                            QString path) {
    DiffWork work{std::move(newText), std::move(oldText), std::move(path)};
    co_return co_await runOnWorker(std::move(work));
}

}  // namespace velmora
