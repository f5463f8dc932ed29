#include "agent_benches/scholar/sync/scholar_sync_state.h"

#include <QFile>
#include <QRegularExpression>

#include "agent_benches/scholar/common/scholar_json.h"
#include "agent_benches/scholar/common/scholar_workspace_paths.h"
#include "agent_benches/scholar/sync/scholar_sync_exception.h"
#include "framework/core/errors.h"
#include "framework/platform/atomic_file.h"

namespace agent_benches {

namespace {

using framework::Json;
using scholar_json::integerOf;
using scholar_json::textOf;

[[noreturn]] void throwStateCorrupted(const char* message) {
    throw ScholarSyncException(QStringLiteral("scholar.sync.state_corrupted"),
                               QString::fromLatin1(message));
}

const Json& stateMember(const Json& object, const char* key) {
    static const Json null;
    const auto it = object.find(key);
    return it == object.end() ? null : *it;
}

std::optional<qint64> subjectKeyOf(const std::string& key) {
    static const QRegularExpression decimal(
        QRegularExpression::anchoredPattern(QStringLiteral("[+-]?[0-9]+")));
    const QString text = QString::fromStdString(key);
    if (!decimal.match(text).hasMatch()) return std::nullopt;
    bool ok = false;
    const qint64 id = text.toLongLong(&ok);
    return ok ? std::optional<qint64>(id) : std::nullopt;
}

}  // namespace

ScholarTypeWatermark ScholarTypeWatermark::fromJson(const Json& j) {
    if (!j.is_object()) throwStateCorrupted("perType entry is not an object.");
    const std::optional<qint64> lastSyncAt = integerOf(stateMember(j, "lastSyncAt"));
    const std::optional<qint64> rowCount = integerOf(stateMember(j, "rowCount"));
    if (!lastSyncAt || *lastSyncAt <= 0 || !rowCount || *rowCount < 0) {
        throwStateCorrupted("perType watermark has missing or mistyped fields.");
    }
    return {*lastSyncAt, *rowCount};
}

Json ScholarTypeWatermark::toJson() const {
    Json j = Json::object();
    j["lastSyncAt"] = lastSyncAt;
    j["rowCount"] = rowCount;
    return j;
}

const ScholarTypeWatermark* ScholarSubjectSyncRecord::watermark(const QString& type) const {
    for (const auto& [name, mark] : perType) {
        if (name == type) return &mark;
    }
    return nullptr;
}

ScholarSubjectSyncRecord ScholarSubjectSyncRecord::fromJson(const Json& j) {
    const std::optional<QString> subjectNo = textOf(stateMember(j, "subjectNo"));
    const std::optional<qint64> groupId = integerOf(stateMember(j, "groupId"));
    const std::optional<qint64> updatedAt = integerOf(stateMember(j, "updatedAt"));
    const Json& perType = stateMember(j, "perType");
    if (!subjectNo || !groupId || !updatedAt || !perType.is_object()) {
        throwStateCorrupted("subject record has missing or mistyped fields.");
    }
    ScholarSubjectSyncRecord record{*subjectNo, *groupId, *updatedAt, {}};
    for (auto it = perType.begin(); it != perType.end(); ++it) {
        record.perType.append(
            {framework::json::utf8Text(it.key()), ScholarTypeWatermark::fromJson(it.value())});
    }
    return record;
}

Json ScholarSubjectSyncRecord::toJson() const {
    Json types = Json::object();
    for (const auto& [name, mark] : perType) types[name.toStdString()] = mark.toJson();
    Json j = Json::object();
    j["subjectNo"] = subjectNo;
    j["groupId"] = groupId;
    j["updatedAt"] = updatedAt;
    j["perType"] = std::move(types);
    return j;
}

const ScholarSubjectSyncRecord* ScholarSyncStateDocument::subject(qint64 subjectId) const {
    for (const auto& [id, record] : subjects) {
        if (id == subjectId) return &record;
    }
    return nullptr;
}

ScholarSyncStateDocument ScholarSyncStateDocument::withSubject(
    qint64 subjectId, ScholarSubjectSyncRecord record) const {
    ScholarSyncStateDocument copy = *this;
    for (auto& [id, stored] : copy.subjects) {
        if (id == subjectId) {
            stored = std::move(record);
            return copy;
        }
    }
    copy.subjects.append({subjectId, std::move(record)});
    return copy;
}

ScholarSyncStateDocument ScholarSyncStateDocument::withLastFetchedAt(qint64 epochMs) const {
    ScholarSyncStateDocument copy = *this;
    copy.lastFetchedAt = epochMs;
    return copy;
}

ScholarSyncStateDocument ScholarSyncStateDocument::fromJson(const Json& j) {
    if (!j.is_object()) throwStateCorrupted("sync_state.json is not an object.");
    const std::optional<qint64> version = integerOf(stateMember(j, "schemaVersion"));
    const std::optional<qint64> projectId = integerOf(stateMember(j, "projectId"));
    const Json& lastFetchedAt = stateMember(j, "lastFetchedAt");
    const std::optional<qint64> fetched = integerOf(lastFetchedAt);
    const Json& subjects = stateMember(j, "subjects");
    if (version != 1 || !projectId || (!lastFetchedAt.is_null() && !fetched) ||
        !subjects.is_object()) {
        throwStateCorrupted("sync_state.json has missing or mistyped fields.");
    }
    ScholarSyncStateDocument document{*projectId, fetched, {}};
    for (auto it = subjects.begin(); it != subjects.end(); ++it) {
        const std::optional<qint64> id = subjectKeyOf(it.key());
        if (!id || !it.value().is_object()) {
            throwStateCorrupted("subjects entry key/value is malformed.");
        }
        document.subjects.append({*id, ScholarSubjectSyncRecord::fromJson(it.value())});
    }
    return document;
}

Json ScholarSyncStateDocument::toJson() const {
    Json records = Json::object();
    for (const auto& [id, record] : subjects) records[std::to_string(id)] = record.toJson();
    Json j = Json::object();
    j["schemaVersion"] = 1;
    j["projectId"] = projectId;
    j["lastFetchedAt"] = lastFetchedAt ? Json(*lastFetchedAt) : Json(nullptr);
    j["subjects"] = std::move(records);
    return j;
}

ScholarSyncStateDocument ScholarSyncStateStore::decode(const QByteArray& bytes) {
    const std::optional<Json> json = framework::json::tryParse(bytes);
    if (!json) throwStateCorrupted("sync_state.json is not valid JSON.");
    return ScholarSyncStateDocument::fromJson(*json);
}

QByteArray ScholarSyncStateStore::encode(const ScholarSyncStateDocument& document) {
    return scholar_json::prettyBytes(document.toJson());
}

QCoro::Task<std::optional<ScholarSyncStateDocument>> ScholarSyncStateStore::load(
    QString workspaceRoot) const {
    QFile file(ScholarWorkspacePaths::syncStatePath(workspaceRoot));
    if (!file.exists()) co_return std::nullopt;
    const auto unreadable = [] {
        return ScholarSyncException(QStringLiteral("scholar.sync.state_unreadable"),
                                    QStringLiteral("sync_state.json could not be read."));
    };
    if (!file.open(QIODevice::ReadOnly)) throw unreadable();
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError) throw unreadable();
    co_return decode(bytes);
}

QCoro::Task<void> ScholarSyncStateStore::save(QString workspaceRoot,
                                              ScholarSyncStateDocument document) const {
    try {
        framework::writeFileAtomically(ScholarWorkspacePaths::syncStatePath(workspaceRoot),
                                       encode(document));
    } catch (const framework::IoError&) {
        throw ScholarSyncException(QStringLiteral("scholar.sync.state_write_failed"),
                                   QStringLiteral("sync_state.json could not be written."));
    }
    co_return;
}

}  // namespace agent_benches
