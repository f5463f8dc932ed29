#include "models/charts/chart_rod_stack_item.h"

#include "framework/core/json/json_fields.h"

namespace models {

namespace json = framework::json;

constexpr auto kChartRodStackItemFields = json::fields<ChartRodStackItem>(
    "ChartRodStackItem", json::required("fromY", &ChartRodStackItem::fromY),
    json::required("toY", &ChartRodStackItem::toY),
    json::required("title", &ChartRodStackItem::title));

ChartRodStackItem ChartRodStackItem::fromJson(const framework::Json& j) {
    return kChartRodStackItemFields.decode(j);
}

framework::Json ChartRodStackItem::toJson() const { return kChartRodStackItemFields.encode(*this); }

}  // namespace models
