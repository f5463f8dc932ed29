#pragma once

#include <QList>
#include <QString>
#include <optional>

#include "framework/core/json/json.h"

// A personal agent's (Murn's) configuration: the content of its "murn.yaml" and, as a map
// encoded as JSON, of its server configuration record.
namespace models {

// In this order: the index is the order the configuration pages offer.
enum class PrivacyLevel { strict, standard, relaxed };
enum class MurnKnowledgeScope { personal, organizational, global };

QString privacyLevelName(PrivacyLevel level);
// "strict" and "relaxed" as named (exactly); every other text standard.
PrivacyLevel privacyLevelFromName(const QString& name);
QString knowledgeScopeName(MurnKnowledgeScope scope);
// "organizational" and "global" as named; every other text personal.
MurnKnowledgeScope knowledgeScopeFromName(const QString& name);

// Each policy reads its keys from a map, a missing or null key keeping its default and a
// present one of another type throwing framework::JsonTypeError (a real number is no integer).
struct MemoryPolicy {
    bool autoExtract = true;
    qint64 retentionDays = -1;
    bool updateAfterSession = true;
    qint64 maxMemoryLines = 200;

    static MemoryPolicy fromMap(const framework::Json& map);
    framework::Json toMap() const;
    bool operator==(const MemoryPolicy&) const = default;
};

struct KnowledgePolicy {
    bool autoIndex = true;
    qint64 maxItems = -1;

    static KnowledgePolicy fromMap(const framework::Json& map);
    framework::Json toMap() const;
    bool operator==(const KnowledgePolicy&) const = default;
};

struct DataSourceConfig {
    bool captureHomeConversations = true;
    bool capturePatientConversations = true;
    bool captureDailyReports = true;
    bool captureRoundsReminders = true;
    bool captureVelmicResults = true;

    static DataSourceConfig fromMap(const framework::Json& map);
    framework::Json toMap() const;
    bool operator==(const DataSourceConfig&) const = default;
};

struct AutoCleanupPolicy {
    qint64 cacheRetentionHours = 24;
    qint64 workspaceRetentionDays = 90;

    static AutoCleanupPolicy fromMap(const framework::Json& map);
    framework::Json toMap() const;
    bool operator==(const AutoCleanupPolicy&) const = default;
};

struct NudgePolicy {
    qint64 memoryNudgeInterval = 10;
    qint64 skillNudgeInterval = 10;
    bool enabled = true;

    static NudgePolicy fromMap(const framework::Json& map);
    framework::Json toMap() const;
    bool operator==(const NudgePolicy&) const = default;
};

struct MurnConfig {
    qint64 murnId = 0;  // always the caller's, never the file's
    std::optional<QString> preferredModel;
    MemoryPolicy memoryPolicy;
    KnowledgePolicy knowledgePolicy;
    DataSourceConfig dataSources;
    std::optional<QString> systemPromptPrefix;
    PrivacyLevel privacyLevel = PrivacyLevel::standard;
    AutoCleanupPolicy cleanupPolicy;
    QList<MurnKnowledgeScope> readScopes = {MurnKnowledgeScope::personal};
    MurnKnowledgeScope writeScope = MurnKnowledgeScope::personal;
    std::optional<QString> orgId;
    NudgePolicy nudgePolicy;

    static MurnConfig defaults(qint64 murnId);
    // Throws framework::JsonTypeError for a present value of the wrong type; unknown keys and
    // unknown enumeration texts never fail.
    static MurnConfig fromMap(qint64 murnId, const framework::Json& map);
    framework::Json toMap() const;

    // Never fails: text that is no YAML, a document that is no map or a value of the wrong type
    // gives the defaults for the id (logged as a warning naming the Murn, never the content).
    static MurnConfig fromYamlString(qint64 murnId, const QString& text);
    // The file's text. A model name or organisation id whose plain form would not read back as
    // the same text is double-quoted; a prefix whose first line starts with a blank gets an
    // indentation indicator, and one holding control characters is double-quoted.
    QString toYamlString() const;

    bool operator==(const MurnConfig&) const = default;
};

}  // namespace models
