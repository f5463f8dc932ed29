#pragma once

#include <QStringView>

namespace widgets {

// The first `c` at or after `from` (0 ≤ from), or -1. The library's vector search, called
// directly: QStringView::indexOf first passes through a general search whose checks, on the short
// lines the grammar's readings mostly search, cost about what the search does.
inline qsizetype indexOfChar(QStringView text, char16_t c, qsizetype from = 0) {
    const qsizetype n = text.size();
    if (from >= n) return -1;
    const char16_t* const begin = text.utf16();
    const char16_t* const found = QtPrivate::qustrchr(QStringView(begin + from, begin + n), c);
    return found == begin + n ? -1 : found - begin;
}

}  // namespace widgets
