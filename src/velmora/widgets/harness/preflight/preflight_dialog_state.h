#pragma once

#include <QCoroTask>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QString>
#include <functional>
#include <memory>
#include <optional>

#include "models/harness/harness_release_records.h"
#include "velmora/widgets/harness/harness_admin_dialogs.h"
#include "velmora/widgets/harness/preflight/preflight_models.h"

namespace models {
class HarnessApi;
}

namespace velmora {

enum class PreflightPhase { config, loading, result };

// Which rows the result lists: all, or those of one action.
enum class PreflightFilter { all, willInstall, skipped, disabled, newInstall, upgrade, noChange };

// "🖥 桌面端", "📱 移动端"; another platform by its name.
QString preflightPlatformLabel(const QString& platform);
// The platform, the item's type, id and version, joined by "|".
QString preflightRowKey(const QString& platform, const PreflightPackageItem& item);
// The items that pass `filter`, in order.
QList<PreflightPackageItem> applyPreflightFilter(const QList<PreflightPackageItem>& items,
                                                 PreflightFilter filter);

// What the preflight dialog holds: the context copied from the console when it opened, the
// chosen platforms and mode, the baselines, the phase and the result with its filter and
// expanded rows. The quick run answers at once; a server run shows the loading phase, and only
// the latest one started may change the phase or the result. It never writes to the registry:
// a row's fix opens the console's own package editor. UI thread.
class PreflightDialogState : public QObject {
    Q_OBJECT
public:
    struct Inputs {
        int product = 1;
        QString layer;
        int languageType = 0;
        HarnessLoadedPackages packages;
        // The console's package tab state (a HarnessPackageRegistryTabState), or null.
        QPointer<QObject> registryState;
        std::shared_ptr<models::HarnessApi> api;
        std::function<HarnessLoadedPackages()> reloadPackages;
    };

    explicit PreflightDialogState(Inputs inputs, QObject* parent = nullptr);

    PreflightPhase phase() const { return _phase; }
    PreflightFilter filter() const { return _filter; }
    int product() const { return _product; }
    const QString& layer() const { return _layer; }
    int languageType() const { return _languageType; }
    const QList<QString>& selectedPlatforms() const { return _selectedPlatforms; }
    PreflightMode mode() const { return _mode; }
    const std::optional<QString>& errorText() const { return _errorText; }
    const std::optional<QList<models::HarnessManifestRelease>>& baselines() const {
        return _baselines;
    }
    const std::optional<models::HarnessManifestRelease>& selectedBaseline() const {
        return _selectedBaseline;
    }
    bool loadingBaselines() const { return _loadingBaselines; }
    const std::optional<PreflightResult>& result() const { return _result; }
    bool isExpanded(const QString& key) const { return _expandedKeys.contains(key); }
    const HarnessLoadedPackages& packages() const { return _packages; }
    // The selected platforms in ascending text order, as every run takes them.
    QList<QString> sortedPlatforms() const;

    // Each drops the result.
    void setProduct(int product);
    void setLayer(const QString& layer);
    void setLanguageType(int languageType);
    void togglePlatform(const QString& platform);
    // Clears the error; the delta mode loads the baselines the first time.
    void setMode(PreflightMode mode);
    void selectBaseline(const models::HarnessManifestRelease& baseline);
    // Whether "开始预检" is enabled.
    bool canStart() const;

    void runPreflight();
    void cancelLoading();
    void backToConfig();
    void setFilter(PreflightFilter filter);
    void toggleExpanded(const QString& key);
    // The console's package editor for the item's record (skipped when the console's package tab
    // has no state), then the lists again and a new run, whether or not the record was saved.
    void fix(const PreflightPackageItem& item);

Q_SIGNALS:
    void changed();

private:
    void dropResult();
    void showResult(PreflightResult result);
    void loadBaselines();
    QCoro::Task<PreflightResult> runOnServer(PreflightMode mode, QList<QString> platforms);
    void afterFix();

    PreflightPhase _phase = PreflightPhase::config;
    PreflightFilter _filter = PreflightFilter::all;
    int _product;
    QString _layer;
    int _languageType;
    QList<QString> _selectedPlatforms{QStringLiteral("desktop"), QStringLiteral("mobile")};
    PreflightMode _mode = PreflightMode::quick;
    std::optional<QString> _errorText;
    quint64 _requestSeq = 0;
    std::optional<QList<models::HarnessManifestRelease>> _baselines;
    std::optional<models::HarnessManifestRelease> _selectedBaseline;
    bool _loadingBaselines = false;
    std::optional<PreflightResult> _result;
    QSet<QString> _expandedKeys;
    HarnessLoadedPackages _packages;
    QPointer<QObject> _registryState;
    std::shared_ptr<models::HarnessApi> _api;
    std::function<HarnessLoadedPackages()> _reloadPackages;
};

}  // namespace velmora
