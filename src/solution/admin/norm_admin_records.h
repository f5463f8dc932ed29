#pragma once

#include <QDateTime>
#include <QString>
#include <array>
#include <optional>

#include "solution/core/solution_wire.h"

namespace solution {

enum class NormLifecycleStatus { draft, published, disabled, expired, unknown };
enum class ConfigurationModule {
    norms,
    qualityRules,
    reportTemplates,
    interpretationPhrases,
    exportAudit,
    unknown
};

inline constexpr std::array<WireEntry<NormLifecycleStatus>, 5> kNormLifecycleStatusWire{{
    {NormLifecycleStatus::draft, "draft"},
    {NormLifecycleStatus::published, "published"},
    {NormLifecycleStatus::disabled, "disabled"},
    {NormLifecycleStatus::expired, "expired"},
    {NormLifecycleStatus::unknown, "unknown"},
}};
inline constexpr std::array<WireEntry<ConfigurationModule>, 6> kConfigurationModuleWire{{
    {ConfigurationModule::norms, "norms"},
    {ConfigurationModule::qualityRules, "quality_rules"},
    {ConfigurationModule::reportTemplates, "report_templates"},
    {ConfigurationModule::interpretationPhrases, "interpretation_phrases"},
    {ConfigurationModule::exportAudit, "export_audit"},
    {ConfigurationModule::unknown, "unknown"},
}};
constexpr const auto& wireTable(NormLifecycleStatus) { return kNormLifecycleStatusWire; }
constexpr const auto& wireTable(ConfigurationModule) { return kConfigurationModuleWire; }

// One norm as the backend reports it. fromJson throws framework::FormatError ("<key> is required",
// "percentileCutoffs must be a map", "Invalid percentile cutoff: <label>") or JsonTypeError
// for a text or status of another JSON type.
struct NormAdminRecord {
    QString normId;
    QString toolId;
    QString metricId;
    QString version;
    NormLifecycleStatus lifecycleStatus = NormLifecycleStatus::unknown;
    std::optional<QString> ageBand;
    std::optional<QString> grade;
    std::optional<QString> sex;
    std::optional<QString> scene;
    std::optional<qint64> sampleSize;
    std::optional<double> mean;
    std::optional<double> standardDeviation;
    NumberMap percentileCutoffs;  // in the reply's order
    std::optional<QString> riskDirection;
    std::optional<QDateTime> validFrom;
    std::optional<QDateTime> validTo;
    std::optional<QString> source;
    std::optional<QString> sourceDescription;
    std::optional<QString> changeNote;

    static NormAdminRecord fromJson(const Json& j);
    bool operator==(const NormAdminRecord&) const = default;
};

// One page of the norm list, 20 rows. Throws std::invalid_argument naming "current" below 1.
struct NormAdminQuery {
    explicit NormAdminQuery(qint64 current = 1);

    qint64 current;
    qint64 size = 20;
    std::optional<QString> toolId;
    std::optional<QString> metricId;
    std::optional<QString> version;
    std::optional<QString> scene;
    std::optional<QString> keyword;
    std::optional<NormLifecycleStatus> lifecycleStatus;

    Json toJson() const;
};

struct NormAdminDetailQuery {
    QString normId;
    std::optional<QString> version;

    Json toJson() const;
};

// The editable content of a draft, normalised when made: required texts trimmed (a blank one
// throws std::invalid_argument naming it), optional texts trimmed with blank ones dropped.
struct NormAdminDraftFields {
    struct Input {
        QString toolId;
        QString metricId;
        QString version;
        std::optional<QString> ageBand;
        std::optional<QString> grade;
        std::optional<QString> sex;
        std::optional<QString> scene;
        std::optional<qint64> sampleSize;
        std::optional<double> mean;
        std::optional<double> standardDeviation;
        std::optional<NumberMap> percentileCutoffs;
        std::optional<QString> riskDirection;
        std::optional<QString> source;
        std::optional<QString> sourceDescription;
        std::optional<QString> changeNote;
        std::optional<QDateTime> validFrom;
        std::optional<QDateTime> validTo;
    };
    explicit NormAdminDraftFields(Input input);

    const Input& values() const { return _values; }
    // Present fields only, in the fixed key order; times as UTC ISO text with "Z".
    Json toJson() const;

private:
    Input _values;
};

struct CreateNormAdminRequest {
    NormAdminDraftFields fields;
    Json toJson() const { return fields.toJson(); }
};

struct UpdateNormAdminRequest {
    QString normId;
    NormAdminDraftFields fields;
    Json toJson() const;
};

// Throws std::invalid_argument naming a blank required field.
struct PublishNormAdminRequest {
    PublishNormAdminRequest(QString normId, QString version, std::optional<QString> changeNote);
    QString normId;
    QString version;
    std::optional<QString> changeNote;
    Json toJson() const;
};

// Throws std::invalid_argument naming a blank required field.
struct DisableNormAdminRequest {
    DisableNormAdminRequest(QString normId, QString version, QString reason);
    QString normId;
    QString version;
    QString reason;
    Json toJson() const;
};

// The answer to any mutation; fromResponse reads the whole reply and throws framework::FormatError
// when a part is missing or no map.
struct NormAdminMutationResult {
    NormAdminRecord norm;
    QString operation;
    QString status;
    std::optional<QString> auditId;

    static NormAdminMutationResult fromResponse(const Json& reply);
};

struct ConfigurationCapabilityQuery {
    std::optional<qint64> projectId;
    std::optional<qint64> groupId;
    Json toJson() const;
};

struct ConfigurationCapability {
    ConfigurationModule module = ConfigurationModule::unknown;
    bool canRead = false;
    bool canEdit = false;
    bool canPublish = false;
    bool canExport = false;
    std::optional<QString> reason;
    std::optional<QString> policyVersion;

    static ConfigurationCapability fromJson(const Json& j);
};

}  // namespace solution
