#include "agent_benches/scholar/workspace/scholar_project_manifest.h"

#include "agent_benches/scholar/common/scholar_exception.h"
#include "agent_benches/scholar/common/scholar_json.h"
#include "framework/core/json/json_fields.h"

namespace agent_benches {

namespace {

namespace json = framework::json;
using framework::Json;

[[noreturn]] void throwInvalid(const QString& message) {
    throw ScholarWorkspaceException(QStringLiteral("scholar.workspace.project_manifest_invalid"),
                                    message);
}

[[noreturn]] void throwMistyped() {
    throwInvalid(QStringLiteral("project.json has missing or mistyped fields."));
}

qint64 manifestInteger(const Json& value) {
    const std::optional<qint64> n = scholar_json::integerOf(value);
    if (!n) throwMistyped();
    return *n;
}

QString manifestText(const Json& value) {
    std::optional<QString> text = scholar_json::textOf(value);
    if (!text) throwMistyped();
    return *text;
}

QDateTime manifestTime(const Json& value) {
    const std::optional<QDateTime> time = scholar_json::isoTimeOf(manifestText(value));
    if (!time) throwInvalid(QStringLiteral("project.json boundAt is not an ISO-8601 timestamp."));
    return *time;
}

struct WriteIsoTime {
    Json operator()(const QDateTime& time) const { return scholar_json::isoUtcText(time); }
};

using M = ScholarProjectManifest;
constexpr auto kProjectManifestFields = json::fields<M>(
    "ScholarProjectManifest", json::readWith("schemaVersion", &M::schemaVersion, &manifestInteger),
    json::readWith("projectId", &M::projectId, &manifestInteger),
    json::readWith("projectName", &M::projectName, &manifestText),
    json::readWith("accountId", &M::accountId, &manifestInteger),
    json::readWith("boundAt", &M::boundAt, &manifestTime, WriteIsoTime{}),
    json::readWith("layoutVersion", &M::layoutVersion, &manifestInteger));

}  // namespace

ScholarProjectManifest ScholarProjectManifest::fromJson(const Json& j) {
    if (!j.is_object()) throwInvalid(QStringLiteral("project.json is not an object."));
    return kProjectManifestFields.decode(j);
}

Json ScholarProjectManifest::toJson() const { return kProjectManifestFields.encode(*this); }

QByteArray ScholarProjectManifest::toFileBytes() const {
    return scholar_json::prettyBytes(toJson());
}

}  // namespace agent_benches
