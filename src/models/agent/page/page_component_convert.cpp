#include "models/agent/page/page_component_convert.h"

#include <QLatin1StringView>
#include <iterator>
#include <typeinfo>

#include "models/agent/page/button_component.h"
#include "models/agent/page/chart_component.h"
#include "models/agent/page/column_component.h"
#include "models/agent/page/datepicker_component.h"
#include "models/agent/page/divider_component.h"
#include "models/agent/page/input_component.h"
#include "models/agent/page/layout_component.h"
#include "models/agent/page/markdown_component.h"
#include "models/agent/page/mermaid_component.h"
#include "models/agent/page/metric_component.h"
#include "models/agent/page/page_component.h"
#include "models/agent/page/row_component.h"
#include "models/agent/page/slider_component.h"
#include "models/agent/page/table_component.h"
#include "models/agent/page/tag_component.h"
#include "models/agent/page/text_component.h"
#include "models/agent/page/timeline_component.h"
#include "models/agent/page/title_component.h"

namespace models {

namespace json = framework::json;

namespace {

using ComponentPtr = std::shared_ptr<const PageComponentBase>;

const ComponentPtr& sharedDivider() {
    static const ComponentPtr divider = std::make_shared<const DividerComponent>();
    return divider;
}

const ComponentPtr& sharedEmptyText() {
    static const ComponentPtr empty = std::make_shared<const TextComponent>();
    return empty;
}

template <class T>
ComponentPtr readComponent(const framework::Json& j, int) {
    return std::make_shared<const T>(T::fromJson(j));
}

template <class T>
ComponentPtr readNestingComponent(const framework::Json& j, int depth) {
    return std::make_shared<const T>(T::fromJson(j, depth));
}

ComponentPtr divider(const framework::Json&, int) { return sharedDivider(); }

struct ComponentKind {
    QLatin1StringView name;
    ComponentPtr (*read)(const framework::Json&, int depth);
};

// In the order the kinds are compared.
constexpr ComponentKind kComponentKinds[] = {
    {QLatin1StringView("METRIC"), readComponent<MetricComponent>},
    {QLatin1StringView("TEXT"), readComponent<TextComponent>},
    {QLatin1StringView("TITLE"), readComponent<TitleComponent>},
    {QLatin1StringView("MARKDOWN"), readComponent<MarkdownComponent>},
    {QLatin1StringView("TAG"), readComponent<TagComponent>},
    {QLatin1StringView("DIVIDER"), divider},
    {QLatin1StringView("TABLE"), readComponent<TableComponent>},
    {QLatin1StringView("CHART"), readComponent<ChartComponent>},
    {QLatin1StringView("ROW"), readNestingComponent<RowComponent>},
    {QLatin1StringView("COLUMN"), readNestingComponent<ColumnComponent>},
    {QLatin1StringView("TIMELINE"), readComponent<TimelineComponent>},
    {QLatin1StringView("MERMAID"), readComponent<MermaidComponent>},
    {QLatin1StringView("PAGE"), readNestingComponent<PageComponent>},
    {QLatin1StringView("LAYOUT"), readNestingComponent<LayoutComponent>},
    {QLatin1StringView("BUTTON"), readComponent<ButtonComponent>},
    {QLatin1StringView("INPUT"), readComponent<InputComponent>},
    {QLatin1StringView("SLIDER"), readComponent<SliderComponent>},
    {QLatin1StringView("DATE_PICKER"), readComponent<DatepickerComponent>},
};

PageComponents readList(const framework::Json& list, int depth) {
    PageComponents components;
    components.reserve(qsizetype(list.size()));
    for (const framework::Json& item : list) components.append(convertPageComponent(item, depth));
    return components;
}

}  // namespace

bool sameComponents(const PageComponents& a, const PageComponents& b) {
    if (a.size() != b.size()) return false;
    for (qsizetype i = 0; i < a.size(); ++i) {
        if (a[i] == b[i]) continue;
        const PageComponentBase& x = *a[i];
        const PageComponentBase& y = *b[i];
        if (typeid(x) != typeid(y) || x.toJson() != y.toJson()) return false;
    }
    return true;
}

ComponentPtr convertPageComponent(const framework::Json& j, int depth) {
    json::expectObject(j, "PageComponent");
    std::optional<QString> name = json::optString(j, "schemaName");
    if (!name) name = json::optString(j, "type");
    const QString kind = name.value_or(QString()).toUpper();
    for (const ComponentKind& known : kComponentKinds) {
        if (kind == known.name) return known.read(j, depth);
    }
    return sharedEmptyText();
}

PageComponents convertPageComponents(const framework::Json& list, int depth) {
    if (!list.is_array()) {
        throw framework::JsonTypeError("components",
                                       std::string("expected array, found ") + list.type_name());
    }
    return readList(list, depth);
}

framework::Json pageComponentsToJson(const PageComponents& components) {
    framework::Json list = framework::Json::array();
    for (const auto& component : components) list.push_back(component->toJson());
    return list;
}

PageComponents readPageComponents(const framework::Json& owner, std::string_view key, int depth) {
    const framework::Json* list = json::optArray(owner, key);
    if (!list || list->empty()) return {};
    json::checkNesting(depth, key);
    return readList(*list, depth);
}

}  // namespace models
