#include "scenario/scholar/sync/scholar_batch_manifest.h"

#include "framework/core/json/json_fields.h"
#include "framework/core/json/value_text.h"
#include "scenario/scholar/sync/scholar_sync_exception.h"
#include "scenario/scholar/workspace/scholar_json.h"

namespace scenario {

namespace {

namespace json = framework::json;
using framework::Json;

[[noreturn]] void throwCorrupted(const QString& message) {
    throw ScholarSyncException(QStringLiteral("scholar.sync.batch_manifest_corrupted"), message);
}
[[noreturn]] void throwBatchMistyped() {
    throwCorrupted(QStringLiteral("manifest.json has missing or mistyped fields."));
}

qint64 batchInteger(const Json& value) {
    const std::optional<qint64> n = scholar_json::integerOf(value);
    if (!n) throwBatchMistyped();
    return *n;
}
qint64 batchSchemaVersion(const Json& value) {
    const qint64 version = batchInteger(value);
    if (version != 1) throwBatchMistyped();
    return version;
}
QString batchText(const Json& value) {
    std::optional<QString> text = scholar_json::textOf(value);
    if (!text) throwBatchMistyped();
    return *text;
}
QDateTime batchTime(const Json& value) {
    const std::optional<QDateTime> time = scholar_json::isoTimeOf(batchText(value));
    if (!time) throwCorrupted(QStringLiteral("manifest syncedAt is not an ISO-8601 timestamp."));
    return *time;
}
QStringList batchKeys(const Json& value) {
    if (!value.is_array()) throwBatchMistyped();
    QStringList keys;
    keys.reserve(qsizetype(value.size()));
    for (const Json& key : value) keys.append(json::valueText(key));
    return keys;
}

struct WriteBatchTime {
    Json operator()(const QDateTime& time) const { return scholar_json::isoUtcText(time); }
};

using B = ScholarBatchManifest;
constexpr auto kBatchManifestFields = json::fields<B>(
    "ScholarBatchManifest", json::readWith("schemaVersion", &B::schemaVersion, &batchSchemaVersion),
    json::readWith("type", &B::type, &batchText), json::readWith("name", &B::name, &batchText),
    json::readWith("rowCount", &B::rowCount, &batchInteger),
    json::readWith("startTime", &B::startTime, &batchInteger),
    json::readWith("endTime", &B::endTime, &batchInteger),
    json::readWith("syncedAt", &B::syncedAt, &batchTime, WriteBatchTime{}),
    json::readWith("recordKeysSha256", &B::recordKeysSha256, &batchText),
    json::readWith("recordKeys", &B::recordKeys, &batchKeys));

}  // namespace

ScholarBatchManifest ScholarBatchManifest::fromJson(const Json& j) {
    if (!j.is_object()) throwBatchMistyped();
    return kBatchManifestFields.decode(j);
}

Json ScholarBatchManifest::toJson() const { return kBatchManifestFields.encode(*this); }

QByteArray ScholarBatchManifest::toFileBytes() const { return scholar_json::prettyBytes(toJson()); }

}  // namespace scenario
