#include "velmora/widgets/scenario_ui/scenario_ui_render_context.h"

#include <QDir>

#include "velmora/core/scenario/models/scenario_ui.h"
#include "velmora/core/scenario/models/scenario_ui_document.h"
#include "velmora/core/scenario/velmic_scenario.h"

namespace velmora {

namespace {

using framework::Json;

const Json& emptyJsonMap() {
    static const Json empty = Json::object();
    return empty;
}

const Json& nullJson() {
    static const Json none;
    return none;
}

const Json* rulesIn(const Json& map) {
    if (!map.is_object()) return nullptr;
    const auto found = map.find("rules");
    return found == map.end() || !found->is_object() ? nullptr : &*found;
}

}  // namespace

ScenarioUiExperienceMode parseScenarioUiExperienceMode(const std::optional<QString>& name) {
    if (!name) return ScenarioUiExperienceMode::debugPreview;
    const QString key = name->trimmed().toLower().remove(QLatin1Char('_'));
    if (key == u"designpreview") return ScenarioUiExperienceMode::designPreview;
    if (key == u"interactivepreview") return ScenarioUiExperienceMode::interactivePreview;
    if (key == u"productpreview") return ScenarioUiExperienceMode::productPreview;
    if (key == u"runtimerun") return ScenarioUiExperienceMode::runtimeRun;
    return ScenarioUiExperienceMode::debugPreview;
}

bool hidesWorkbenchChrome(ScenarioUiExperienceMode mode) {
    return mode != ScenarioUiExperienceMode::debugPreview;
}

std::optional<QString> ScenarioUiRenderContext::title() const {
    if (spec && spec->title) return spec->title;
    if (scenario) return scenario->name;
    return std::nullopt;
}

QString ScenarioUiRenderContext::subtitle() const {
    if (spec && spec->subtitle) return *spec->subtitle;
    if (!scenario) return {};
    const QString description = scenario->description.trimmed();
    return description.isEmpty() ? scenario->id : description;
}

ScenarioUiExperienceMode ScenarioUiRenderContext::experienceMode() const {
    if (previewMode && !previewMode->trimmed().isEmpty())
        return parseScenarioUiExperienceMode(previewMode);
    return parseScenarioUiExperienceMode(renderPolicy);
}

bool ScenarioUiRenderContext::isProductPreview() const {
    return experienceMode() != ScenarioUiExperienceMode::debugPreview;
}

// JSON maps have text keys only, so the copy is the string-keyed copy.
Json ScenarioUiRenderContext::rules() const {
    const Json* source = rulesSource();
    return source ? *source : Json::object();
}

const Json* ScenarioUiRenderContext::rulesSource() const {
    if (document) {
        const Json* own = rulesIn(document->json());
        if (own && !own->empty()) return own;
    }
    if (!spec) return nullptr;
    if (const Json* fromLayout = rulesIn(spec->layout)) return fromLayout;
    return rulesIn(spec->metadata);
}

bool ScenarioUiRenderContext::showRawJson() const {
    if (experienceMode() == ScenarioUiExperienceMode::productPreview) return false;
    if (validationFailed) return true;
    if (spec &&
        (spec->showRawJson || spec->kind == ScenarioUiKind::json || spec->rendererKey() == u"json"))
        return true;
    if (!renderPolicy) return false;
    return *renderPolicy != u"hideRawJson" && *renderPolicy != u"debugPreview" &&
           *renderPolicy != u"productPreview";
}

ScenarioUiRenderContext ScenarioUiRenderContext::copyWith(Changes changes) const {
    ScenarioUiRenderContext copy = *this;
    if (changes.document) copy.document = std::move(*changes.document);
    copy.item = std::move(changes.item);
    return copy;
}

QString ScenarioUiRenderContext::resolveLocalImagePath(const QString& path) const {
    const QString trimmed = path.trimmed();
    if (trimmed.isEmpty()) return {};
    if (QDir::isAbsolutePath(trimmed)) return localImageRoots.resolve(trimmed);
    for (const QString& folder : localImageRoots.folders) {
        const QString found = localImageRoots.resolve(QDir(folder).filePath(trimmed));
        if (!found.isEmpty()) return found;
    }
    return {};
}

const Json& ScenarioUiRenderContext::metadataOrEmpty() const {
    return metadata && metadata->is_object() ? *metadata : emptyJsonMap();
}

const Json& ScenarioUiRenderContext::dataOrNull() const { return data ? *data : nullJson(); }

const Json& ScenarioUiRenderContext::itemOrNull() const { return item ? *item : nullJson(); }

}  // namespace velmora
