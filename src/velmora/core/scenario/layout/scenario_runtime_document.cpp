#include <algorithm>

#include "velmora/core/scenario/layout/scenario_layout_template_registry.h"
#include "velmora/core/utils/scenario_value_coercion.h"

namespace velmora {

using framework::Json;

namespace {

bool isFooterType(const std::optional<QString>& type) {
    if (!type) return false;
    const QString word = type->toLower();
    return word == QLatin1String("stickyfooter") || word == QLatin1String("sticky-footer") ||
           word == QLatin1String("footer");
}

}  // namespace

std::optional<QString> ScenarioLayoutTemplateRegistry::_documentLayoutPreset(const Json& document) {
    if (auto preset = _stringOf(firstPresent(document, {"layoutPreset"}))) return preset;
    const Json* layout = firstPresent(document, {"layout"});
    return layout && layout->is_object() ? _stringOf(firstPresent(*layout, {"layoutPreset"}))
                                         : std::nullopt;
}

QString ScenarioLayoutTemplateRegistry::_documentTitle(const Json& document) {
    return _stringOf(firstPresent(document, {"title"})).value_or(QStringLiteral("Scenario UI"));
}

QString ScenarioLayoutTemplateRegistry::_documentDescription(const Json& document) {
    return _stringOf(firstPresent(document, {"description"})).value_or(QString());
}

bool ScenarioLayoutTemplateRegistry::_needsCompilation(const Json& document) {
    const std::optional<QString> preset = _documentLayoutPreset(document);
    if (!preset) return false;
    const Json* layout = firstPresent(document, {"layout"});
    const Json* screens = firstPresent(document, {"screens"});
    const bool layoutEmpty = !layout || !layout->is_object() || layout->empty();
    const bool screensEmpty = !screens || !screens->is_array() || screens->empty();
    if ((layoutEmpty || screensEmpty) && find(*preset)) return true;
    return *preset == QLatin1String("fixed-asr-bottom") && _hasHoistableFooters(document);
}

Json ScenarioLayoutTemplateRegistry::compileRuntimeDocument(const Json& document) {
    if (!document.is_object()) return Json::object();
    if (!_needsCompilation(document)) return document;
    const std::optional<QString> preset = _documentLayoutPreset(document);
    const Json* layout = firstPresent(document, {"layout"});
    const Json* screens = firstPresent(document, {"screens"});
    if ((!layout || !layout->is_object() || layout->empty()) ||
        (!screens || !screens->is_array() || screens->empty())) {
        const Json options = _mapOf(firstPresent(document, {"layoutOptions"}));
        std::optional<Json> compiled = buildDocument(*preset, _documentDescription(document),
                                                     options, _documentTitle(document));
        if (compiled) {
            _overlayRuntimeFields(*compiled, document);
            if (_documentLayoutPreset(*compiled) == QLatin1String("fixed-asr-bottom"))
                _hoistFixedFooterRegions(*compiled);
            return *std::move(compiled);
        }
    }
    Json authored = document;
    _hoistFixedFooterRegions(authored);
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

bool ScenarioLayoutTemplateRegistry::_hasHoistableFooters(const Json& document) {
    const Json* layout = firstPresent(document, {"layout"});
    const Json* children = layout ? firstPresent(*layout, {"children"}) : nullptr;
    if (!children || !children->is_array()) return false;
    const bool anyFooter = std::any_of(children->begin(), children->end(), [](const Json& child) {
        return child.is_object() && isFooterType(_stringOf(firstPresent(child, {"type"})));
    });
    // Without a first screen that is a map nothing could take the footers: the document stays
    // whole rather than drop them.
    const Json* screens = firstPresent(document, {"screens"});
    return anyFooter && screens && screens->is_array() && !screens->empty() &&
           screens->front().is_object();
}

void ScenarioLayoutTemplateRegistry::_hoistFixedFooterRegions(Json& document) {
    if (!_hasHoistableFooters(document)) return;
    Json& children = document["layout"]["children"];
    Json footers = Json::array();
    Json remaining = Json::array();
    for (Json& child : children) {
        const bool footer =
            child.is_object() && isFooterType(_stringOf(firstPresent(child, {"type"})));
        (footer ? footers : remaining).push_back(std::move(child));
    }
    children = std::move(remaining);
    Json& first = document["screens"].front();
    Json& regions = first["regions"];
    if (!regions.is_object()) regions = Json::object();
    Json& footer = regions["footer"];
    if (!footer.is_array()) footer = Json::array();
    for (Json& node : footers) footer.push_back(std::move(node));
}

}  // namespace velmora
