#pragma once

#include <QList>

namespace framework {

// Prefix sums over a list of non-negative integers (item heights) with O(log n) point updates,
// prefix queries and offset look-ups. Inserting or removing entries rebuilds the tree in O(n).
class FenwickTree {
public:
    FenwickTree() = default;
    explicit FenwickTree(const QList<int>& values) { assign(values); }

    void assign(const QList<int>& values);
    int size() const { return static_cast<int>(_values.size()); }
    int value(int index) const { return _values[index]; }
    // Sets entry `index` to `value`.
    void set(int index, int value);
    void insert(int index, const QList<int>& values);
    void remove(int index, int count);
    // The sum of the entries before `index` (0 ≤ index ≤ size).
    qint64 prefix(int index) const;
    qint64 total() const { return prefix(size()); }
    // The entry that covers `offset`: the largest index whose prefix is ≤ offset, so a zero-sized
    // entry is skipped. Negative offsets give 0, offsets at or past the total give size − 1;
    // -1 when the tree is empty.
    int indexAt(qint64 offset) const;

private:
    void rebuild();

    QList<int> _values;
    QList<qint64> _tree;  // 1-based
};

}  // namespace framework
