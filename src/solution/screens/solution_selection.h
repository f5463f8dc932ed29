#pragma once

#include <QList>
#include <algorithm>
#include <optional>

namespace solution {

// The selection after a new list of records: the record with the selected one's `id` in
// `items` (its new state), else the first record, else none.
template <class T, class Id>
std::optional<T> reselected(const QList<T>& items, const std::optional<T>& selected, Id T::*id) {
    if (selected) {
        const auto found = std::find_if(items.cbegin(), items.cend(),
                                        [&](const T& item) { return item.*id == (*selected).*id; });
        if (found != items.cend()) return *found;
    }
    if (items.isEmpty()) return std::nullopt;
    return items.first();
}

}  // namespace solution
