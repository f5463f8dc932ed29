#include "agent_benches/zareve/zareve_pipeline_registry.h"

#include <QFile>
#include <QRegularExpression>
#include <QSet>
#include <initializer_list>

#include "agent_benches/zareve/common/zareve_bench_errors.h"
#include "framework/core/errors.h"
#include "framework/utils/asset_path.h"

namespace agent_benches {

namespace {

constexpr auto kRegistryAsset = "packages/scenario/assets/zareve/pipeline-registry.v1.json";
constexpr auto kLegacyRegistryAsset = "assets/zareve/pipeline-registry.v1.json";

ZareveFormatError registryError(const char* what) {
    return ZareveFormatError(QStringLiteral("zareve_pipeline_registry.") + QLatin1String(what));
}

bool hasExactly(const Json& o, std::initializer_list<const char*> keys) {
    if (!o.is_object() || o.size() != keys.size()) return false;
    for (const char* key : keys) {
        if (!o.contains(key)) return false;
    }
    return true;
}

QString nonBlank(const Json& o, const char* key) {
    const Json& v = o.at(key);
    const QString text =
        v.is_string() ? framework::json::utf8Text(v.get<std::string>()) : QString();
    if (text.trimmed().isEmpty()) throw registryError(key);
    return text;
}

QString slug(const Json& o, const char* key) {
    static const QRegularExpression pattern(QStringLiteral("^[a-z][a-z0-9-]{0,127}$"));
    QString text = nonBlank(o, key);
    if (!pattern.match(text).hasMatch()) throw registryError(key);
    return text;
}

void textSet(const Json& o, const char* key, bool mayBeEmpty) {
    const Json& v = o.at(key);
    if (!v.is_array() || (!mayBeEmpty && v.empty())) throw registryError(key);
    QSet<QString> seen;
    for (const Json& element : v) {
        const QString text =
            element.is_string() ? framework::json::utf8Text(element.get<std::string>()) : QString();
        if (text.trimmed().isEmpty() || seen.contains(text)) throw registryError(key);
        seen.insert(text);
    }
}

bool flag(const Json& o, const char* key) {
    const Json& v = o.at(key);
    if (!v.is_boolean()) throw registryError(key);
    return v.get<bool>();
}

QByteArray assetBytes(const char* path) {
    QFile file(framework::resolveAssetPath(QStringLiteral("assets/") + QLatin1String(path)));
    if (!file.open(QIODevice::ReadOnly)) return {};
    return file.readAll();
}

bool assetExists(const char* path) {
    return QFile::exists(
        framework::resolveAssetPath(QStringLiteral("assets/") + QLatin1String(path)));
}

}  // namespace

QString ZarevePipelineRegistryEntry::key() const {
    return pipelineId + QLatin1Char(':') + pipelineVersion;
}

ZarevePipelineRegistryEntry ZarevePipelineRegistryEntry::fromJson(const Json& value) {
    if (!hasExactly(value, {"pipelineId", "pipelineVersion", "executionLockId", "specialtyId",
                            "stages", "inputKinds", "parameterKeys", "runnerKind", "hostScopes",
                            "requiredCapabilities", "quota", "artifactKinds", "developmentEnabled",
                            "remoteDispatchEnabled", "remoteDisabledReason", "publishes"}) ||
        !hasExactly(value.at("quota"), {"maxConcurrentJobs"})) {
        throw registryError("unknown_or_missing_field");
    }
    ZarevePipelineRegistryEntry entry;
    entry.pipelineId = slug(value, "pipelineId");
    static const QRegularExpression version(QStringLiteral("^[0-9]+\\.[0-9]+\\.[0-9]+$"));
    entry.pipelineVersion = nonBlank(value, "pipelineVersion");
    if (!version.match(entry.pipelineVersion).hasMatch()) throw registryError("pipelineVersion");
    slug(value, "executionLockId");
    entry.specialtyId = slug(value, "specialtyId");
    textSet(value, "stages", false);
    textSet(value, "inputKinds", false);
    textSet(value, "parameterKeys", true);
    if (nonBlank(value, "runnerKind") != QLatin1String("externalWorker")) {
        throw registryError("runnerKind");
    }
    textSet(value, "hostScopes", false);
    textSet(value, "requiredCapabilities", false);
    const Json& jobs = value.at("quota").at("maxConcurrentJobs");
    if (!jobs.is_number_integer() || (!jobs.is_number_unsigned() && jobs.get<std::int64_t>() < 1) ||
        (jobs.is_number_unsigned() && jobs.get<std::uint64_t>() < 1)) {
        throw registryError("quota.maxConcurrentJobs");
    }
    textSet(value, "artifactKinds", false);
    flag(value, "developmentEnabled");
    entry.remoteDispatchEnabled = flag(value, "remoteDispatchEnabled");
    entry.remoteDisabledReason = nonBlank(value, "remoteDisabledReason");
    entry.publishes = flag(value, "publishes");
    if (entry.publishes) throw registryError("invalid_deployment_state");
    return entry;
}

ZarevePipelineRegistry ZarevePipelineRegistry::fromJsonString(const QByteArray& text) {
    const Json root = framework::json::parse(text);
    if (!root.is_object()) throw registryError("invalid_root");
    if (!hasExactly(root, {"schemaVersion", "registryVersion", "entries"})) {
        throw registryError("unknown_or_missing_field");
    }
    if (root.at("schemaVersion") != "zareve-pipeline-registry/v1") {
        throw registryError("unsupported_version");
    }
    nonBlank(root, "registryVersion");
    const Json& entries = root.at("entries");
    if (!entries.is_array() || entries.empty()) throw registryError("entries_required");
    ZarevePipelineRegistry registry;
    QSet<QString> keys;
    QSet<QString> specialties;
    for (const Json& value : entries) {
        ZarevePipelineRegistryEntry entry = ZarevePipelineRegistryEntry::fromJson(value);
        if (keys.contains(entry.key()) || specialties.contains(entry.specialtyId)) {
            throw registryError("duplicate_entry");
        }
        keys.insert(entry.key());
        specialties.insert(entry.specialtyId);
        registry._entries.append(std::move(entry));
    }
    return registry;
}

QCoro::Task<ZarevePipelineRegistry> ZarevePipelineRegistry::load() {
    const char* path = assetExists(kRegistryAsset) ? kRegistryAsset : kLegacyRegistryAsset;
    if (!assetExists(path)) {
        throw framework::IoError(QStringLiteral("missing asset ") + QLatin1String(path));
    }
    co_return fromJsonString(assetBytes(path));
}

const ZarevePipelineRegistryEntry& ZarevePipelineRegistry::requireForSpecialty(
    const QString& specialtyId) const {
    const ZarevePipelineRegistryEntry* found = nullptr;
    int matches = 0;
    for (const auto& entry : _entries) {
        if (entry.specialtyId != specialtyId) continue;
        found = &entry;
        ++matches;
    }
    if (matches != 1) {
        throw framework::StateError(QStringLiteral("zareve_pipeline_specialty_not_allowed"));
    }
    return *found;
}

QString ZarevePipelineRegistry::normalizeAvailabilityNotice(const QString& specialtyId) const {
    try {
        return requireForSpecialty(specialtyId).remoteDisabledReason +
               QStringLiteral(" 当前平台需要已部署的远端 Python worker。");
    } catch (const framework::StateError&) {
        return QStringLiteral(
            "此自定义专类尚未登记 SpecialtyProfile 与 Pipeline；当前仅支持来源整理和本地草稿。");
    }
}

}  // namespace agent_benches
