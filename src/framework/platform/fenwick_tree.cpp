#include "framework/platform/fenwick_tree.h"

namespace framework {

void FenwickTree::assign(const QList<int>& values) {
    _values = values;
    rebuild();
}

void FenwickTree::rebuild() {
    const int n = size();
    _tree.fill(0, n + 1);
    for (int i = 1; i <= n; ++i) {
        _tree[i] += _values[i - 1];
        const int parent = i + (i & -i);
        if (parent <= n) _tree[parent] += _tree[i];
    }
}

void FenwickTree::set(int index, int value) {
    const qint64 delta = qint64(value) - _values[index];
    if (delta == 0) return;
    _values[index] = value;
    for (int i = index + 1; i <= size(); i += i & -i) _tree[i] += delta;
}

void FenwickTree::insert(int index, const QList<int>& values) {
    for (int k = 0; k < values.size(); ++k) _values.insert(index + k, values[k]);
    rebuild();
}

void FenwickTree::remove(int index, int count) {
    _values.remove(index, count);
    rebuild();
}

qint64 FenwickTree::prefix(int index) const {
    qint64 sum = 0;
    for (int i = index; i > 0; i -= i & -i) sum += _tree[i];
    return sum;
}

int FenwickTree::indexAt(qint64 offset) const {
    const int n = size();
    if (n == 0) return -1;
    if (offset < 0) return 0;
    // Binary lifting: the number of leading entries whose sum stays ≤ offset.
    int pos = 0;
    qint64 remaining = offset;
    int step = 1;
    while (step * 2 <= n) step *= 2;
    for (; step > 0; step /= 2) {
        const int next = pos + step;
        if (next <= n && _tree[next] <= remaining) {
            pos = next;
            remaining -= _tree[next];
        }
    }
    return pos < n ? pos : n - 1;
}

}  // namespace framework
