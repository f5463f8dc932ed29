#include "widgets/markdown/markdown_lines.h"

#include <algorithm>

#include "widgets/markdown/markdown_char_search.h"

namespace widgets {

MarkdownLines::MarkdownLines(QStringView text) {
    for (qsizetype e = indexOfChar(text, u'\n'); e >= 0; e = indexOfChar(text, u'\n', e + 1))
        _ends.append(e);
    _ends.append(text.size());
}

qsizetype MarkdownLines::lineOf(qsizetype position) const {
    // The readings ask about the line last found or the next one mostly: a binary search's
    // branches would go wrong about half the time.
    const auto holds = [&](qsizetype line) {
        return line < _ends.size() && position <= _ends[line] &&
               (line == 0 || position > _ends[line - 1]);
    };
    if (!holds(_last) && !holds(++_last))
        _last = std::lower_bound(_ends.cbegin(), _ends.cend(), position) - _ends.cbegin();
    return _last;
}

qsizetype MarkdownLines::endOf(qsizetype position) const { return _ends[lineOf(position)]; }

}  // namespace widgets
