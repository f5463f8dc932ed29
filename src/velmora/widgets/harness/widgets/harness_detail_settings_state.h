#pragma once

#include <QCoroTask>
#include <QList>
#include <QObject>
#include <QSet>
#include <QString>
#include <QVariantMap>
#include <functional>
#include <memory>
#include <optional>

#include "models/harness/harness_package_records.h"
#include "models/harness/harness_paged_response.h"
#include "models/harness/harness_policy_records.h"
#include "models/harness/harness_release_records.h"
#include "velmora/widgets/harness/widgets/harness_policy_draft_models.h"
#include "velmora/widgets/harness/widgets/harness_registry_match.h"
#include "velmora/widgets/harness/widgets/harness_routing_conflicts.h"

namespace models {
class HarnessApi;
}

namespace velmora {

// The context the detail page opens with; the route's extras with their defaults.
struct HarnessDetailContext {
    int product = 1;
    QString layer = QStringLiteral("velmora");
    QString clientPlatform = QStringLiteral("desktop");
    QString executionProfile = QStringLiteral("full");
    std::optional<int> languageType;  // absent: the language store's

    // Reads "product", "layer", "clientPlatform", "executionProfile" and "languageType";
    // a missing or unreadable value keeps its default.
    static HarnessDetailContext fromExtra(const QVariantMap& extra);
};

// A question the page asks before an action goes on: true to go on.
struct HarnessDetailQuestion {
    QString title;
    QString text;
    QString confirmText;
    bool filledConfirm = false;  // the confirming button is a filled one
    bool startOnCancel = false;  // the confirming button drops the user's work: Enter keeps it
};
using HarnessDetailAsk = std::function<QCoro::Task<bool>(HarnessDetailQuestion)>;

// The texts of the page's forms that saves and replays set and clear; the fields mirror them.
struct HarnessDetailFormTexts {
    QString namespaceKey;
    QString namespaceDescription;
    QString routeKey;
    QString conditionExpr;
    QString targetPolicyKey;
    QString simAppVersion;
    QString simChannel;
    QString simDeviceTags;
};

// The one store of the harness detail page: the context of one harness registry context, its
// eleven loaded registry pages, the policy draft and the section shown. Every read and change
// goes to the registry; every change that reached it ends with a reload. Only the newest reload
// stores its results and clears the loading mark. Toasts are shown only while `setShown(true)`.
// Replies that arrive after the state is gone change nothing. UI thread.
class HarnessDetailSettingsPageState : public QObject {
    Q_OBJECT
public:
    HarnessDetailSettingsPageState(std::shared_ptr<models::HarnessApi> api,
                                   const HarnessDetailContext& context, int storeLanguageType,
                                   HarnessDetailAsk ask, QObject* parent = nullptr);

    const std::shared_ptr<models::HarnessApi>& api() const { return _harnessApi; }

    // Context.
    int product() const { return _product; }
    const QString& layer() const { return _layer; }
    const QString& clientPlatform() const { return _clientPlatform; }
    const QString& executionProfile() const { return _executionProfile; }
    int languageType() const { return _languageType; }
    const QString& channel() const { return _channel; }
    // Each stores the value and starts a reload, also when unchanged; no draft guard.
    void setProduct(int product);
    void setLayer(const QString& layer);
    void setClientPlatform(const QString& platform);
    void setExecutionProfile(const QString& profile);
    void setLanguageType(int languageType);
    // The dimension dialog's five values at once, then a reload.
    void setDimensions(int product, const QString& layer, const QString& platform,
                       const QString& profile, const QString& channel);

    // Page flags.
    bool loading() const { return _loading; }
    const std::optional<QString>& loadError() const { return _loadError; }
    const QString& configDetailSection() const { return _configDetailSection; }
    bool jsonPreviewExpanded() const { return _jsonPreviewExpanded; }
    void setJsonPreviewExpanded(bool expanded) { _jsonPreviewExpanded = expanded; }
    void setShown(bool shown) { _shown = shown; }

    // Loaded data.
    using PolicyPage = models::HarnessPagedResponse<models::HarnessPolicy>;
    const std::optional<PolicyPage>& pluginPolicyResponse() const { return _pluginPolicyResponse; }
    const std::optional<PolicyPage>& skillPolicyResponse() const { return _skillPolicyResponse; }
    const std::optional<PolicyPage>& agentPolicyResponse() const { return _agentPolicyResponse; }
    const std::optional<PolicyPage>& scenarioPolicyResponse() const {
        return _scenarioPolicyResponse;
    }
    // The page of the selected type; none before the first load.
    const std::optional<PolicyPage>& policyResponse() const;
    const std::optional<models::HarnessPagedResponse<models::HarnessNamespace>>& namespaceResponse()
        const {
        return _namespaceResponse;
    }
    const std::optional<models::HarnessPagedResponse<models::HarnessRoutingRule>>&
    routingRuleResponse() const {
        return _routingRuleResponse;
    }
    const std::optional<models::HarnessPagedResponse<models::HarnessManifestRelease>>&
    releaseResponse() const {
        return _releaseResponse;
    }
    const HarnessRegistryIndex& registryIndex() const { return _registryIndex; }
    HarnessRegistryLookups* registryLookups() const { return _registryLookups; }
    // The number of loaded policies of a type ("plugin", "skill", "scenario", else agents).
    int policyCount(const QString& type) const;

    // The draft.
    const QString& policyType() const { return _policyType; }
    const std::optional<models::HarnessPolicy>& selectedPolicy() const { return _selectedPolicy; }
    bool policyDraftDirty() const { return _policyDraftDirty; }
    HarnessPolicyDraft& draft() { return _draft; }
    const HarnessPolicyDraft& draft() const { return _draft; }
    const QString& policyFilter() const { return _policyFilter; }
    // The policies of the selected type that pass the filter, in server order.
    QList<models::HarnessPolicy> filteredPolicies() const;
    const QString& policyKeyText() const { return _policyKeyText; }
    const QString& policyFilterText() const { return _policyFilterText; }
    // The fields' edits: the key marks the draft changed, the filter is stored trimmed.
    void editPolicyKey(const QString& text);
    void editPolicyFilter(const QString& text);

    // Reloads the eleven registry queries; completes when over, never fails.
    QCoro::Task<> refreshData();
    // A toast while shown.
    void showMessage(const QString& text);
    QCoro::Task<> changeConfigDetailSection(QString section);

    // The draft guard: true at once without unsaved changes, else the question's answer.
    QCoro::Task<bool> confirmDiscardPolicyDraftIfNeeded();
    // Sets the unsaved mark (once) after a user edit of the draft; draftDirtyChanged.
    void markPolicyDraftDirty();
    // Clears the mark; draftDirtyChanged when it was set.
    void markPolicyDraftClean();
    // An item of the draft was edited in place: the mark is set and the preview follows.
    void notePolicyItemEdited();
    // "新增" of the selected type's editor: a new open item, the draft marked changed.
    void addPolicyItem();
    // Removes the item at `index` of the selected type and its open mark.
    void removePolicyItem(int index);
    // Opens or closes the card at `index` of the selected type.
    void togglePolicyItemExpanded(int index);
    bool policyItemExpanded(int index) const;

    QCoro::Task<> switchPolicyType(QString type);
    QCoro::Task<> selectPolicyForEdit(models::HarnessPolicy policy);
    QCoro::Task<> createNewPolicyDraft();
    QCoro::Task<> duplicatePolicyFromList(models::HarnessPolicy policy);
    QCoro::Task<> duplicateSelectedPolicyAsNew();
    QCoro::Task<> savePolicy();
    QCoro::Task<> deletePolicy(models::HarnessPolicy policy);

    // Form texts; the fields write them on every edit and follow formTextsChanged.
    HarnessDetailFormTexts& formTexts() { return _formTexts; }
    const HarnessDetailFormTexts& formTexts() const { return _formTexts; }

    // A new rule of the rule form at priority 100, status 1; a blank key is refused. Unless the
    // request failed, the simulation result and the replayed conflict are cleared after it.
    QCoro::Task<> saveRoutingRule();

    // The hit simulation over the loaded rules: the page's context, its own language and the
    // three simulation fields, with `overrides` written over them.
    const std::optional<harness_routing::HarnessRouteSimulationResult>& routeSimulationResult()
        const {
        return _routeSimulationResult;
    }
    const std::optional<QString>& activeConflictSignature() const {
        return _activeConflictSignature;
    }
    harness_routing::HarnessRouteSimulationResult runRouteSimulation(
        const std::optional<harness_routing::HarnessRoutingConflictIssue>& activeConflict = {},
        const harness_routing::RouteContext& overrides = {});
    // The conflicts of the loaded rules; the first `replayLimit` (all when negative) carry replay
    // contexts from the current fields.
    QList<harness_routing::HarnessRoutingConflictIssue> routingConflicts(int replayLimit = -1);
    // Fills the simulation fields from the issue's replay context, simulates it and toasts
    // whether each of the two rules hit.
    void replayRoutingConflict(const harness_routing::HarnessRoutingConflictIssue& issue);
    // A new namespace of the namespace form; a blank key is refused.
    QCoro::Task<> saveNamespace();

    // Releases. Compiling the saved policies into a new release and publishing a listed one
    // each ask first; an answer of no sends nothing. Either toasts its success only when the
    // release the server answers with reads as published, and otherwise the status it has.
    QCoro::Task<> createNewReleaseDraft();
    QCoro::Task<> publishRelease(models::HarnessManifestRelease release);
    QCoro::Task<> rollbackRelease(models::HarnessManifestRelease release);

Q_SIGNALS:
    void contextChanged();
    void loadingChanged();
    void dataLoaded();
    // The draft was replaced (items, key or selection).
    void draftChanged();
    // The unsaved mark changed.
    void draftDirtyChanged();
    // An item was edited in place; the cards keep their fields.
    void draftEdited();
    void sectionChanged();
    void filterChanged();
    void formTextsChanged();
    void simulationChanged();

public:
    // The eleven answers of one load.
    struct Loaded;

private:
    QCoro::Task<> loadConfigData(int generation);
    void storeLoaded(const Loaded& loaded);
    void autoSelectFirstPolicy();
    void loadDraftFrom(const models::HarnessPolicy& policy);
    void duplicatePolicyFrom(const models::HarnessPolicy& policy);
    void resetDraft();
    void startRefresh();
    harness_routing::HarnessSimulationInputs simulationInputs() const;
    QSet<int>& expandedSet();
    const QSet<int>& expandedSet() const;

    std::shared_ptr<models::HarnessApi> _harnessApi;
    HarnessDetailAsk _ask;
    bool _shown = false;

    int _product;
    QString _layer;
    QString _clientPlatform;
    QString _executionProfile;
    int _languageType;
    QString _channel = QStringLiteral("stable");

    bool _loading = false;
    int _generation = 0;
    std::optional<QString> _loadError;
    QString _configDetailSection = QStringLiteral("strategy");
    bool _jsonPreviewExpanded = false;

    std::optional<models::HarnessPagedResponse<models::HarnessNamespace>> _namespaceResponse;
    std::optional<PolicyPage> _pluginPolicyResponse;
    std::optional<PolicyPage> _skillPolicyResponse;
    std::optional<PolicyPage> _agentPolicyResponse;
    std::optional<PolicyPage> _scenarioPolicyResponse;
    std::optional<models::HarnessPagedResponse<models::HarnessRoutingRule>> _routingRuleResponse;
    std::optional<models::HarnessPagedResponse<models::HarnessManifestRelease>> _releaseResponse;
    QList<models::HarnessPluginPackage> _pluginPackages;
    QList<models::HarnessSkillPackage> _skillPackages;
    QList<models::HarnessAgentResource> _agentResources;
    QList<models::HarnessScenarioPackage> _scenarioPackages;
    HarnessRegistryIndex _registryIndex;
    HarnessRegistryLookups* _registryLookups;

    QString _policyType = QStringLiteral("plugin");
    std::optional<models::HarnessPolicy> _selectedPolicy;
    bool _policyDraftDirty = false;
    QString _policyFilter;
    HarnessPolicyDraft _draft;

    QString _policyKeyText;
    QString _policyFilterText;
    HarnessDetailFormTexts _formTexts;
    std::optional<harness_routing::HarnessRouteSimulationResult> _routeSimulationResult;
    std::optional<QString> _activeConflictSignature;
    // The loaded rules' conditions and constraint sets, each read once per load.
    harness_routing::RouteExpressionCache _expressionCache;
};

}  // namespace velmora
