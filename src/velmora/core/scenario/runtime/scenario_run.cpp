#include "velmora/core/scenario/runtime/scenario_run.h"

#include <array>
#include <string_view>

#include "framework/core/json/json_fields.h"
#include "velmora/core/scenario/velmic_scenario.h"
#include "velmora/core/utils/compact_json.h"

namespace velmora {
namespace {

namespace json = framework::json;
using framework::Json;

ScenarioRuntimeScope recordRuntimeScope(const Json& v) {
    return scenarioRuntimeScopeFromName(v).value_or(ScenarioRuntimeScope::system);
}
ScenarioRunStatus recordStatus(const Json& v) {
    return scenarioRunStatusFromName(v).value_or(ScenarioRunStatus::draft);
}
std::optional<ScenarioRunScope> recordScope(const Json& v) { return scenarioRunScopeFromName(v); }
std::optional<MicroDateTime> recordOptTime(const Json& v) {
    return MicroDateTime::fromJsonValue(v);
}
MicroDateTime recordTimeOrNow(const Json& v) {
    return MicroDateTime::fromJsonValue(v).value_or(MicroDateTime::now());
}
MicroDateTime recordTimeOrEpoch(const Json& v) {
    return MicroDateTime::fromJsonValue(v).value_or(MicroDateTime{});
}
qint64 recordSchemaVersion(const Json& v) { return readRunInteger(v).value_or(1); }
std::optional<ProfileKey> recordProfileKey(const Json& v) { return ProfileKey::fromJson(v); }
QList<SubjectEntry> recordPatients(const Json& v) {
    QList<SubjectEntry> entries;
    if (!v.is_array()) return entries;
    for (const Json& element : v) {
        if (auto entry = SubjectEntry::fromJson(element)) entries.append(*std::move(entry));
    }
    return entries;
}
std::optional<RunSyncState> recordSyncState(const Json& v) { return RunSyncState::fromJson(v); }
std::optional<RunLifecycle> recordLifecycle(const Json& v) { return RunLifecycle::fromJson(v); }

using R = ScenarioRun;

// The keys of "run.json", in its order.
const auto kScenarioRunFields = json::fields<R>(
    "ScenarioRun", json::required("runId", &R::runId), json::required("scenarioId", &R::scenarioId),
    json::field("scenarioVersion", &R::scenarioVersion).omitNull(),
    json::readWith("runtimeScope", &R::runtimeScope, &recordRuntimeScope),
    json::field("murnId", &R::murnId).omitNull(),
    json::field("workspaceId", &R::workspaceId).omitNull(),
    json::readWith("ownerUserId", &R::ownerUserId, &readRunInteger).omitNull(),
    json::readWith("projectId", &R::projectId, &readRunInteger).omitNull(),
    json::field("patientId", &R::patientId).omitNull(),
    json::field("customerId", &R::customerId).omitNull(),
    json::field("merchant", &R::merchant).omitNull(),
    json::readWith("product", &R::product, &readRunInteger).omitNull(),
    json::field("host", &R::host).omitNull(),
    json::readWith("hostContext", &R::hostContext, &readRunMap).omitEmpty(),
    json::field("sessionId", &R::sessionId).omitNull(),
    json::field("sandboxId", &R::sandboxId).omitNull(),
    json::field("workspacePath", &R::workspacePath),
    json::readWith("status", &R::status, &recordStatus),
    json::readWith("launchArgs", &R::launchArgs, &readRunMap),
    json::readWith("scenarioSnapshot", &R::scenarioSnapshot, &readRunMap),
    json::readWith("context", &R::context, &readRunMap),
    json::readWith("stepState", &R::stepState, &readRunMap).omitEmpty(),
    json::readWith("formState", &R::formState, &readRunMap).omitEmpty(),
    json::readWith("uiState", &R::uiState, &readRunMap).omitEmpty(),
    json::readWith("state", &R::state, &readRunMap),
    json::readWith("createdAt", &R::createdAt, &recordTimeOrNow),
    json::readWith("updatedAt", &R::updatedAt, &recordTimeOrEpoch),
    json::readWith("completedAt", &R::completedAt, &recordOptTime).omitNull(),
    json::field("lastError", &R::lastError).omitNull(),
    json::readWith("metaSchemaVersion", &R::metaSchemaVersion, &recordSchemaVersion),
    json::readWith("scope", &R::scope, &recordScope).omitNull(),
    json::field("benchId", &R::benchId).omitNull(),
    json::readWith("scenarioType", &R::scenarioType, &readRunInteger).omitNull(),
    json::readWith("profileKey", &R::profileKey, &recordProfileKey).omitNull(),
    json::readWith("patients", &R::patients, &recordPatients).omitEmpty(),
    json::readWith("outputsSummary", &R::outputsSummary, &readRunMap).omitEmpty(),
    json::readWith("windowsSummary", &R::windowsSummary, &readRunMap).omitEmpty(),
    json::readWith("syncState", &R::syncState, &recordSyncState).omitNull(),
    json::readWith("lifecycle", &R::lifecycle, &recordLifecycle).omitNull());

// Read from "run.json" only; their copies in "state.json" are never read.
constexpr std::array<std::string_view, 25> kRunFileKeys = {
    "runId",       "scenarioId",  "scenarioVersion",  "runtimeScope", "murnId",    "workspaceId",
    "ownerUserId", "projectId",   "patientId",        "customerId",   "merchant",  "product",
    "host",        "hostContext", "sessionId",        "sandboxId",    "lastError", "workspacePath",
    "status",      "launchArgs",  "scenarioSnapshot", "context",      "createdAt", "updatedAt",
    "completedAt"};
constexpr std::array<std::string_view, 3> kScreenStateKeys = {"stepState", "formState", "uiState"};
constexpr std::array<std::string_view, 5> kIdentityKeys = {"metaSchemaVersion", "scope", "benchId",
                                                           "scenarioType", "patients"};
constexpr std::array<std::string_view, 4> kDynamicKeys = {"outputsSummary", "windowsSummary",
                                                          "syncState", "lifecycle"};
// The keys of "state.json", in its order.
constexpr std::array<std::string_view, 35> kStateFileKeys = {
    "runId",        "scenarioId",        "status",
    "runtimeScope", "sessionId",         "sandboxId",
    "murnId",       "workspaceId",       "ownerUserId",
    "projectId",    "patientId",         "customerId",
    "merchant",     "product",           "host",
    "hostContext",  "workspacePath",     "context",
    "stepState",    "formState",         "uiState",
    "state",        "updatedAt",         "completedAt",
    "lastError",    "metaSchemaVersion", "scope",
    "benchId",      "scenarioType",      "profileKey",
    "patients",     "outputsSummary",    "windowsSummary",
    "syncState",    "lifecycle"};

const Json& presentOrNull(const Json& map, std::string_view key) {
    return json::fields_detail::valueOrNull(map, key);
}

// The value of the first map whose key is present and not null.
Json firstOf(std::initializer_list<std::pair<const Json*, std::string_view>> places) {
    for (const auto& [map, key] : places) {
        const Json& value = presentOrNull(*map, key);
        if (!value.is_null()) return value;
    }
    return nullptr;
}

}  // namespace

ScenarioRun ScenarioRun::fromJson(const Json& run, const std::optional<Json>& stateFile) {
    json::expectObject(run, "ScenarioRun");
    static const Json kNoState = Json::object();
    const Json& s = !stateFile ? run : stateFile->is_object() ? *stateFile : kNoState;

    Json merged = Json::object();
    for (std::string_view key : kRunFileKeys) {
        const Json& value = presentOrNull(run, key);
        if (!value.is_null()) merged[std::string(key)] = value;
    }
    const Json nested = readRunMap(presentOrNull(s, "state"));
    for (std::string_view key : kScreenStateKeys) {
        const Json& top = presentOrNull(s, key);
        merged[std::string(key)] = top.is_object() ? top : readRunMap(presentOrNull(nested, key));
    }
    merged["state"] = nested;
    for (std::string_view key : kIdentityKeys)
        merged[std::string(key)] = firstOf({{&run, key}, {&s, key}});
    merged["profileKey"] = firstOf(
        {{&run, "profileKey"}, {&run, "subjectKey"}, {&s, "profileKey"}, {&s, "subjectKey"}});
    for (std::string_view key : kDynamicKeys)
        merged[std::string(key)] = firstOf({{&s, key}, {&run, key}});
    return kScenarioRunFields.decode(merged);
}

Json ScenarioRun::toRunJson() const { return kScenarioRunFields.encode(*this); }

Json ScenarioRun::toStateJson() const {
    const Json run = toRunJson();
    Json out = Json::object();
    for (std::string_view key : kStateFileKeys) {
        const std::string name(key);
        if (run.contains(name)) {
            out[name] = run[name];
        } else if (key == "sessionId" || key == "sandboxId") {
            out[name] = nullptr;
        }
    }
    return out;
}

ScenarioRun ScenarioRun::copyWith(const Changes& changes) const {
    ScenarioRun copy = *this;
    if (changes.sessionId) copy.sessionId = changes.sessionId;
    if (changes.sandboxId) copy.sandboxId = changes.sandboxId;
    if (changes.workspacePath) copy.workspacePath = *changes.workspacePath;
    if (changes.status) copy.status = *changes.status;
    if (changes.state) copy.state = *changes.state;
    if (changes.updatedAt) copy.updatedAt = *changes.updatedAt;
    if (changes.clearLastError) copy.lastError.reset();
    return copy;
}

QString ScenarioRun::computeScenarioContentHash(const VelmicScenario& scenario) {
    Json content = Json::object();
    content["id"] = scenario.id;
    content["version"] = scenario.version;
    content["location"] = scenario.location;
    content["content"] = scenario.content;
    content["output"] = scenario.outputContract ? scenario.outputContract->toJson() : Json(nullptr);
    content["ui"] = scenario.ui.value_or(Json(nullptr));
    content["workflow"] = scenario.workflow.value_or(Json(nullptr));
    return compactJsonSha256(content);
}

}  // namespace velmora
