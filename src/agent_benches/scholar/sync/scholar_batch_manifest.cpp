#include "agent_benches/scholar/sync/scholar_batch_manifest.h"

#include "agent_benches/scholar/common/scholar_json.h"
#include "agent_benches/scholar/sync/scholar_sync_exception.h"
#include "framework/core/json/json_dom_document.h"
#include "framework/core/json/json_fields_dom.h"
#include "framework/core/json/value_text.h"

namespace agent_benches {

namespace {

namespace json = framework::json;
using framework::Json;

[[noreturn]] void throwCorrupted(const QString& message) {
    throw ScholarSyncException(QStringLiteral("scholar.sync.batch_manifest_corrupted"), message);
}
[[noreturn]] void throwManifestMistyped() {
    throwCorrupted(QStringLiteral("manifest.json has missing or mistyped fields."));
}

qint64 manifestFieldInteger(const Json& value) {
    const std::optional<qint64> n = scholar_json::integerOf(value);
    if (!n) throwManifestMistyped();
    return *n;
}
qint64 manifestFieldVersion(const Json& value) {
    const qint64 version = manifestFieldInteger(value);
    if (version != 1) throwManifestMistyped();
    return version;
}
QString manifestFieldText(const Json& value) {
    std::optional<QString> text = scholar_json::textOf(value);
    if (!text) throwManifestMistyped();
    return *text;
}
QDateTime manifestFieldTime(const Json& value) {
    const std::optional<QDateTime> time = scholar_json::isoTimeOf(manifestFieldText(value));
    if (!time) throwCorrupted(QStringLiteral("manifest syncedAt is not an ISO-8601 timestamp."));
    return *time;
}
// A batch's keys run to tens of thousands: from simdjson's tree they are read in place.
struct ReadManifestKeys {
    QStringList operator()(const Json& value) const {
        if (!value.is_array()) throwManifestMistyped();
        QStringList keys;
        keys.reserve(qsizetype(value.size()));
        for (const Json& key : value) keys.append(json::valueText(key));
        return keys;
    }
    QStringList operator()(json::DomField<json::DomValue> field) const {
        if (!field.value || !field.value->is_array()) throwManifestMistyped();
        const simdjson::dom::array list(*field.value);
        QStringList keys;
        keys.reserve(qsizetype(list.size()));
        for (const json::DomValue key : list) {
            keys.append(key.is_string() ? json::utf8Text(std::string_view(key))
                                        : json::valueText(json::jsonOfDom(key)));
        }
        return keys;
    }
};

struct WriteBatchTime {
    Json operator()(const QDateTime& time) const { return scholar_json::isoUtcText(time); }
};

using B = ScholarBatchManifest;
constexpr auto kBatchManifestFields =
    json::fields<B>("ScholarBatchManifest",
                    json::readWith("schemaVersion", &B::schemaVersion, &manifestFieldVersion),
                    json::readWith("type", &B::type, &manifestFieldText),
                    json::readWith("name", &B::name, &manifestFieldText),
                    json::readWith("rowCount", &B::rowCount, &manifestFieldInteger),
                    json::readWith("startTime", &B::startTime, &manifestFieldInteger),
                    json::readWith("endTime", &B::endTime, &manifestFieldInteger),
                    json::readWith("syncedAt", &B::syncedAt, &manifestFieldTime, WriteBatchTime{}),
                    json::readWith("recordKeysSha256", &B::recordKeysSha256, &manifestFieldText),
                    json::readWith("recordKeys", &B::recordKeys, ReadManifestKeys{}));

}  // namespace

ScholarBatchManifest ScholarBatchManifest::fromJson(const Json& j) {
    if (!j.is_object()) throwManifestMistyped();
    return kBatchManifestFields.decode(j);
}

ScholarBatchManifest ScholarBatchManifest::fromDom(const json::DomValue& v) {
    if (!v.is_object()) throwManifestMistyped();
    return kBatchManifestFields.decodeDom(v);
}

Json ScholarBatchManifest::toJson() const { return kBatchManifestFields.encode(*this); }

QByteArray ScholarBatchManifest::toFileBytes() const {
    // A batch's keys are written straight to text: a tree of them costs more than the file.
    QByteArray compact;
    kBatchManifestFields.encodeText(*this, compact);
    return scholar_json::prettyBytes(QByteArrayView(compact));
}

}  // namespace agent_benches
