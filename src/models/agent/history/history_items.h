#pragma once

#include <QList>
#include <string_view>

#include "framework/core/json/json.h"
#include "framework/core/json/json_fields.h"

namespace models {

// The history lists: one key, "items", a list of item records (empty when absent or null).
template <class List, class Item>
struct HistoryItems {
    QList<Item> items;

    static List fromJson(const framework::Json& j) {
        List list;
        fields().decodeInto(j, list);
        return list;
    }
    framework::Json toJson() const { return fields().encode(static_cast<const List&>(*this)); }
    bool operator==(const HistoryItems&) const = default;

private:
    static constexpr auto fields() {
        return framework::json::fields<List>(List::kRecordName,
                                             framework::json::field("items", &HistoryItems::items));
    }
};

}  // namespace models
