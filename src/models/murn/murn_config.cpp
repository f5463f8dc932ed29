#include "models/murn/murn_config.h"

#include "framework/core/json/value_text.h"

namespace models {

namespace {

using framework::Json;
using framework::JsonTypeError;

const Json* presentValue(const Json& map, const char* key) {
    auto it = map.find(key);
    return (it == map.end() || it->is_null()) ? nullptr : &*it;
}

void readPolicyBool(const Json& map, const char* key, bool& out) {
    const Json* v = presentValue(map, key);
    if (!v) return;
    if (!v->is_boolean())
        throw JsonTypeError(key, std::string("expected boolean, found ") + v->type_name());
    out = v->get<bool>();
}

void readPolicyInt(const Json& map, const char* key, qint64& out) {
    const Json* v = presentValue(map, key);
    if (!v) return;
    if (!v->is_number_integer() ||
        (v->is_number_unsigned() &&
         v->get<quint64>() > quint64(std::numeric_limits<qint64>::max()))) {
        throw JsonTypeError(key, std::string("expected integer, found ") + v->type_name());
    }
    out = v->get<qint64>();
}

std::optional<QString> optionalText(const Json& map, const char* key) {
    const Json* v = presentValue(map, key);
    if (!v) return std::nullopt;
    if (!v->is_string())
        throw JsonTypeError(key, std::string("expected string, found ") + v->type_name());
    return framework::json::utf8Text(v->get<std::string>());
}

template <class Policy>
Policy policyOf(const Json& map, const char* key) {
    const Json* v = presentValue(map, key);
    if (!v) return Policy{};
    if (!v->is_object())
        throw JsonTypeError(key, std::string("expected map, found ") + v->type_name());
    return Policy::fromMap(*v);
}

Json textOrNull(const std::optional<QString>& text) { return text ? Json(*text) : Json(nullptr); }

}  // namespace

QString privacyLevelName(PrivacyLevel level) {
    switch (level) {
        case PrivacyLevel::strict:
            return QStringLiteral("strict");
        case PrivacyLevel::standard:
            return QStringLiteral("standard");
        case PrivacyLevel::relaxed:
            return QStringLiteral("relaxed");
    }
    return {};
}

PrivacyLevel privacyLevelFromName(const QString& name) {
    if (name == u"strict") return PrivacyLevel::strict;
    if (name == u"relaxed") return PrivacyLevel::relaxed;
    return PrivacyLevel::standard;
}

QString knowledgeScopeName(MurnKnowledgeScope scope) {
    switch (scope) {
        case MurnKnowledgeScope::personal:
            return QStringLiteral("personal");
        case MurnKnowledgeScope::organizational:
            return QStringLiteral("organizational");
        case MurnKnowledgeScope::global:
            return QStringLiteral("global");
    }
    return {};
}

MurnKnowledgeScope knowledgeScopeFromName(const QString& name) {
    if (name == u"organizational") return MurnKnowledgeScope::organizational;
    if (name == u"global") return MurnKnowledgeScope::global;
    return MurnKnowledgeScope::personal;
}

MemoryPolicy MemoryPolicy::fromMap(const Json& map) {
    MemoryPolicy p;
    readPolicyBool(map, "auto_extract", p.autoExtract);
    readPolicyInt(map, "retention_days", p.retentionDays);
    readPolicyBool(map, "update_after_session", p.updateAfterSession);
    readPolicyInt(map, "max_memory_lines", p.maxMemoryLines);
    return p;
}
Json MemoryPolicy::toMap() const {
    return Json{{"auto_extract", autoExtract},
                {"retention_days", retentionDays},
                {"update_after_session", updateAfterSession},
                {"max_memory_lines", maxMemoryLines}};
}

KnowledgePolicy KnowledgePolicy::fromMap(const Json& map) {
    KnowledgePolicy p;
    readPolicyBool(map, "auto_index", p.autoIndex);
    readPolicyInt(map, "max_items", p.maxItems);
    return p;
}
Json KnowledgePolicy::toMap() const {
    return Json{{"auto_index", autoIndex}, {"max_items", maxItems}};
}

DataSourceConfig DataSourceConfig::fromMap(const Json& map) {
    DataSourceConfig c;
    readPolicyBool(map, "capture_home_conversations", c.captureHomeConversations);
    readPolicyBool(map, "capture_patient_conversations", c.capturePatientConversations);
    readPolicyBool(map, "capture_daily_reports", c.captureDailyReports);
    readPolicyBool(map, "capture_rounds_reminders", c.captureRoundsReminders);
    readPolicyBool(map, "capture_velmic_results", c.captureVelmicResults);
    return c;
}
Json DataSourceConfig::toMap() const {
    return Json{{"capture_home_conversations", captureHomeConversations},
                {"capture_patient_conversations", capturePatientConversations},
                {"capture_daily_reports", captureDailyReports},
                {"capture_rounds_reminders", captureRoundsReminders},
                {"capture_velmic_results", captureVelmicResults}};
}

AutoCleanupPolicy AutoCleanupPolicy::fromMap(const Json& map) {
    AutoCleanupPolicy p;
    readPolicyInt(map, "cache_retention_hours", p.cacheRetentionHours);
    readPolicyInt(map, "workspace_retention_days", p.workspaceRetentionDays);
    return p;
}
Json AutoCleanupPolicy::toMap() const {
    return Json{{"cache_retention_hours", cacheRetentionHours},
                {"workspace_retention_days", workspaceRetentionDays}};
}

NudgePolicy NudgePolicy::fromMap(const Json& map) {
    NudgePolicy p;
    readPolicyInt(map, "memory_nudge_interval", p.memoryNudgeInterval);
    readPolicyInt(map, "skill_nudge_interval", p.skillNudgeInterval);
    readPolicyBool(map, "enabled", p.enabled);
    return p;
}
Json NudgePolicy::toMap() const {
    return Json{{"memory_nudge_interval", memoryNudgeInterval},
                {"skill_nudge_interval", skillNudgeInterval},
                {"enabled", enabled}};
}

MurnConfig MurnConfig::defaults(qint64 murnId) {
    MurnConfig config;
    config.murnId = murnId;
    return config;
}

MurnConfig MurnConfig::fromMap(qint64 murnId, const Json& map) {
    MurnConfig config = defaults(murnId);
    if (!map.is_object()) throw JsonTypeError("<config>", "expected map");
    if (auto scopes = map.find("read_scopes"); scopes != map.end() && scopes->is_array()) {
        config.readScopes.clear();
        for (const Json& scope : *scopes) {
            config.readScopes.append(
                scope.is_null() ? MurnKnowledgeScope::personal
                                : knowledgeScopeFromName(framework::json::valueText(scope)));
        }
    }
    config.preferredModel = optionalText(map, "preferred_model");
    config.memoryPolicy = policyOf<MemoryPolicy>(map, "memory_policy");
    config.knowledgePolicy = policyOf<KnowledgePolicy>(map, "knowledge_policy");
    config.dataSources = policyOf<DataSourceConfig>(map, "data_sources");
    config.cleanupPolicy = policyOf<AutoCleanupPolicy>(map, "cleanup_policy");
    config.nudgePolicy = policyOf<NudgePolicy>(map, "nudge_policy");
    config.systemPromptPrefix = optionalText(map, "system_prompt_prefix");
    config.privacyLevel = privacyLevelFromName(
        optionalText(map, "privacy_level").value_or(QStringLiteral("standard")));
    const Json* writeScope = presentValue(map, "write_scope");
    config.writeScope =
        writeScope && writeScope->is_string()
            ? knowledgeScopeFromName(framework::json::utf8Text(writeScope->get<std::string>()))
            : MurnKnowledgeScope::personal;
    config.orgId = optionalText(map, "org_id");
    return config;
}

Json MurnConfig::toMap() const {
    Json scopes = Json::array();
    for (MurnKnowledgeScope scope : readScopes) scopes.push_back(knowledgeScopeName(scope));
    return Json{{"murn_id", murnId},
                {"preferred_model", textOrNull(preferredModel)},
                {"privacy_level", privacyLevelName(privacyLevel)},
                {"system_prompt_prefix", textOrNull(systemPromptPrefix)},
                {"memory_policy", memoryPolicy.toMap()},
                {"knowledge_policy", knowledgePolicy.toMap()},
                {"data_sources", dataSources.toMap()},
                {"cleanup_policy", cleanupPolicy.toMap()},
                {"read_scopes", scopes},
                {"write_scope", knowledgeScopeName(writeScope)},
                {"org_id", textOrNull(orgId)},
                {"nudge_policy", nudgePolicy.toMap()}};
}

}  // namespace models
