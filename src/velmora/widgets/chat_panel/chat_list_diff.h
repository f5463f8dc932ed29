#pragma once

#include <QList>
#include <QString>

namespace velmora {

// The edit that turns one keyed list into another: rows whose keys both lists hold in the same
// relative order (a longest increasing run) stay; every other old row is removed and every
// other new row inserted. Keys are unique within each list.
struct KeyedListDiff {
    // Old rows to remove, ascending.
    QList<int> removed;
    // New rows to insert, ascending (positions in the new list).
    QList<int> inserted;
    // For each new row that stays, its old row; -1 for inserted rows.
    QList<int> oldRowOf;
};

KeyedListDiff diffKeyedLists(const QList<QString>& oldKeys, const QList<QString>& newKeys);

}  // namespace velmora
