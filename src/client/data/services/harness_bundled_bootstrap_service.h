#pragma once

#include <QCoroTask>
#include <QObject>
#include <memory>
#include <optional>

#include "client/data/services/harness_asset_reader.h"
#include "client/data/services/harness_bundled_bootstrap_status.h"
#include "framework/core/json/json.h"
#include "models/harness/harness_bundled_archive_installer.h"

namespace framework {
class AuthStore;
class PreferenceStore;
}  // namespace framework

namespace client {

// Installs the harness suite the application's assets hold for the current network, tenant and
// edition: checks it against "assets/harness/catalog.json" (client contract, allowed paths,
// SHA-256 of the manifest asset, suite identity, package languages), turns it into a runtime
// manifest and lets the installer take each package archive from the assets. Every status
// change is signalled and written to the plain preferences (without waiting). UI thread only.
class HarnessBundledBootstrapService : public QObject {
    Q_OBJECT
public:
    static constexpr QStringView kCatalogAsset = u"assets/harness/catalog.json";
    static constexpr QStringView kClientAppCode = u"morvanet_research_desktop";

    HarnessBundledBootstrapService(
        std::shared_ptr<framework::AuthStore> authStore,
        std::shared_ptr<models::HarnessBundledArchiveInstaller> installer,
        std::shared_ptr<framework::PreferenceStore> preferences, HarnessAssetReader assets = {},
        QObject* parent = nullptr);

    // The installation's summary; none when the catalog declares no suite for the language
    // ("language_not_bundled"). Any other problem is recorded in the status and thrown: a
    // models::HarnessBundledManifestException with its code, or the error itself.
    QCoro::Task<std::optional<models::HarnessSyncSummary>> installForLanguage(qint64 languageType);

    const HarnessBundledBootstrapStatus& status() const { return _status; }

    // Removes every listener; the service changes no more status after it.
    void dispose();

Q_SIGNALS:
    void statusChanged();

private:
    struct BundledCatalogSelection {
        models::HarnessManifest manifest;
        models::HarnessArchiveProvider archiveProvider;
    };

    BundledCatalogSelection loadCatalogSelection(qint64 languageType, const QString& tenantCode);
    QString tenantCode() const;
    void setStatus(HarnessBundledBootstrapStatus status);
    void persistStatus(const HarnessBundledBootstrapStatus& status);

    static QString assetRoot(const QString& network, const QString& tenantCode,
                             const QString& languageCode);
    static QString network();

    std::shared_ptr<framework::AuthStore> _authStore;
    std::shared_ptr<models::HarnessBundledArchiveInstaller> _installer;
    std::shared_ptr<framework::PreferenceStore> _preferences;
    HarnessAssetReader _assets;
    HarnessBundledBootstrapStatus _status;
    bool _disposed = false;
};

}  // namespace client
