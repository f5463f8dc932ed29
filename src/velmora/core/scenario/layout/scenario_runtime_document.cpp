#include "velmora/core/scenario/layout/scenario_layout_template_registry.h"

namespace velmora {

using framework::Json;

namespace {

const Json* entryOf(const Json& map, const char* key) {
    if (!map.is_object()) return nullptr;
    const auto it = map.find(key);
    return it == map.end() ? nullptr : &*it;
}

bool isFooterType(const std::optional<QString>& type) {
    if (!type) return false;
    const QString word = type->toLower();
    return word == QLatin1String("stickyfooter") || word == QLatin1String("sticky-footer") ||
           word == QLatin1String("footer");
}

}  // namespace

std::optional<QString> ScenarioLayoutTemplateRegistry::_documentLayoutPreset(const Json& document) {
    if (auto preset = _stringOf(entryOf(document, "layoutPreset"))) return preset;
    const Json* layout = entryOf(document, "layout");
    return layout && layout->is_object() ? _stringOf(entryOf(*layout, "layoutPreset"))
                                         : std::nullopt;
}

QString ScenarioLayoutTemplateRegistry::_documentTitle(const Json& document) {
    return _stringOf(entryOf(document, "title")).value_or(QStringLiteral("Scenario UI"));
}

QString ScenarioLayoutTemplateRegistry::_documentDescription(const Json& document) {
    return _stringOf(entryOf(document, "description")).value_or(QString());
}

Json ScenarioLayoutTemplateRegistry::compileRuntimeDocument(const Json& document) {
    Json authored = document.is_object() ? document : Json::object();
    const std::optional<QString> preset = _documentLayoutPreset(authored);
    const Json layout = _mapOf(entryOf(authored, "layout"));
    const Json screens = _asList(entryOf(authored, "screens"));
    if (preset && (layout.empty() || screens.empty())) {
        const Json options = _mapOf(entryOf(authored, "layoutOptions"));
        std::optional<Json> compiled = buildDocument(*preset, _documentDescription(authored),
                                                     options, _documentTitle(authored));
        if (compiled) {
            _overlayRuntimeFields(*compiled, authored);
            if (_documentLayoutPreset(*compiled) == QLatin1String("fixed-asr-bottom"))
                _hoistFixedFooterRegions(*compiled);
            return *std::move(compiled);
        }
    }
    if (preset == QLatin1String("fixed-asr-bottom")) _hoistFixedFooterRegions(authored);
    return authored;
}

void ScenarioLayoutTemplateRegistry::_overlayRuntimeFields(Json& templateDocument,
                                                           const Json& authored) {
    for (auto it = authored.begin(); it != authored.end(); ++it) {
        if (it.key() == "layout" || it.key() == "screens" || it.value().is_null()) continue;
        const Json& value = it.value();
        const auto existing = templateDocument.find(it.key());
        if (existing == templateDocument.end() || existing->is_null()) {
            templateDocument[it.key()] = value;
        } else if (existing->is_object() && value.is_object()) {
            for (auto entry = value.begin(); entry != value.end(); ++entry)
                (*existing)[entry.key()] = entry.value();
        } else if (existing->is_array() && value.is_array()) {
            for (const Json& element : value) existing->push_back(element);
        }
    }
}

void ScenarioLayoutTemplateRegistry::_hoistFixedFooterRegions(Json& document) {
    Json layout = _mapOf(entryOf(document, "layout"));
    if (layout.empty()) return;
    const Json children = _asList(entryOf(layout, "children"));
    if (children.empty()) return;
    Json footers = Json::array();
    Json remaining = Json::array();
    for (const Json& child : children) {
        const bool footer = child.is_object() && isFooterType(_stringOf(entryOf(child, "type")));
        (footer ? footers : remaining).push_back(child);
    }
    if (footers.empty()) return;

    // Without a first screen that is a map nothing could take the footers: leave the document
    // whole rather than drop them.
    Json* screens = document.contains("screens") ? &document["screens"] : nullptr;
    if (!screens || !screens->is_array() || screens->empty() || !screens->front().is_object())
        return;

    layout["children"] = std::move(remaining);
    document["layout"] = std::move(layout);
    Json& first = screens->front();
    Json regions = _mapOf(entryOf(first, "regions"));
    Json footer = _asList(entryOf(regions, "footer"));
    for (const Json& node : footers) footer.push_back(node);
    regions["footer"] = std::move(footer);
    first["regions"] = std::move(regions);
}

}  // namespace velmora
