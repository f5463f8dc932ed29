#pragma once

#include <QStringView>
#include <QVarLengthArray>

namespace widgets {

// Where the lines of one text end, found in one pass: the block patterns' readings walk a text
// line by line, and each searched for every line's end on its own. Holds no copy of the text.
// One thread at a time: a look-up keeps the line it found, where the next one mostly lands.
class MarkdownLines {
public:
    explicit MarkdownLines(QStringView text);

    // The end of the line holding `position` (its "\n", or the text's size); `position` lies
    // in the text or at its end.
    qsizetype endOf(qsizetype position) const;
    // The index of the line holding `position`, and that line's start and end.
    qsizetype lineOf(qsizetype position) const;
    qsizetype count() const { return _ends.size(); }
    qsizetype start(qsizetype line) const { return line == 0 ? 0 : _ends[line - 1] + 1; }
    qsizetype end(qsizetype line) const { return _ends[line]; }

private:
    // Each line's end in order; the last is the text's size. Most texts handed down are a line
    // or a few: those stay off the heap.
    QVarLengthArray<qsizetype, 8> _ends;
    mutable qsizetype _last = 0;
};

}  // namespace widgets
