#include "models/models_logging.h"
#include "models/murn/murn_config.h"
#include "models/murn/yaml_document.h"

namespace models {

namespace {

using framework::Json;

QString yamlBool(bool value) { return value ? QStringLiteral("true") : QStringLiteral("false"); }

bool hasControlCharacter(const QString& text, bool allowLineBreaks) {
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if (allowLineBreaks && (u == u'\n' || u == u'\t')) continue;
        if (u < 0x20 || u == 0x7f || u == 0x85 || u == 0x2028 || u == 0x2029 || u == 0xfeff) {
            return true;
        }
    }
    return false;
}

QString doubleQuoted(const QString& text) {
    QString out = QStringLiteral("\"");
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        switch (u) {
            case u'"':
                out += QStringLiteral("\\\"");
                break;
            case u'\\':
                out += QStringLiteral("\\\\");
                break;
            case u'\n':
                out += QStringLiteral("\\n");
                break;
            case u'\t':
                out += QStringLiteral("\\t");
                break;
            case u'\r':
                out += QStringLiteral("\\r");
                break;
            default:
                if (u < 0x20 || u == 0x7f || u == 0x85 || u == 0x2028 || u == 0x2029 ||
                    u == 0xfeff) {
                    out += QStringLiteral("\\u%1").arg(int(u), 4, 16, QLatin1Char('0'));
                } else {
                    out += c;
                }
        }
    }
    return out + u'"';
}

// The value as written after "key: ": plain when YAML reads that back as the same text, else
// double-quoted. The empty text stays empty (it reads back as absent).
QString scalarValue(const char* key, const QString& value) {
    if (value.isEmpty()) return value;
    if (!hasControlCharacter(value, false)) {
        try {
            const Json back =
                readYamlDocument(QString::fromLatin1(key) + QStringLiteral(": ") + value);
            if (back.is_object() && back.size() == 1 && back.begin().value().is_string() &&
                framework::json::utf8Text(back.begin().value().get<std::string>()) == value) {
                return value;
            }
        } catch (const std::exception&) {
        }
    }
    return doubleQuoted(value);
}

QString promptPrefixLines(const QString& prefix) {
    if (hasControlCharacter(prefix, true)) {
        return QStringLiteral("system_prompt_prefix: ") + doubleQuoted(prefix) + u'\n';
    }
    const QStringList lines = prefix.split(u'\n');
    bool indicator = false;
    for (const QString& line : lines) {
        if (line.isEmpty()) continue;
        indicator = line.front().isSpace();
        break;
    }
    QString out = indicator ? QStringLiteral("system_prompt_prefix: |2\n")
                            : QStringLiteral("system_prompt_prefix: |\n");
    for (const QString& line : lines) out += QStringLiteral("  ") + line + u'\n';
    return out;
}

}  // namespace

MurnConfig MurnConfig::fromYamlString(qint64 murnId, const QString& text) {
    try {
        const Json document = readYamlDocument(text);
        if (document.is_object()) return fromMap(murnId, document);
        if (!document.is_null()) {
            qCWarning(lcMurn) << "murn.yaml of Murn" << murnId
                              << "is not a map; using the defaults";
        }
    } catch (const std::exception&) {
        qCWarning(lcMurn) << "murn.yaml of Murn" << murnId
                          << "could not be read; using the defaults";
    }
    return defaults(murnId);
}

QString MurnConfig::toYamlString() const {
    QString out = QStringLiteral("# Murn 配置文件 - 自动生成，请勿手动修改 murn_id 字段\n");
    out += QStringLiteral("murn_id: %1\n").arg(murnId);
    if (preferredModel) {
        out += QStringLiteral("preferred_model: ") +
               scalarValue("preferred_model", *preferredModel) + u'\n';
    }
    out += QStringLiteral("privacy_level: ") + privacyLevelName(privacyLevel) + u'\n';
    if (systemPromptPrefix) out += promptPrefixLines(*systemPromptPrefix);
    out += QStringLiteral("memory_policy:\n");
    out += QStringLiteral("  auto_extract: ") + yamlBool(memoryPolicy.autoExtract) + u'\n';
    out += QStringLiteral("  retention_days: %1\n").arg(memoryPolicy.retentionDays);
    out += QStringLiteral("  update_after_session: ") + yamlBool(memoryPolicy.updateAfterSession) +
           u'\n';
    out += QStringLiteral("  max_memory_lines: %1\n").arg(memoryPolicy.maxMemoryLines);
    out += QStringLiteral("knowledge_policy:\n");
    out += QStringLiteral("  auto_index: ") + yamlBool(knowledgePolicy.autoIndex) + u'\n';
    out += QStringLiteral("  max_items: %1\n").arg(knowledgePolicy.maxItems);
    out += QStringLiteral("data_sources:\n");
    out += QStringLiteral("  capture_home_conversations: ") +
           yamlBool(dataSources.captureHomeConversations) + u'\n';
    out += QStringLiteral("  capture_patient_conversations: ") +
           yamlBool(dataSources.capturePatientConversations) + u'\n';
    out += QStringLiteral("  capture_daily_reports: ") + yamlBool(dataSources.captureDailyReports) +
           u'\n';
    out += QStringLiteral("  capture_rounds_reminders: ") +
           yamlBool(dataSources.captureRoundsReminders) + u'\n';
    out += QStringLiteral("  capture_velmic_results: ") +
           yamlBool(dataSources.captureVelmicResults) + u'\n';
    out += QStringLiteral("cleanup_policy:\n");
    out += QStringLiteral("  cache_retention_hours: %1\n").arg(cleanupPolicy.cacheRetentionHours);
    out += QStringLiteral("  workspace_retention_days: %1\n")
               .arg(cleanupPolicy.workspaceRetentionDays);
    QStringList scopes;
    for (MurnKnowledgeScope scope : readScopes) scopes.append(knowledgeScopeName(scope));
    out += QStringLiteral("read_scopes: [") + scopes.join(QStringLiteral(", ")) +
           QStringLiteral("]\n");
    out += QStringLiteral("write_scope: ") + knowledgeScopeName(writeScope) + u'\n';
    if (orgId) out += QStringLiteral("org_id: ") + scalarValue("org_id", *orgId) + u'\n';
    out += QStringLiteral("nudge_policy:\n");
    out += QStringLiteral("  enabled: ") + yamlBool(nudgePolicy.enabled) + u'\n';
    out += QStringLiteral("  memory_nudge_interval: %1\n").arg(nudgePolicy.memoryNudgeInterval);
    out += QStringLiteral("  skill_nudge_interval: %1\n").arg(nudgePolicy.skillNudgeInterval);
    return out;
}

}  // namespace models
