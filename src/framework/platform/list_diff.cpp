#include "framework/platform/list_diff.h"

#include <vector>

namespace framework {

QList<ListEdit> listDiff(const QStringList& from, const QStringList& to) {
    const int n = int(from.size());
    const int m = int(to.size());
    const int max = n + m;
    const int offset = max + 1;
    // v[k + offset]: the furthest x on diagonal k; one snapshot per edit distance d.
    std::vector<int> v(2 * max + 3, 0);
    std::vector<std::vector<int>> trace;
    int found = -1;
    for (int d = 0; d <= max && found < 0; ++d) {
        trace.push_back(v);
        for (int k = -d; k <= d; k += 2) {
            int x;
            if (k == -d || (k != d && v[k - 1 + offset] < v[k + 1 + offset])) {
                x = v[k + 1 + offset];  // down: an insertion
            } else {
                x = v[k - 1 + offset] + 1;  // right: a removal
            }
            int y = x - k;
            while (x < n && y < m && from[x] == to[y]) {
                ++x;
                ++y;
            }
            v[k + offset] = x;
            if (x >= n && y >= m) {
                found = d;
                break;
            }
        }
    }
    // Back from the end: each step of the path is one edit, found end first.
    QList<ListEdit> edits;
    int x = n;
    int y = m;
    for (int d = found; d > 0; --d) {
        const std::vector<int>& before = trace[size_t(d)];
        const int k = x - y;
        const bool down = k == -d || (k != d && before[k - 1 + offset] < before[k + 1 + offset]);
        const int previousK = down ? k + 1 : k - 1;
        const int previousX = before[previousK + offset];
        const int previousY = previousX - previousK;
        // The common run after the edit needs no step; the edit itself starts at the previous
        // point.
        if (down) {
            edits.append({ListEdit::Kind::insertion, previousX, previousY});
        } else {
            edits.append({ListEdit::Kind::removal, previousX, -1});
        }
        x = previousX;
        y = previousY;
    }
    return edits;
}

QStringList applyListEdits(QStringList from, const QList<ListEdit>& edits, const QStringList& to) {
    for (const ListEdit& edit : edits) {
        if (edit.kind == ListEdit::Kind::removal) {
            from.removeAt(edit.position);
        } else {
            from.insert(edit.position, to[edit.newIndex]);
        }
    }
    return from;
}

}  // namespace framework
