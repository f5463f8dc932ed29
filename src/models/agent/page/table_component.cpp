#include "models/agent/page/table_component.h"

#include "framework/core/json/json_fields.h"

namespace models {

namespace json = framework::json;

constexpr auto kTableComponentFields = json::fields<TableComponent>(
    "TableComponent", json::field("tableHeaders", &TableComponent::tableHeaders),
    json::field("tableRows", &TableComponent::tableRows));

TableComponent TableComponent::fromJson(const framework::Json& j) {
    return kTableComponentFields.decode(j);
}

framework::Json TableComponent::toJson() const { return kTableComponentFields.encode(*this); }

}  // namespace models
