#include "agent/dataset/scripts/dataset_line_splitter.h"

namespace agent {

void DatasetLineSplitter::feed(QStringView text) {
    qsizetype start = 0;
    if (_afterCr && !text.isEmpty()) {
        // The line feed of a pair whose carriage return ended the previous piece.
        if (text.front() == QLatin1Char('\n')) start = 1;
        _afterCr = false;
    }
    for (qsizetype i = start; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c != QLatin1Char('\n') && c != QLatin1Char('\r')) continue;
        _pending.append(text.mid(start, i - start));
        _sink(_pending);
        _pending.clear();
        if (c == QLatin1Char('\r')) {
            if (i + 1 < text.size()) {
                if (text[i + 1] == QLatin1Char('\n')) ++i;
            } else {
                _afterCr = true;
            }
        }
        start = i + 1;
    }
    if (start < text.size()) _pending.append(text.mid(start));
}

void DatasetLineSplitter::finish() {
    if (!_pending.isEmpty()) _sink(_pending);
    _pending.clear();
    _afterCr = false;
}

}  // namespace agent
