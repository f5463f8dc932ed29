#include "models/charts/count_line_item.h"

namespace models {

CountLineItem CountLineItem::fromJson(const framework::Json& j) {
    namespace json = framework::json;
    json::expectObject(j, "CountLineItem");
    return {.index = static_cast<int>(json::requireInt(j, "index")),
            .date = json::requireString(j, "date"),
            .count = static_cast<int>(json::requireInt(j, "count"))};
}

framework::Json CountLineItem::toJson() const {
    return {{"index", index}, {"date", date}, {"count", count}};
}

}  // namespace models
