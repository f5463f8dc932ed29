#include "quintarel/widgets/setting/murn_config_form_state.h"

#include <tuple>

namespace quintarel {

namespace {

using framework::Json;
namespace json = framework::json;

// A boolean under `key` of an optional object: absent or null gives none, another type throws.
std::optional<bool> configFlag(const Json* object, std::string_view key) {
    return object ? json::optBool(*object, key) : std::nullopt;
}

// The object under `key`, none when absent or null; another type throws.
const Json* configObject(const Json& document, std::string_view key) {
    return json::optObject(document, key);
}

std::optional<models::PrivacyLevel> privacyFromText(const QString& text) {
    for (models::PrivacyLevel level : {models::PrivacyLevel::strict, models::PrivacyLevel::standard,
                                       models::PrivacyLevel::relaxed}) {
        if (text.compare(models::privacyLevelName(level), Qt::CaseInsensitive) == 0) return level;
    }
    return std::nullopt;
}

Json readScopeList(const MurnConfigFormState& state) {
    Json scopes = Json::array({"personal"});
    if (state.organizationalKnowledge) scopes.push_back("organizational");
    if (state.globalKnowledge) scopes.push_back("global");
    return scopes;
}

}  // namespace

const QList<PersonalityPreset>& personalityPresets() {
    static const QList<PersonalityPreset> presets{
        {QStringLiteral("严谨专业"),
         QStringLiteral("你是一名严谨专业的医疗助理，回答需基于循证医学，引用指南和文献时注明来源。"
                        "语言简洁、客观。")},
        {QStringLiteral("温和耐心"),
         QStringLiteral("你是一名温和耐心的医疗助理，用通俗易懂的语言解释医学概念，对患者和家属保持"
                        "同理心。")},
        {QStringLiteral("活泼开朗"),
         QStringLiteral("你是一名活泼开朗的医疗助理，语言轻松友好，在保持专业的前提下营造轻松的交流"
                        "氛围。")},
    };
    return presets;
}

QList<std::pair<QString, CaptureFlags>> workModeDefaults(const CaptureFlags& current) {
    return {
        {QStringLiteral("clinical"), CaptureFlags{true, true, true, true, true}},
        {QStringLiteral("research"), CaptureFlags{true, false, false, false, true}},
        {QStringLiteral("teaching"), CaptureFlags{true, false, true, false, false}},
        {kCustomWorkMode, current},
    };
}

bool MurnConfigFormState::sameValues(const MurnConfigFormState& other) const {
    const auto values = [](const MurnConfigFormState& s) {
        return std::tie(s.name, s.description, s.systemPrompt, s.personality, s.icon, s.autoExtract,
                        s.updateAfterSession, s.workMode, s.capture, s.privacyLevel,
                        s.organizationalKnowledge, s.globalKnowledge);
    };
    return values(*this) == values(other);
}

MurnConfigFormState MurnConfigFormState::seeded(const std::optional<models::MurnProfile>& murn) {
    MurnConfigFormState state;
    if (!murn) return state;
    state.name = murn->name;
    state.description = murn->description.value_or(QString());
    state.icon = murn->icon;
    state.autoExtract = murn->config.autoMemory;
    state.privacyLevel = murn->config.privacyLevel;
    return state;
}

bool MurnConfigFormState::selectWorkMode(const QString& key) {
    for (const auto& [mode, flags] : workModeDefaults(capture)) {
        if (mode != key) continue;
        workMode = key;
        capture = flags;
        return true;
    }
    return false;
}

QString MurnConfigFormState::resolvedPrompt() const {
    if (personality && *personality != kCustomPersonality) {
        for (const PersonalityPreset& preset : personalityPresets()) {
            if (preset.name == *personality) return preset.prompt;
        }
    }
    return systemPrompt.trimmed();
}

MurnConfigDocumentValues MurnConfigDocumentValues::decode(const QString& configJson) {
    const Json document = json::parse(configJson);
    json::expectObject(document, "<config>");
    MurnConfigDocumentValues values;
    values.systemPrompt = json::optString(document, "system_prompt_prefix").value_or(QString());
    values.privacyLevel = json::optString(document, "privacy_level");
    const Json* memory = configObject(document, "memory_policy");
    values.autoExtract = configFlag(memory, "auto_extract");
    values.updateAfterSession = configFlag(memory, "update_after_session");
    const Json* sources = configObject(document, "data_sources");
    values.homeConversations = configFlag(sources, "capture_home_conversations");
    values.patientConversations = configFlag(sources, "capture_patient_conversations");
    values.dailyReports = configFlag(sources, "capture_daily_reports");
    values.roundsReminders = configFlag(sources, "capture_rounds_reminders");
    values.agentResults = configFlag(sources, "capture_velmic_results");
    if (auto scopes = document.find("read_scopes"); scopes != document.end()) {
        if (scopes->is_array()) {
            bool organizational = false;
            bool global = false;
            for (const Json& scope : *scopes) {
                const QString name = json::toString(scope, "read_scopes");
                organizational = organizational || name == QLatin1String("organizational");
                global = global || name == QLatin1String("global");
            }
            values.organizationalKnowledge = organizational;
            values.globalKnowledge = global;
        } else if (!scopes->is_null()) {
            const Json* object = configObject(document, "read_scopes");
            values.organizationalKnowledge = configFlag(object, "organizational");
            values.globalKnowledge = configFlag(object, "global");
        }
    }
    return values;
}

void applyCloudConfig(MurnConfigFormState& state, const models::MurnConfigEntity& record) {
    if (record.configJson.isEmpty()) {
        state.cloudConfigId = record.id;
        state.cloudConfigVersion = record.version;
        return;
    }
    const MurnConfigDocumentValues values = MurnConfigDocumentValues::decode(record.configJson);
    MurnConfigFormState next = state;
    next.cloudConfigId = record.id;
    next.cloudConfigVersion = record.version;
    next.systemPrompt = values.systemPrompt;
    // Only a prompt that is exactly a preset's selects it, so a custom prompt is never replaced.
    next.personality.reset();
    for (const PersonalityPreset& preset : personalityPresets()) {
        if (values.systemPrompt.trimmed() == preset.prompt) {
            next.personality = preset.name;
            break;
        }
    }
    if (values.privacyLevel) {
        if (auto level = privacyFromText(*values.privacyLevel)) next.privacyLevel = *level;
    }
    next.autoExtract = values.autoExtract.value_or(next.autoExtract);
    next.updateAfterSession = values.updateAfterSession.value_or(next.updateAfterSession);
    CaptureFlags& flags = next.capture;
    flags.homeConversations = values.homeConversations.value_or(flags.homeConversations);
    flags.patientConversations = values.patientConversations.value_or(flags.patientConversations);
    flags.dailyReports = values.dailyReports.value_or(flags.dailyReports);
    flags.roundsReminders = values.roundsReminders.value_or(flags.roundsReminders);
    flags.agentResults = values.agentResults.value_or(flags.agentResults);
    next.organizationalKnowledge =
        values.organizationalKnowledge.value_or(next.organizationalKnowledge);
    next.globalKnowledge = values.globalKnowledge.value_or(next.globalKnowledge);
    next.workMode = kCustomWorkMode;
    for (const auto& [mode, preset] : workModeDefaults(flags)) {
        if (mode != kCustomWorkMode && preset == flags) {
            next.workMode = mode;
            break;
        }
    }
    state = std::move(next);
}

Json mergeConfigDocument(const Json& stored, const MurnConfigFormState& state,
                         const std::optional<QString>& preferredModel) {
    if (!stored.is_null()) json::expectObject(stored, "<config>");
    Json document = stored.is_null() ? Json::object() : stored;
    Json memory = Json::object();
    if (auto it = document.find("memory_policy"); it != document.end() && !it->is_null()) {
        if (!it->is_object()) throw framework::JsonTypeError("memory_policy", "expected an object");
        memory = *it;
    }
    memory["auto_extract"] = state.autoExtract;
    memory["update_after_session"] = state.updateAfterSession;
    memory["max_memory_lines"] = 200;
    memory["retention_days"] = -1;
    const QString prompt = state.resolvedPrompt();
    document["privacy_level"] = models::privacyLevelName(state.privacyLevel).toStdString();
    document["preferred_model"] = preferredModel ? Json(preferredModel->toStdString()) : Json();
    document["system_prompt_prefix"] = prompt.isEmpty() ? Json() : Json(prompt.toStdString());
    document["memory_policy"] = std::move(memory);
    document["data_sources"] = Json{
        {"capture_home_conversations", state.capture.homeConversations},
        {"capture_patient_conversations", state.capture.patientConversations},
        {"capture_daily_reports", state.capture.dailyReports},
        {"capture_rounds_reminders", state.capture.roundsReminders},
        {"capture_velmic_results", state.capture.agentResults},
    };
    document["read_scopes"] = readScopeList(state);
    return document;
}

models::MurnProfile updatedProfile(const models::MurnProfile& profile,
                                   const MurnConfigFormState& state) {
    models::MurnProfile::Changes changes;
    const QString name = state.name.trimmed();
    changes.name = name.isEmpty() ? profile.name : name;
    changes.icon = state.icon;
    const QString description = state.description.trimmed();
    if (!description.isEmpty()) changes.description = description;
    changes.config = models::MurnConfigSummary{profile.config.preferredModel, state.autoExtract,
                                               state.privacyLevel};
    return profile.copyWith(changes);
}

}  // namespace quintarel
