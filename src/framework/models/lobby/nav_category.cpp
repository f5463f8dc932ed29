#include "framework/models/lobby/nav_category.h"

#include "framework/core/json/json_fields.h"

namespace framework {

constexpr auto kNavCategoryFields = json::fields<NavCategory>(
    "NavCategory", json::required("nodeId", &NavCategory::nodeId),
    json::required("text", &NavCategory::text), json::required("index", &NavCategory::index),
    json::required("nodeType", &NavCategory::nodeType), json::field("list", &NavCategory::list),
    json::required("showList", &NavCategory::showList),
    json::field("options", &NavCategory::options));

NavCategory NavCategory::fromJson(const Json& j) { return kNavCategoryFields.decode(j); }

Json NavCategory::toJson() const { return kNavCategoryFields.encode(*this); }

}  // namespace framework
