#pragma once

#include <QList>
#include <functional>
#include <optional>

#include "framework/core/json/json.h"
#include "models/harness/harness_registry_values.h"
#include "models/harness/harness_values.h"

namespace models {

// One page of a harness registry query. The items come from the first non-empty list under
// "records", "items", "list", "rows", "result" or "data"; the total from "total", else
// "totalCount", else "count". The reply's page number and size are not kept.
template <class T>
struct HarnessPagedResponse {
    QList<T> items;
    std::optional<qint64> total;

    static HarnessPagedResponse fromJson(const framework::Json& map,
                                         const std::function<T(const framework::Json&)>& reader) {
        HarnessPagedResponse page;
        for (const framework::Json& item : registry_read::extractList(
                 map, {"records", "items", "list", "rows", "result", "data"})) {
            page.items.append(reader(item));
        }
        if (map.is_object()) {
            for (const char* key : {"total", "totalCount", "count"}) {
                auto it = map.find(key);
                if (it == map.end()) continue;
                page.total = harness_read::intOrNone(*it);
                if (page.total) break;
            }
        }
        return page;
    }
    bool operator==(const HarnessPagedResponse&) const = default;
};

}  // namespace models
