#pragma once

#include <QList>
#include <QVariantMap>
#include <QWidget>
#include <functional>
#include <memory>
#include <optional>

class QFrame;
class QLabel;
class QProgressBar;
class QStackedWidget;
class QTabWidget;
class QToolButton;

namespace models {
class HarnessApi;
}

namespace velmora {

class DimensionContextChip;
class HarnessAdminDialogs;
class HarnessAuditTab;
class HarnessManifestReleaseTableTab;
class HarnessGlobalOverviewTab;
class HarnessObservabilityTab;
class HarnessPackageRegistryTab;
class HarnessReleaseCenterTab;
class HarnessSettingsPanelState;
class LanguageChip;
enum class HarnessConsoleTab;

struct HarnessSettingsPanelServices {
    std::shared_ptr<models::HarnessApi> api;
    std::shared_ptr<HarnessAdminDialogs> adminDialogs;
    int initialProduct = 1;
    int initialLanguageType = 1;
    // Pushes a route with its extra map ("/harness/detail").
    std::function<void(const QString&, const QVariantMap&)> push;
    // The app bar's back action.
    std::function<void()> back;
};

// "全局管理", the administration console over the server-side harness: one dimension context
// shared by six tabs, the app bar's per-tab actions, a progress bar while loading and an error
// card. Every tab is reloaded from the server whenever it is shown; nothing is kept locally.
// UI thread.
class HarnessSettingsPanel : public QWidget {
    Q_OBJECT
public:
    explicit HarnessSettingsPanel(HarnessSettingsPanelServices services, QWidget* parent = nullptr);
    ~HarnessSettingsPanel() override;

    HarnessSettingsPanelState* state() const { return _state; }
    QTabWidget* tabs() const { return _tabs; }
    HarnessGlobalOverviewTab* overviewTab() const { return _overview; }
    HarnessReleaseCenterTab* releaseCenterTab() const { return _releaseCenter; }
    HarnessObservabilityTab* observabilityTab() const { return _observability; }
    HarnessAuditTab* auditTab() const { return _audit; }
    HarnessManifestReleaseTableTab* manifestReleaseTab() const { return _manifestReleases; }
    HarnessPackageRegistryTab* packageRegistryTab() const { return _packages; }

    // The package tab's chip texts.
    static QString packageStatusChipText(const std::optional<qint64>& status);
    static QString packageGroupChipText(const std::optional<QString>& groupId);

private:
    QWidget* buildActions(int tab);
    QWidget* refreshButton(QWidget* parent, const QString& text = {});
    DimensionContextChip* productChip(QWidget* parent);
    DimensionContextChip* layerChip(QWidget* parent);
    DimensionContextChip* textChip(QWidget* parent, const QVariantList& choices,
                                   std::function<QString()> value,
                                   std::function<void(const QString&)> store);
    void refreshShown();
    void redrawChips();
    void redrawLoading();
    void redrawOverview();
    void openPreflight();
    void openSuiteImport();
    void openNewReleaseDraft();
    void openDimensionSwitch();
    void openLanguagePicker();
    void openClone();
    void openOverviewRow(const QVariantMap& extra);

    HarnessSettingsPanelServices _services;
    HarnessSettingsPanelState* _state;
    QTabWidget* _tabs;
    QStackedWidget* _actions;
    QProgressBar* _progress;
    QFrame* _errorCard;
    QLabel* _errorLabel;
    QLabel* _pairsText = nullptr;
    HarnessGlobalOverviewTab* _overview;
    HarnessReleaseCenterTab* _releaseCenter;
    HarnessObservabilityTab* _observability;
    HarnessAuditTab* _audit;
    HarnessManifestReleaseTableTab* _manifestReleases;
    HarnessPackageRegistryTab* _packages;
    QToolButton* _statusChip = nullptr;
    QToolButton* _groupChip = nullptr;
    LanguageChip* _languageChip = nullptr;
    QList<std::pair<DimensionContextChip*, std::function<void()>>> _chips;
    QList<QWidget*> _loadingDisabled;
};

}  // namespace velmora
