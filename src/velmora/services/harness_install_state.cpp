#include "velmora/services/harness_install_state.h"

#include <QStringList>

#include "framework/data/sharedpref/preferences.h"

namespace velmora {

namespace {

using framework::Json;

const char* const kSourceNames[] = {"bundledManifest", "bundledAsset", "network"};

QString normalized(const std::optional<QString>& text) {
    return text ? text->trimmed() : QString();
}

Json textOrNull(const std::optional<QString>& text) { return text ? Json(*text) : Json(nullptr); }

std::optional<QString> textField(const Json& json, const char* key) {
    const auto it = json.find(key);
    if (it == json.end() || !it->is_string()) return std::nullopt;
    const QString text = framework::json::utf8Text(it->get<std::string>());
    if (text.isEmpty()) return std::nullopt;
    return text;
}

std::optional<qint64> integerField(const Json& json, const char* key) {
    const auto it = json.find(key);
    if (it == json.end()) return std::nullopt;
    if (it->is_number_integer()) return it->get<qint64>();
    if (!it->is_string()) return std::nullopt;
    bool ok = false;
    const qint64 value = QString::fromStdString(it->get<std::string>()).toLongLong(&ok);
    return ok ? std::optional<qint64>(value) : std::nullopt;
}

HarnessInstalledPackages packagesFrom(const Json& json, const char* key) {
    HarnessInstalledPackages out;
    const auto it = json.find(key);
    if (it == json.end() || !it->is_object()) return out;
    for (const auto& [id, value] : it->items()) {
        if (value.is_object()) {
            out.insert(framework::json::utf8Text(id),
                       HarnessInstalledPackageRecord::fromJson(value));
        }
    }
    return out;
}

Json packagesJson(const HarnessInstalledPackages& packages) {
    Json out = Json::object();
    for (auto it = packages.begin(); it != packages.end(); ++it) {
        out[it.key().toStdString()] = it.value().toJson();
    }
    return out;
}

}  // namespace

QString harnessPackageSourceName(HarnessPackageSource source) {
    return QString::fromLatin1(kSourceNames[int(source)]);
}

bool HarnessInstalledPackageRecord::matches(const std::optional<QString>& otherVersion,
                                            const std::optional<QString>& otherSha256,
                                            const std::optional<QString>& otherPackageUrl) const {
    return normalized(version) == normalized(otherVersion) &&
           normalized(sha256).toLower() == normalized(otherSha256).toLower() &&
           normalized(packageUrl) == normalized(otherPackageUrl);
}

HarnessInstalledPackageRecord HarnessInstalledPackageRecord::copyWith(
    const QString& newVersion, std::optional<QString> newSha256,
    std::optional<QString> newPackageUrl) const {
    HarnessInstalledPackageRecord copy = *this;
    copy.version = newVersion;
    if (newSha256) copy.sha256 = std::move(newSha256);
    if (newPackageUrl) copy.packageUrl = std::move(newPackageUrl);
    return copy;
}

Json HarnessInstalledPackageRecord::toJson() const {
    Json out = Json::object();
    out["version"] = textOrNull(version);
    out["sha256"] = textOrNull(sha256);
    out["packageUrl"] = textOrNull(packageUrl);
    out["installPath"] = textOrNull(installPath);
    if (source) out["source"] = harnessPackageSourceName(*source);
    if (manifestVersion) out["manifestVersion"] = *manifestVersion;
    if (appVersionCode) out["appVersionCode"] = *appVersionCode;
    if (installedAt) out["installedAt"] = *installedAt;
    return out;
}

HarnessInstalledPackageRecord HarnessInstalledPackageRecord::fromJson(const Json& json) {
    HarnessInstalledPackageRecord record;
    record.version = textField(json, "version");
    record.sha256 = textField(json, "sha256");
    record.packageUrl = textField(json, "packageUrl");
    record.installPath = textField(json, "installPath");
    if (const auto name = textField(json, "source")) {
        for (int i = 0; i < 3; ++i) {
            if (*name == QLatin1String(kSourceNames[i])) record.source = HarnessPackageSource(i);
        }
    }
    record.manifestVersion = textField(json, "manifestVersion");
    record.appVersionCode = integerField(json, "appVersionCode");
    record.installedAt = textField(json, "installedAt");
    return record;
}

bool HarnessInstallState::isEmpty() const {
    return plugins.isEmpty() && skills.isEmpty() && scenarios.isEmpty() && kbs.isEmpty();
}

Json HarnessInstallState::toJson() const {
    Json out = Json::object();
    out["plugins"] = packagesJson(plugins);
    out["skills"] = packagesJson(skills);
    out["scenarios"] = packagesJson(scenarios);
    out["kbs"] = packagesJson(kbs);
    return out;
}

HarnessInstallState HarnessInstallState::fromJson(const Json& json) {
    HarnessInstallState state;
    if (!json.is_object()) return state;
    state.plugins = packagesFrom(json, "plugins");
    state.skills = packagesFrom(json, "skills");
    state.scenarios = packagesFrom(json, "scenarios");
    state.kbs = packagesFrom(json, "kbs");
    return state;
}

QString harnessInstallStateKey(const HarnessInstallContext& context) {
    return QStringList{framework::Preferences::harness_install_state(),
                       QString::number(context.product),
                       QStringLiteral("velmora"),
                       QStringLiteral("desktop"),
                       context.executionProfile,
                       QString::number(context.languageType),
                       QStringLiteral("windows"),
                       context.tenant}
        .join(u'|');
}

QString harnessKbInstallStateKey(const HarnessInstallContext& context) {
    return QStringList{framework::Preferences::harness_install_state(),
                       QStringLiteral("kb"),
                       QString::number(context.product),
                       QStringLiteral("velmora"),
                       QStringLiteral("desktop"),
                       context.executionProfile,
                       QStringLiteral("windows"),
                       context.tenant}
        .join(u'|');
}

std::optional<QString> harnessMismatchReason(const QList<QString>& allowedPlatforms,
                                             const QList<QString>& requiredCapabilities) {
    if (!allowedPlatforms.isEmpty() && !allowedPlatforms.contains(QStringLiteral("desktop"))) {
        return QStringLiteral("platform_mismatch");
    }
    static const QList<QString> client = {QStringLiteral("local_fs"), QStringLiteral("shell"),
                                          QStringLiteral("python")};
    for (const QString& capability : requiredCapabilities) {
        if (!client.contains(capability)) return QStringLiteral("capability_mismatch");
    }
    return std::nullopt;
}

}  // namespace velmora
