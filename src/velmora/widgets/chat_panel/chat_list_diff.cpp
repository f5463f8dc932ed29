#include "velmora/widgets/chat_panel/chat_list_diff.h"

#include <QHash>
#include <algorithm>

namespace velmora {

KeyedListDiff diffKeyedLists(const QList<QString>& oldKeys, const QList<QString>& newKeys) {
    KeyedListDiff diff;
    diff.oldRowOf.fill(-1, newKeys.size());
    QHash<QString, int> newRow;
    newRow.reserve(newKeys.size());
    for (int i = 0; i < newKeys.size(); ++i) newRow.insert(newKeys[i], i);

    // The old rows that survive, with their new positions, in old order.
    QList<int> oldRows;
    QList<int> positions;
    for (int i = 0; i < oldKeys.size(); ++i) {
        const auto it = newRow.constFind(oldKeys[i]);
        if (it == newRow.constEnd()) continue;
        oldRows.append(i);
        positions.append(*it);
    }

    // Longest increasing run of those positions (patience sorting); usually all of them, since
    // rows seldom change order.
    QList<int> tails;  // index into positions of the smallest tail of each length
    QList<int> parent(positions.size(), -1);
    for (int k = 0; k < positions.size(); ++k) {
        const auto at = std::lower_bound(tails.begin(), tails.end(), positions[k],
                                         [&](int t, int p) { return positions[t] < p; });
        if (at != tails.begin()) parent[k] = *(at - 1);
        if (at == tails.end()) {
            tails.append(k);
        } else {
            *at = k;
        }
    }
    QList<bool> keptOld(oldKeys.size(), false);
    for (int k = tails.isEmpty() ? -1 : tails.last(); k >= 0; k = parent[k]) {
        keptOld[oldRows[k]] = true;
        diff.oldRowOf[positions[k]] = oldRows[k];
    }
    for (int i = 0; i < oldKeys.size(); ++i) {
        if (!keptOld[i]) diff.removed.append(i);
    }
    for (int i = 0; i < newKeys.size(); ++i) {
        if (diff.oldRowOf[i] < 0) diff.inserted.append(i);
    }
    return diff;
}

}  // namespace velmora
