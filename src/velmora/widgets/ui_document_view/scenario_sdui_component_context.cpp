#include "velmora/widgets/ui_document_view/scenario_sdui_component_context.h"

#include <array>

#include "framework/core/json/json_text_form.h"
#include "velmora/core/scenario/models/scenario_ui_document.h"
#include "velmora/widgets/ui_document_view/scenario_sdui_bindings.h"
#include "velmora/widgets/ui_document_view/scenario_sdui_entry_text.h"

namespace velmora {

namespace {

using framework::Json;

// The trimmed text form of a node entry; none when missing, null or blank.
std::optional<QString> nodeText(const Json& node, const char* key) {
    if (!node.is_object()) return std::nullopt;
    const auto found = node.find(key);
    if (found == node.end() || found->is_null()) return std::nullopt;
    QString text = framework::json::textForm(*found).trimmed();
    if (text.isEmpty()) return std::nullopt;
    return text;
}

template <typename Spec>
QList<Spec> decodeListEntries(const Json& node, const char* key) {
    QList<Spec> specs;
    if (!node.is_object()) return specs;
    const auto found = node.find(key);
    if (found == node.end() || !found->is_array()) return specs;
    for (const Json& element : *found) {
        if (!element.is_object()) continue;
        try {
            specs.append(Spec::fromJson(element));
        } catch (const framework::JsonDecodeError&) {
            // A mistyped strict flag drops that entry, not the whole component.
        }
    }
    return specs;
}

}  // namespace

ScenarioSduiComponentContext::ScenarioSduiComponentContext(Json node,
                                                           const ComponentIndex& componentIndex,
                                                           int depth, QString path,
                                                           ScenarioUiRenderContext renderContext,
                                                           std::optional<QString> screenId,
                                                           ScenarioSduiRuleMemo* memo)
    : _node(node.is_object() ? std::move(node) : Json::object()),
      _componentIndex(&componentIndex),
      _depth(depth),
      _path(std::move(path)),
      _renderContext(std::move(renderContext)),
      _screenId(std::move(screenId)),
      _memo(memo),
      _conditions(ScenarioSduiRuleEvaluator::evaluate(_renderContext, _node,
                                                      ScenarioSduiRequiredBehavior::hide, _memo)) {}

QString ScenarioSduiComponentContext::type() const {
    return nodeText(_node, "type").value_or(QStringLiteral("panel"));
}

std::optional<QString> ScenarioSduiComponentContext::id() const {
    if (auto id = nodeText(_node, "id")) return id;
    return nodeText(_node, "key");
}

QString ScenarioSduiComponentContext::title() const {
    for (const char* key : {"title", "label", "name"}) {
        if (auto text = nodeText(_node, key)) return *text;
    }
    if (const auto own = id(); own && !_previewHidesStructuralTitle()) return *own;
    return type();
}

std::optional<QString> ScenarioSduiComponentContext::description() const {
    if (auto text = nodeText(_node, "description")) return text;
    return nodeText(_node, "subtitle");
}

Json ScenarioSduiComponentContext::metadata() const {
    const auto found = _node.find("metadata");
    return found != _node.end() && found->is_object() ? *found : Json::object();
}

bool ScenarioSduiComponentContext::_previewHidesStructuralTitle() const {
    if (_renderContext.experienceMode() == ScenarioUiExperienceMode::debugPreview) return false;
    const auto own = id();
    if (!own) return false;
    if (own->startsWith(QLatin1String("layout.")) || own->startsWith(QLatin1String("$.")))
        return true;
    static const std::array<QLatin1String, 6> kStructuralParts{
        QLatin1String(".body"),    QLatin1String(".footer"),  QLatin1String(".header"),
        QLatin1String(".toolbar"), QLatin1String(".actions"), QLatin1String(".content")};
    for (const QLatin1String part : kStructuralParts) {
        if (own->contains(part)) return true;
    }
    return false;
}

ScenarioSduiComponentContext ScenarioSduiComponentContext::child(
    Json node, QString path, std::shared_ptr<const Json> item) const {
    ScenarioUiRenderContext renderContext =
        item ? _renderContext.copyWith({.document = std::nullopt, .item = std::move(item)})
             : _renderContext;
    return ScenarioSduiComponentContext(std::move(node), *_componentIndex, _depth + 1,
                                        std::move(path), std::move(renderContext), _screenId,
                                        _memo);
}

Json ScenarioSduiComponentContext::resolveReference(const Json& value) const {
    if (value.is_string()) {
        const QString text = value.get<QString>().trimmed();
        if (text.isEmpty()) return value;
        if (text == u"item") return _renderContext.itemOrNull();
        if (text.startsWith(QLatin1String("item."))) {
            if (!_renderContext.item) return Json();
            return ScenarioSduiBindings::_resolveComponentDataPath(*_renderContext.item,
                                                                   text.mid(5));
        }
        if (const auto found = _componentIndex->constFind(text);
            found != _componentIndex->constEnd()) {
            return **found;
        }
        return Json(text);
    }
    if (value.is_object()) {
        auto reference = nodeText(value, "id");
        if (!reference) reference = nodeText(value, "key");
        if (reference) {
            if (const auto found = _componentIndex->constFind(*reference);
                found != _componentIndex->constEnd()) {
                return **found;
            }
        }
        return value;
    }
    return value;
}

QList<ScenarioUiFieldSpec> ScenarioSduiComponentContext::fields() const {
    return decodeListEntries<ScenarioUiFieldSpec>(_node, "fields");
}

QList<ScenarioUiActionSpec> ScenarioSduiComponentContext::actions() const {
    return decodeListEntries<ScenarioUiActionSpec>(_node, "actions");
}

framework::Json ScenarioSduiComponentContext::primaryValue() const {
    for (const char* key : {"value", "content", "text"}) {
        const auto found = _node.find(key);
        if (found != _node.end()) return *found;
    }
    return framework::Json();
}

std::optional<QString> ScenarioSduiComponentContext::textContent() const {
    for (const char* key : {"text", "content", "value", "label", "title"}) {
        if (QString text = sdui::entryText(_node, key); !text.isEmpty()) return text;
    }
    return std::nullopt;
}

}  // namespace velmora
