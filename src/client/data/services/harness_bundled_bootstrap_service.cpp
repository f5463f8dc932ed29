#include "client/data/services/harness_bundled_bootstrap_service.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryFile>
#include <QUrl>

#include "client/data/services/shell_logging.h"
#include "framework/config/config.h"
#include "framework/core/errors.h"
#include "framework/core/json/value_text.h"
#include "framework/data/sharedpref/preference_store.h"
#include "framework/stores/auth_store.h"
#include "framework/stores/language_type.h"
#include "models/harness/harness_bundled_manifest_exception.h"

namespace client {

namespace {

using framework::Json;
using framework::json::memberOrNull;
using models::HarnessBundledManifestException;
using Kind = HarnessBundledBootstrapStatusKind;

[[noreturn]] void refuse(const char* code, const QString& message) {
    throw HarnessBundledManifestException(QString::fromLatin1(code), message);
}

// `_map`: an object copied, anything else refused naming the label.
Json bundledMap(const Json& value, const QString& label) {
    if (!value.is_object())
        refuse("invalid_catalog", label + QStringLiteral(" must be an object."));
    return value;
}

// `_object`: JSON text that must decode to an object; a syntax error is no catalog refusal.
Json bundledObject(const QByteArray& text, const QString& label) {
    const std::optional<Json> decoded = framework::json::tryParse(text);
    if (!decoded) {
        throw framework::IoError(QStringLiteral("JSON syntax error in ") + label);
    }
    return bundledMap(*decoded, label);
}

// `_string`: the value's text, trimmed; absent or empty is refused naming the field.
QString bundledString(const Json& value, const char* field) {
    const QString text = value.is_null() ? QString() : framework::json::valueText(value).trimmed();
    if (text.isEmpty()) {
        refuse("invalid_catalog", QLatin1String(field) + QStringLiteral(" must be non-empty."));
    }
    return text;
}

// `_entries`: the object members of a list, each marked enabled when its status is absent or 1.
Json bundledEntries(const Json& list) {
    Json out = Json::array();
    if (!list.is_array()) return out;
    for (const Json& entry : list) {
        if (!entry.is_object()) continue;
        Json copy = entry;
        const Json& status = memberOrNull(entry, "status");
        copy["enabled"] = status.is_null() || status == 1;
        out.push_back(std::move(copy));
    }
    return out;
}

QString kindFolder(models::HarnessPackageKind kind) {
    switch (kind) {
        case models::HarnessPackageKind::plugin:
            return QStringLiteral("plugins");
        case models::HarnessPackageKind::skill:
            return QStringLiteral("skills");
        case models::HarnessPackageKind::scenario:
            return QStringLiteral("scenarios");
        case models::HarnessPackageKind::kb:
            return QStringLiteral("kbs");
    }
    return {};
}

// A folder in the user's cache that only the user can enter.
QString privateArchiveFolder() {
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::CacheLocation) +
                           QStringLiteral("/harness_assets");
    if (!QDir().mkpath(folder) ||
        !QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner)) {
        throw framework::IoError(QStringLiteral("Cannot prepare the archive folder ") + folder);
    }
    return folder;
}

// `_writeArchiveAsset`: the archive named by the URL's last path segment, copied from the asset
// root's folder of its kind into a new file of its own that the installer deletes.
QString writeArchiveAsset(const HarnessAssetReader& assets, models::HarnessPackageKind kind,
                          const QString& packageUrl, const QString& root) {
    const QString path = QUrl(packageUrl).path();
    const QString name = path.mid(path.lastIndexOf(u'/') + 1);
    if (name.isEmpty() || name.contains(u'\\') || name == u".." || !name.endsWith(u".zip")) {
        refuse("invalid_artifact_name",
               QStringLiteral("Artifact URL does not resolve to a safe ZIP filename."));
    }
    const QByteArray bytes = assets.read(root + kindFolder(kind) + u'/' + name);
    QTemporaryFile file(privateArchiveFolder() + QStringLiteral("/harness_asset_XXXXXX_") + name);
    file.setAutoRemove(false);
    if (!file.open() || file.write(bytes) != bytes.size() || !file.flush()) {
        const QString target = file.fileName();
        file.close();
        if (!target.isEmpty()) QFile::remove(target);
        throw framework::IoError(QStringLiteral("Cannot write the archive of ") + name);
    }
    file.close();
    return file.fileName();
}

QCoro::Task<> persistBundledStatus(std::shared_ptr<framework::PreferenceStore> preferences,
                                   QString key, QString value) {
    QString failure;
    try {
        if (!co_await preferences->setString(key, value)) failure = QStringLiteral("not stored");
    } catch (const std::exception& e) {
        failure = QString::fromUtf8(e.what());
    }
    if (!failure.isEmpty()) {
        qCWarning(lcShell).noquote()
            << "Failed to persist bundled Harness bootstrap status: " + failure;
    }
}

}  // namespace

HarnessBundledBootstrapService::HarnessBundledBootstrapService(
    std::shared_ptr<framework::AuthStore> authStore,
    std::shared_ptr<models::HarnessBundledArchiveInstaller> installer,
    std::shared_ptr<framework::PreferenceStore> preferences, HarnessAssetReader assets,
    QObject* parent)
    : QObject(parent),
      _authStore(std::move(authStore)),
      _installer(std::move(installer)),
      _preferences(std::move(preferences)),
      _assets(std::move(assets)) {}

QString HarnessBundledBootstrapService::network() {
    return framework::Config::isInternal ? QStringLiteral("internal") : QStringLiteral("external");
}

QString HarnessBundledBootstrapService::assetRoot(const QString& network, const QString& tenantCode,
                                                  const QString& languageCode) {
    return QStringLiteral("assets/harness/") + network + u'/' + tenantCode + u'/' + languageCode +
           u'/';
}

QString HarnessBundledBootstrapService::tenantCode() const {
    const QString current = _authStore ? _authStore->merchant() : QString();
    return current.isEmpty() ? framework::Config::defaultMerchant : current;
}

QCoro::Task<std::optional<models::HarnessSyncSummary>>
HarnessBundledBootstrapService::installForLanguage(qint64 languageType) {
    setStatus({Kind::running, languageType, std::nullopt, std::nullopt, std::nullopt});
    try {
        BundledCatalogSelection selection = loadCatalogSelection(languageType, tenantCode());
        const models::HarnessSyncSummary summary = co_await _installer->installBundledArchives(
            selection.archiveProvider, languageType, selection.manifest);
        qCInfo(lcShell).noquote() << QStringLiteral(
                                         "Bundled Harness bootstrap: languageType=%1 result=%2 "
                                         "installed=%3 skipped=%4 failed=%5")
                                         .arg(languageType)
                                         .arg(summary.result)
                                         .arg(summary.installed)
                                         .arg(summary.skipped)
                                         .arg(summary.failed);
        if (summary.failed > 0) {
            setStatus({Kind::failed, languageType, QStringLiteral("bundled_package_install_failed"),
                       QString::number(summary.failed) +
                           QStringLiteral(" bundled package(s) failed to install."),
                       summary});
        } else {
            setStatus({Kind::succeeded, languageType, std::nullopt, std::nullopt, summary});
        }
        co_return summary;
    } catch (const HarnessBundledManifestException& e) {
        if (e.code() == u"language_not_bundled") {
            qCInfo(lcShell).noquote()
                << QStringLiteral("No bundled Harness suite for languageType=%1; skipping.")
                       .arg(languageType);
            setStatus({Kind::notBundled, languageType, e.code(), e.message(), std::nullopt});
        } else {
            setStatus({Kind::failed, languageType, e.code(), e.message(), std::nullopt});
            throw;
        }
    } catch (const std::exception& e) {
        setStatus({Kind::failed, languageType, QStringLiteral("bundled_bootstrap_failed"),
                   QString::fromUtf8(e.what()), std::nullopt});
        throw;
    }
    co_return std::nullopt;
}

HarnessBundledBootstrapService::BundledCatalogSelection
HarnessBundledBootstrapService::loadCatalogSelection(qint64 languageType, const QString& tenant) {
    const QString catalogPath = kCatalogAsset.toString();
    const Json catalog = bundledObject(_assets.read(catalogPath), catalogPath);
    if (memberOrNull(catalog, "schemaVersion") != 2 ||
        memberOrNull(catalog, "clientAppCode") != kClientAppCode.toString().toStdString() ||
        memberOrNull(catalog, "appVersionCode") != framework::Config::versionCode) {
        refuse("catalog_contract_mismatch",
               QStringLiteral("The bundled Harness catalog does not match this client."));
    }
    const QString net = network();
    const QString languageCode = framework::LanguageType::toCode(int(languageType)).toLower();
    const Json resources =
        bundledMap(memberOrNull(catalog, "resources"), QStringLiteral("resources"));
    const Json networkEntries =
        bundledMap(memberOrNull(resources, net.toStdString().c_str()), QStringLiteral("network"));
    const Json& tenantEntries = memberOrNull(networkEntries, tenant.toStdString().c_str());
    const Json& found = tenantEntries.is_object()
                            ? memberOrNull(tenantEntries, languageCode.toStdString().c_str())
                            : tenantEntries;
    if (!found.is_object()) {
        refuse("language_not_bundled", QStringLiteral("No bundled Harness suite is declared for ") +
                                           net + u'/' + tenant + u'/' + languageCode + u'.');
    }
    const Json entry = bundledMap(found, QStringLiteral("catalog entry"));
    if (memberOrNull(entry, "targetLanguageCode") != languageCode.toStdString() ||
        memberOrNull(entry, "targetLanguageType") != languageType) {
        refuse("language_mapping_mismatch",
               QStringLiteral("Catalog language does not match the active language."));
    }
    const QString root = assetRoot(net, tenant, languageCode);
    const QString manifestAsset =
        bundledString(memberOrNull(entry, "manifestAsset"), "manifestAsset");
    const QString artifactRoot = bundledString(memberOrNull(entry, "artifactRoot"), "artifactRoot");
    if (manifestAsset != root + QStringLiteral("manifest.json") || artifactRoot != root) {
        refuse("asset_path_not_allowed",
               QStringLiteral("Catalog asset path is outside its allow-list."));
    }
    const QByteArray manifestBytes = _assets.read(manifestAsset);
    const QString digest = QString::fromLatin1(
        QCryptographicHash::hash(manifestBytes, QCryptographicHash::Sha256).toHex());
    if (digest !=
        bundledString(memberOrNull(entry, "manifestSha256"), "manifestSha256").toLower()) {
        refuse("manifest_digest_mismatch",
               QStringLiteral("Bundled Suite Manifest digest does not match catalog."));
    }
    const Json suiteManifest = bundledObject(manifestBytes, manifestAsset);
    const Json suite = bundledMap(memberOrNull(suiteManifest, "suite"), QStringLiteral("suite"));
    const QString sourceMerchant =
        bundledString(memberOrNull(entry, "sourceMerchant"), "sourceMerchant");
    if (memberOrNull(suite, "merchant") != sourceMerchant.toStdString() ||
        memberOrNull(suite, "id") != memberOrNull(entry, "suiteId") ||
        memberOrNull(suite, "suiteVersion") != memberOrNull(entry, "suiteVersion")) {
        refuse("suite_mismatch",
               QStringLiteral("Bundled Suite Manifest identity does not match catalog."));
    }
    const Json& sourceLanguage = memberOrNull(entry, "sourceLanguageType");
    if (!sourceLanguage.is_number_integer()) {
        refuse("invalid_catalog", QStringLiteral("sourceLanguageType must be an integer."));
    }
    for (const char* list : {"plugins", "skills"}) {
        for (const Json& item : bundledEntries(memberOrNull(suiteManifest, list))) {
            if (memberOrNull(item, "languageType") != sourceLanguage) {
                refuse("source_language_mismatch",
                       QStringLiteral(
                           "Bundled Suite package language does not match catalog source."));
            }
        }
    }
    const Json runtime{{"notModified", false},
                       {"manifestVersion",
                        QStringLiteral("asset:") +
                            framework::json::valueText(memberOrNull(catalog, "catalogVersion"))},
                       {"product", framework::Config::productLine},
                       {"layer", "velmora"},
                       {"clientPlatform", "desktop"},
                       {"executionProfile", "full"},
                       {"languageType", languageType},
                       {"plugins", bundledEntries(memberOrNull(suiteManifest, "plugins"))},
                       {"skills", bundledEntries(memberOrNull(suiteManifest, "skills"))},
                       {"scenarios", bundledEntries(memberOrNull(suiteManifest, "scenarios"))},
                       {"kbs", bundledEntries(memberOrNull(suiteManifest, "kbs"))},
                       {"agentPolicies", Json::array()},
                       {"skippedItems", Json::array()}};
    const HarnessAssetReader assets = _assets;
    return {models::HarnessManifest::fromJson(runtime),
            [assets, root](models::HarnessPackageKind kind, QString,
                           QString packageUrl) -> QCoro::Task<QString> {
                co_return writeArchiveAsset(assets, kind, packageUrl, root);
            }};
}

void HarnessBundledBootstrapService::setStatus(HarnessBundledBootstrapStatus status) {
    _status = std::move(status);
    if (_disposed) return;
    Q_EMIT statusChanged();
    persistStatus(_status);
}

void HarnessBundledBootstrapService::persistStatus(const HarnessBundledBootstrapStatus& status) {
    if (!_preferences) return;
    const auto orNull = [](const std::optional<QString>& v) {
        return v ? Json(*v) : Json(nullptr);
    };
    const Json value{
        {"status", harnessBootstrapStatusKindName(status.kind)},
        {"code", orNull(status.code)},
        {"message", orNull(status.message)},
        {"operationId", status.summary ? Json(status.summary->operationId) : Json(nullptr)},
        {"updatedAt", QDateTime::currentDateTimeUtc().toString(Qt::ISODateWithMs)}};
    const QString key = QStringLiteral("harness.bundled_bootstrap.") + network() + u'.' +
                        tenantCode() + u'.' + QString::number(status.languageType.value_or(0));
    persistBundledStatus(_preferences, key, framework::json::dump(value));
}

void HarnessBundledBootstrapService::dispose() {
    _disposed = true;
    disconnect(this, nullptr, nullptr, nullptr);
}

}  // namespace client
