#include "solution/composer/composer_draft.h"

#include <QUuid>

namespace solution {

namespace {

const Json& composerMap(const Json& value) {
    if (!value.is_object())
        throw framework::FormatError(QStringLiteral("Expected composer response map."));
    return value;
}

const Json* composerMapOrNull(const Json& object, const char* key) {
    const auto it = object.find(key);
    return it != object.end() && it->is_object() ? &*it : nullptr;
}

// The value under `key` when the object holds one (not null), else null.
const Json* present(const Json* object, const char* key) {
    if (!object) return nullptr;
    const auto it = object->find(key);
    return it != object->end() && !it->is_null() ? &*it : nullptr;
}

QString textOr(const Json* value, const QString& fallback = {}) {
    return value && value->is_string() ? framework::json::utf8Text(value->get<std::string>())
                                       : fallback;
}

Json textList(const QStringList& texts) {
    Json out = Json::array();
    for (const QString& text : texts) out.push_back(text.toStdString());
    return out;
}

}  // namespace

ComposerStep ComposerStep::fromTool(const ComposerTool& tool) {
    ComposerStep out;
    out.step.stepId = QUuid::createUuid().toString(QUuid::WithoutBraces);
    out.step.toolId = tool.toolId;
    out.step.name = tool.name;
    out.step.type = tool.type;
    out.step.required = tool.required;
    out.step.estimatedMinutes = tool.estimatedMinutes;
    out.step.executionTarget = tool.executionTarget;
    out.code = tool.code;
    out.dimension = tool.dimension;
    return out;
}

qint64 ComposerDraft::estimatedTotalMinutes() const {
    qint64 total = 0;
    for (const ComposerStep& s : steps) total += s.step.estimatedMinutes;
    return total;
}

ComposerValidationResult ComposerDraftValidator::validate(const ComposerDraft& draft) {
    ComposerValidationResult result;
    const auto block = [&](const char* message) {
        result.blocking.append({ComposerIssueSeverity::blocking, QString::fromUtf8(message)});
    };
    const auto warn = [&](const char* message) {
        result.warnings.append({ComposerIssueSeverity::warning, QString::fromUtf8(message)});
    };
    if (draft.name.trimmed().isEmpty()) block("方案名称不能为空");
    if (draft.code.trimmed().isEmpty()) block("方案编号不能为空");
    if (draft.scenes.isEmpty()) block("至少选择一个适用场景");
    if (draft.steps.isEmpty()) warn("尚未添加任何工具步骤");
    if (draft.timepoints.isEmpty()) warn("未选择支持时间点");
    return result;
}

QString composerVersion(const QString& versionField) {
    const QString trimmed = versionField.trimmed();
    return trimmed.isEmpty() ? QStringLiteral("1.0.0") : trimmed;
}

PublishSolutionDraftRequest PublishSolutionDraftRequest::fromDraft(const ComposerDraft& draft,
                                                                   const QString& versionField,
                                                                   const QString& releaseNote) {
    PublishSolutionDraftRequest r;
    for (const ComposerStep& s : draft.steps) {
        const QString type = toWire(s.step.type);
        if (!r.toolTypes.contains(type)) r.toolTypes.append(type);
        r.steps.append(s.toJson());
    }
    if (r.toolTypes.isEmpty()) r.toolTypes = {QStringLiteral("assessment")};
    r.solutionCode = draft.code;
    r.name = draft.name;
    r.description = draft.description;
    r.scenes = draft.scenes;
    r.version = composerVersion(versionField);
    r.releaseNote = releaseNote;
    r.executionRules = Json{{"allowPause", draft.rules.allowPause},
                            {"allowResume", draft.rules.allowResume},
                            {"segmented", draft.rules.segmented},
                            {"requiresAllRequiredTools", draft.rules.requiresAllRequiredTools}};
    r.deviceRequirements =
        Json{{"orientation", draft.device.orientation.toStdString()},
             {"requiresAudio", draft.device.requiresAudio},
             {"allowedDeviceProfiles", textList(draft.device.allowedDeviceProfiles)}};
    for (AssessmentTimepoint point : draft.timepoints) {
        if (point != AssessmentTimepoint::unknown) r.supportedTimepoints.append(toWire(point));
    }
    return r;
}

Json PublishSolutionDraftRequest::toJson() const {
    Json solution = Json::object();
    solution["solutionCode"] = solutionCode.trimmed().toStdString();
    solution["name"] = name.trimmed().toStdString();
    if (description && !description->trimmed().isEmpty())
        solution["description"] = description->trimmed().toStdString();
    solution["scenes"] = textList(scenes);
    solution["toolTypes"] = textList(toolTypes);
    solution["permissionScope"] = Json::array();
    Json stepList = Json::array();
    for (const Json& step : steps) stepList.push_back(step);
    Json v = Json::object();
    v["version"] = version.trimmed().toStdString();
    v["releaseNote"] = releaseNote.trimmed().toStdString();
    v["steps"] = stepList;
    v["executionRules"] = executionRules;
    v["reportTemplateId"] = reportTemplateId.toStdString();
    v["availableNormProfileIds"] = textList(availableNormProfileIds);
    v["supportedTimepoints"] = textList(supportedTimepoints);
    v["deviceRequirements"] = deviceRequirements;
    Json body = Json::object();
    body["solution"] = solution;
    body["version"] = v;
    body["publishScope"] = "tenant";
    return body;
}

PublishSolutionDraftResult PublishSolutionDraftResult::fromResponse(const Json& reply) {
    const Json& envelope = composerMap(reply);
    static const Json absent;
    const auto dataIt = envelope.find("data");
    const Json& data = composerMap(dataIt == envelope.end() ? absent : *dataIt);
    const Json* solution = composerMapOrNull(data, "solution");
    const Json* version = composerMapOrNull(data, "versionDetail");
    if (!version) version = composerMapOrNull(data, "version");
    PublishSolutionDraftResult out;
    const Json* id = present(solution, "solutionId");
    out.solutionId = textOr(id ? id : present(&data, "solutionId"));
    const Json* number = present(version, "version");
    out.version = textOr(number ? number : present(&data, "version"));
    const Json* status = present(&data, "status");
    if (!status) status = present(version, "status");
    if (!status) status = present(solution, "status");
    out.status = textOr(status, QStringLiteral("published"));
    return out;
}

}  // namespace solution
