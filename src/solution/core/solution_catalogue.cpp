#include "solution/core/solution_catalogue.h"

namespace solution {

namespace {

using framework::json::field;
using framework::json::fields;
using framework::json::required;
namespace w = wire_fields;

constexpr auto kDigitalSolutionFields = fields<DigitalSolution>(
    "DigitalSolution", required("solutionId", &DigitalSolution::solutionId),
    required("solutionCode", &DigitalSolution::solutionCode),
    required("name", &DigitalSolution::name), field("description", &DigitalSolution::description),
    w::textList("scenes", &DigitalSolution::scenes),
    w::enumerationList("toolTypes", &DigitalSolution::toolTypes),
    field("latestPublishedVersion", &DigitalSolution::latestPublishedVersion),
    w::enumeration("status", &DigitalSolution::status),
    w::textList("permissionScope", &DigitalSolution::permissionScope),
    w::time("updatedAt", &DigitalSolution::updatedAt));

constexpr auto kExecutionRulesFields = fields<ExecutionRules>(
    "ExecutionRules", field("allowPause", &ExecutionRules::allowPause),
    field("allowResume", &ExecutionRules::allowResume),
    field("segmented", &ExecutionRules::segmented),
    field("requiresAllRequiredTools", &ExecutionRules::requiresAllRequiredTools));

constexpr auto kDeviceRequirementsFields = fields<DeviceRequirements>(
    "DeviceRequirements", field("orientation", &DeviceRequirements::orientation),
    field("requiresAudio", &DeviceRequirements::requiresAudio),
    w::textList("allowedDeviceProfiles", &DeviceRequirements::allowedDeviceProfiles),
    w::integer("minimumRefreshRate", &DeviceRequirements::minimumRefreshRate));

constexpr auto kSolutionStepSummaryFields = fields<SolutionStepSummary>(
    "SolutionStepSummary", required("stepId", &SolutionStepSummary::stepId),
    required("toolId", &SolutionStepSummary::toolId), required("name", &SolutionStepSummary::name),
    w::enumeration("type", &SolutionStepSummary::type),
    field("required", &SolutionStepSummary::required),
    w::integerOrZero("estimatedMinutes", &SolutionStepSummary::estimatedMinutes),
    field("executionTarget", &SolutionStepSummary::executionTarget));

constexpr auto kDigitalSolutionVersionFields = fields<DigitalSolutionVersion>(
    "DigitalSolutionVersion",
    required("solutionVersionId", &DigitalSolutionVersion::solutionVersionId),
    required("solutionId", &DigitalSolutionVersion::solutionId),
    required("version", &DigitalSolutionVersion::version),
    field("steps", &DigitalSolutionVersion::steps),
    w::object("executionRules", &DigitalSolutionVersion::executionRules),
    field("reportTemplateId", &DigitalSolutionVersion::reportTemplateId),
    w::textList("availableNormProfileIds", &DigitalSolutionVersion::availableNormProfileIds),
    w::enumerationList("supportedTimepoints", &DigitalSolutionVersion::supportedTimepoints),
    w::object("deviceRequirements", &DigitalSolutionVersion::deviceRequirements),
    field("releaseNote", &DigitalSolutionVersion::releaseNote),
    w::requiredTime("publishedAt", &DigitalSolutionVersion::publishedAt));

constexpr auto kSolutionSnapshotFields = fields<SolutionSnapshot>(
    "SolutionSnapshot", required("snapshotId", &SolutionSnapshot::snapshotId),
    required("solutionId", &SolutionSnapshot::solutionId),
    required("solutionVersionId", &SolutionSnapshot::solutionVersionId),
    required("version", &SolutionSnapshot::version),
    w::integer("projectId", &SolutionSnapshot::projectId),
    w::integer("groupId", &SolutionSnapshot::groupId),
    w::integer("memberId", &SolutionSnapshot::memberId),
    w::enumeration("timepoint", &SolutionSnapshot::timepoint),
    w::enumeration("normStrategy", &SolutionSnapshot::normStrategy),
    required("reportTemplateVersion", &SolutionSnapshot::reportTemplateVersion),
    required("qualityRuleVersion", &SolutionSnapshot::qualityRuleVersion),
    w::integerOrZero("createdBy", &SolutionSnapshot::createdBy),
    w::requiredTime("createdAt", &SolutionSnapshot::createdAt),
    field("steps", &SolutionSnapshot::steps),
    w::textList("normProfileIds", &SolutionSnapshot::normProfileIds),
    field("status", &SolutionSnapshot::status));

constexpr auto kSolutionBindingFields =
    fields<SolutionBinding>("SolutionBinding", required("bindingId", &SolutionBinding::bindingId),
                            required("snapshotId", &SolutionBinding::snapshotId),
                            w::enumeration("scope", &SolutionBinding::scope),
                            w::integer("projectId", &SolutionBinding::projectId),
                            w::integer("groupId", &SolutionBinding::groupId),
                            w::integer("memberId", &SolutionBinding::memberId),
                            w::enumeration("timepoint", &SolutionBinding::timepoint),
                            w::enumeration("normStrategy", &SolutionBinding::normStrategy),
                            w::enumeration("status", &SolutionBinding::status),
                            w::integer("assignedBy", &SolutionBinding::assignedBy),
                            w::time("assignedAt", &SolutionBinding::assignedAt),
                            w::time("validFrom", &SolutionBinding::validFrom),
                            w::time("validTo", &SolutionBinding::validTo));

}  // namespace

DigitalSolution DigitalSolution::fromJson(const Json& j) {
    return kDigitalSolutionFields.decode(j);
}
Json DigitalSolution::toJson() const { return kDigitalSolutionFields.encode(*this); }
ExecutionRules ExecutionRules::fromJson(const Json& j) { return kExecutionRulesFields.decode(j); }
Json ExecutionRules::toJson() const { return kExecutionRulesFields.encode(*this); }
DeviceRequirements DeviceRequirements::fromJson(const Json& j) {
    return kDeviceRequirementsFields.decode(j);
}
Json DeviceRequirements::toJson() const { return kDeviceRequirementsFields.encode(*this); }
SolutionStepSummary SolutionStepSummary::fromJson(const Json& j) {
    return kSolutionStepSummaryFields.decode(j);
}
Json SolutionStepSummary::toJson() const { return kSolutionStepSummaryFields.encode(*this); }
DigitalSolutionVersion DigitalSolutionVersion::fromJson(const Json& j) {
    return kDigitalSolutionVersionFields.decode(j);
}
Json DigitalSolutionVersion::toJson() const { return kDigitalSolutionVersionFields.encode(*this); }
SolutionSnapshot SolutionSnapshot::fromJson(const Json& j) {
    return kSolutionSnapshotFields.decode(j);
}
Json SolutionSnapshot::toJson() const { return kSolutionSnapshotFields.encode(*this); }
SolutionBinding SolutionBinding::fromJson(const Json& j) {
    return kSolutionBindingFields.decode(j);
}
Json SolutionBinding::toJson() const { return kSolutionBindingFields.encode(*this); }

}  // namespace solution
