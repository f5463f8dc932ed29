#include "velmora/core/scenario/velmic_scenario.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <algorithm>
#include <array>
#include <string_view>

#include "framework/core/json/format_error.h"
#include "velmora/core/scenario/scenario_logging.h"
#include "velmora/core/utils/scenario_value_coercion.h"
#include "velmora/core/utils/yaml_to_json.h"

namespace velmora {

using framework::Json;

namespace {

constexpr std::array<std::string_view, 33> kKnownKeys = {
    "scenarioId",   "scenarioName",  "id",          "name",         "description", "version",
    "scenarioType", "isOfficial",    "fork",        "groupId",      "group_id",    "agentId",
    "module",       "moduleBinding", "skillIds",    "skills",       "skillTags",   "deniedSkillIds",
    "skillScope",   "tools",         "deniedTools", "model",        "temperature", "maxTokens",
    "requires",     "exposes",       "output",      "capabilities", "ui",          "workflow",
    "metadata",     "content",       "location"};

bool isKnownKey(const std::string& key) {
    return std::find(kKnownKeys.begin(), kKnownKeys.end(), key) != kKnownKeys.end();
}

Json metadataOf(const Json& map) {
    Json metadata = Json::object();
    for (auto it = map.begin(); it != map.end(); ++it) {
        if (it.key() == "metadata") {
            if (!it->is_object()) continue;
            for (auto inner = it->begin(); inner != it->end(); ++inner) {
                metadata[inner.key()] = inner.value();
            }
        } else if (!isKnownKey(it.key())) {
            metadata[it.key()] = it.value();
        }
    }
    return metadata;
}

// A JSON object from a file that lies, links resolved, inside `baseDirectory`; none otherwise.
std::optional<Json> readReferencedObject(const QString& baseDirectory, const QString& reference) {
    const QString path = QDir::isAbsolutePath(reference)
                             ? QDir::cleanPath(reference)
                             : QDir::cleanPath(baseDirectory + u'/' + reference);
    const QString root = QFileInfo(baseDirectory).canonicalFilePath();
    const QString target = QFileInfo(path).canonicalFilePath();
    if (root.isEmpty() || target.isEmpty() || !target.startsWith(root + u'/')) return std::nullopt;
    QFile file(target);
    if (!file.open(QIODevice::ReadOnly)) {
        qCWarning(lcVelmoraScenario).noquote() << QStringLiteral("Scenario file left unread: ") +
                                                      target + QStringLiteral(": ") +
                                                      file.errorString();
        return std::nullopt;
    }
    const QByteArray bytes = file.readAll();
    std::optional<Json> value = framework::json::tryParse(bytes);
    if (!value || !value->is_object()) {
        qCWarning(lcVelmoraScenario).noquote() << QStringLiteral("Scenario file left unread: ") +
                                                      target + QStringLiteral(": ") +
                                                      (value ? QStringLiteral("not a JSON object")
                                                             : framework::json::parseError(bytes));
        return std::nullopt;
    }
    return value;
}

void resolveReference(Json& map, const char* key, const char* pathKey, const QString& fallback,
                      const QString& baseDirectory) {
    const auto it = map.find(key);
    if (it != map.end() && it->is_object()) {
        const QString reference =
            asTextForm(firstPresent(*it, {pathKey})).value_or(QString()).trimmed();
        if (reference.isEmpty()) return;
        if (auto loaded = readReferencedObject(baseDirectory, reference)) map[key] = *loaded;
        return;
    }
    if (auto loaded = readReferencedObject(baseDirectory, fallback)) map[key] = *loaded;
}

std::optional<Json> objectAt(const Json& map, const char* key) {
    const Json* value = firstPresent(map, {key});
    if (value && value->is_object()) return *value;
    return std::nullopt;
}

}  // namespace

VelmicScenario VelmicScenario::fromJson(const Json& definition, const QString& location) {
    static const Json kEmpty = Json::object();
    const Json& map = definition.is_object() ? definition : kEmpty;
    const QString baseName = QFileInfo(location).completeBaseName();
    VelmicScenario s;
    s.id = asString(firstPresent(map, {"scenarioId", "id"})).value_or(baseName);
    s.name = asString(firstPresent(map, {"scenarioName", "name", "id"})).value_or(baseName);
    s.description = asString(firstPresent(map, {"description"})).value_or(QString());
    s.location = location;
    if (const Json* content = firstPresent(map, {"content"}); content && content->is_string()) {
        s.content = framework::json::utf8Text(content->get<std::string>());
    }
    s.version = asString(firstPresent(map, {"version"})).value_or(QStringLiteral("0.0.0"));
    const std::optional<qint64> type = asInteger(firstPresent(map, {"scenarioType"}));
    s.scenarioType = type && *type >= 0 && *type <= 9 ? int(*type) : 0;
    s.hasExplicitScenarioType = map.contains("scenarioType");
    s.isOfficial = tolerantBoolean(firstPresent(map, {"isOfficial"}));
    if (const Json* fork = firstPresent(map, {"fork"})) {
        try {
            s.fork = ScenarioForkInfo::fromJson(*fork);
        } catch (const framework::FormatError&) {
            s.fork.reset();
        }
    }
    s.groupId = asString(firstPresent(map, {"groupId", "group_id"}));
    s.agentId = asString(firstPresent(map, {"agentId"}));
    if (const Json* module = firstPresent(map, {"module", "moduleBinding"});
        module && module->is_object()) {
        ScenarioModuleBinding binding = ScenarioModuleBinding::fromJson(*module);
        if (!binding.moduleId.trimmed().isEmpty()) s.module = std::move(binding);
    }
    const Json* scope = firstPresent(map, {"skillScope"});
    s.skillScope = SkillScopePolicy::fromJson(scope ? *scope : Json());
    s.skillIds = asTextList(firstPresent(map, {"skillIds"}));
    if (s.skillIds.isEmpty()) s.skillIds = asTextList(firstPresent(map, {"skills"}));
    s.skillTags = asTextList(firstPresent(map, {"skillTags"}));
    s.deniedSkillIds = asTextList(firstPresent(map, {"deniedSkillIds"}));
    s.tools = asTextList(firstPresent(map, {"tools"}));
    s.deniedTools = asTextList(firstPresent(map, {"deniedTools"}));
    s.model = asString(firstPresent(map, {"model"}));
    s.temperature = asNumber(firstPresent(map, {"temperature"}));
    s.maxTokens = asInteger(firstPresent(map, {"maxTokens"}));
    s.requirements = asTextList(firstPresent(map, {"requires"}));
    s.exposes = asTextList(firstPresent(map, {"exposes"}));
    const Json* output = firstPresent(map, {"output"});
    // The contract reader itself forgives a bad "strict"; a definition does not.
    if (output && output->is_object()) strictBoolean(*output, "strict", false);
    s.outputContract = VelmicScenarioOutputContract::fromJson(output ? *output : Json());
    const Json* capabilities = firstPresent(map, {"capabilities"});
    s.capabilities = ScenarioCapabilities::fromJson(capabilities ? *capabilities : Json());
    s.ui = objectAt(map, "ui");
    s.workflow = objectAt(map, "workflow");
    s.metadata = metadataOf(map);
    return s;
}

VelmicScenario VelmicScenario::fromMarkdown(const QString& location, const QString& text) {
    static const QRegularExpression document(QStringLiteral("^---\\s*\\n(.*?)\\n---\\s*\\n?(.*)$"),
                                             QRegularExpression::DotMatchesEverythingOption);
    const QRegularExpressionMatch match = document.match(text);
    if (!match.hasMatch()) {
        throw framework::FormatError(
            QStringLiteral("Invalid scenario markdown: missing frontmatter"));
    }
    Json map = yamlToJson(match.captured(1));
    if (!map.is_object()) map = Json::object();
    const QString directory = QFileInfo(location).path();
    resolveReference(map, "ui", "layoutPath", QStringLiteral("ui/layout.json"), directory);
    resolveReference(map, "workflow", "workflowPath", QStringLiteral("workflows/workflow.json"),
                     directory);
    map["content"] = match.captured(2).trimmed();
    return fromJson(map, location);
}

VelmicScenario VelmicScenario::fromFile(const QString& location, const QString& text) {
    if (!location.endsWith(QLatin1String(".json"))) return fromMarkdown(location, text);
    const Json definition = framework::json::parse(text);
    if (!definition.is_object()) {
        throw framework::FormatError(QStringLiteral("Scenario JSON must be an object: ") +
                                     location);
    }
    return fromJson(definition, location);
}

Json VelmicScenario::toJson() const {
    Json j = Json::object();
    j["scenarioId"] = id;
    j["scenarioName"] = name;
    j["description"] = description;
    j["version"] = version;
    j["scenarioType"] = scenarioType;
    j["isOfficial"] = isOfficial;
    if (fork) j["fork"] = fork->toJson();
    if (groupId) j["groupId"] = *groupId;
    if (agentId) j["agentId"] = *agentId;
    if (module) j["module"] = module->toJson();
    if (!skillIds.isEmpty()) j["skillIds"] = textListJson(skillIds);
    if (!skillTags.isEmpty()) j["skillTags"] = textListJson(skillTags);
    if (!deniedSkillIds.isEmpty()) j["deniedSkillIds"] = textListJson(deniedSkillIds);
    if (!skillScope.isDefault()) j["skillScope"] = skillScope.toJson();
    if (!tools.isEmpty()) j["tools"] = textListJson(tools);
    if (!deniedTools.isEmpty()) j["deniedTools"] = textListJson(deniedTools);
    if (model) j["model"] = *model;
    if (temperature) j["temperature"] = *temperature;
    if (maxTokens) j["maxTokens"] = *maxTokens;
    if (!requirements.isEmpty()) j["requires"] = textListJson(requirements);
    if (!exposes.isEmpty()) j["exposes"] = textListJson(exposes);
    if (outputContract && !outputContract->isDefault()) j["output"] = outputContract->toJson();
    if (!capabilities.isEmpty()) j["capabilities"] = capabilities.toJson();
    if (ui) j["ui"] = *ui;
    if (workflow) j["workflow"] = *workflow;
    if (!metadata.empty()) j["metadata"] = metadata;
    j["content"] = content;
    j["location"] = location;
    return j;
}

QString VelmicScenario::directory() const { return QFileInfo(location).path(); }

SkillScopePolicy VelmicScenario::effectiveSkillScope() const {
    if (!skillScope.isDefault()) return skillScope;
    return SkillScopePolicy::fromLegacy(deniedSkillIds, skillIds, skillTags);
}

QString VelmicScenario::toString() const {
    return QStringLiteral("VelmicScenario(id: ") + id + QStringLiteral(", version: ") + version +
           QStringLiteral(", name: ") + name + u')';
}

bool scenarioDeclaresDeliveryTool(const std::optional<VelmicScenario>& scenario) {
    return scenario &&
           !scenario->capabilities.delivery.tool.value_or(QString()).trimmed().isEmpty();
}

}  // namespace velmora
