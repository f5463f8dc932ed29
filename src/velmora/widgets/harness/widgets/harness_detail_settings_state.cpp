#include "velmora/widgets/harness/widgets/harness_detail_settings_state.h"

#include <QDateTime>
#include <exception>
#include <utility>

#include "framework/config/application.h"
#include "framework/platform/await_all.h"
#include "framework/platform/fire_and_forget.h"
#include "framework/platform/owner_bound.h"
#include "models/api/harness_api.h"
#include "velmora/widgets/harness/harness_dialog.h"
#include "velmora/widgets/harness/harness_release_dialogs.h"
#include "velmora/widgets/harness/harness_settings_utils.h"
#include "velmora/widgets/harness/widgets/harness_policy_content.h"
#include "velmora/widgets/harness/widgets/harness_policy_validation.h"
#include "velmora/widgets/harness/widgets/harness_release_compilation.h"

namespace velmora {

namespace {

using models::HarnessApi;
using models::HarnessManifestRelease;
using models::HarnessPolicy;

constexpr qint64 kDetailPolicyPageSize = 100;

// A call's answer or its failure, so that a bound continuation runs for both.
template <class T>
struct DetailOutcome {
    std::optional<T> value;
    std::exception_ptr error;
};

template <class T>
QCoro::Task<DetailOutcome<T>> settleDetailCall(QCoro::Task<T> call) {
    DetailOutcome<T> outcome;
    try {
        outcome.value.emplace(co_await std::move(call));
    } catch (...) {
        outcome.error = std::current_exception();
    }
    co_return outcome;
}

QString detailFailureText(const std::exception_ptr& error) {
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        return harnessFailureText(e);
    } catch (...) {
        return QStringLiteral("未知错误");
    }
}

// Every policy of one type: pages of 100 until the total is reached or a page comes back short.
QCoro::Task<HarnessApi::Page<HarnessPolicy>> allDetailPolicies(
    std::shared_ptr<HarnessApi> api, models::QueryHarnessPoliciesRequest request) {
    HarnessApi::Page<HarnessPolicy> all;
    for (qint64 pageNo = 1;; ++pageNo) {
        request.pageNo = pageNo;
        request.pageSize = kDetailPolicyPageSize;
        QCoro::Task<HarnessApi::Page<HarnessPolicy>> query = api->queryHarnessPolicies(request);
        HarnessApi::Page<HarnessPolicy> page = co_await std::move(query);
        all.items.append(page.items);
        if (page.total) all.total = page.total;
        const bool shortPage = page.items.size() < kDetailPolicyPageSize;
        if (shortPage || !page.total || all.items.size() >= *page.total) break;
    }
    if (!all.total) all.total = all.items.size();
    co_return all;
}

struct DetailQuery {
    int product = 1;
    QString layer;
    QString clientPlatform;
    QString executionProfile;
    int languageType = 0;
};

}  // namespace

struct HarnessDetailSettingsPageState::Loaded {
    HarnessApi::Page<models::HarnessNamespace> namespaces;
    PolicyPage plugin;
    PolicyPage skill;
    PolicyPage agent;
    PolicyPage scenario;
    HarnessApi::Page<models::HarnessRoutingRule> rules;
    HarnessApi::Page<HarnessManifestRelease> releases;
    QList<models::HarnessPluginPackage> plugins;
    QList<models::HarnessSkillPackage> skills;
    QList<models::HarnessAgentResource> agents;
    QList<models::HarnessScenarioPackage> scenarios;
};

namespace {

QCoro::Task<HarnessDetailSettingsPageState::Loaded> fetchDetailData(std::shared_ptr<HarnessApi> api,
                                                                    DetailQuery q);

}  // namespace

HarnessDetailContext HarnessDetailContext::fromExtra(const QVariantMap& extra) {
    HarnessDetailContext context;
    bool ok = false;
    const int product = extra.value(QStringLiteral("product")).toInt(&ok);
    if (ok) context.product = product;
    for (const auto& [key, field] :
         {std::pair{"layer", &HarnessDetailContext::layer},
          std::pair{"clientPlatform", &HarnessDetailContext::clientPlatform},
          std::pair{"executionProfile", &HarnessDetailContext::executionProfile}}) {
        const QVariant value = extra.value(QString::fromLatin1(key));
        if (value.isValid() && !value.toString().isEmpty()) context.*field = value.toString();
    }
    const QVariant language = extra.value(QStringLiteral("languageType"));
    const int type = language.toInt(&ok);
    if (language.isValid() && ok) context.languageType = type;
    return context;
}

HarnessDetailSettingsPageState::HarnessDetailSettingsPageState(std::shared_ptr<HarnessApi> api,
                                                               const HarnessDetailContext& context,
                                                               int storeLanguageType,
                                                               HarnessDetailAsk ask,
                                                               QObject* parent)
    : QObject(parent),
      _harnessApi(std::move(api)),
      _ask(std::move(ask)),
      _product(context.product),
      _layer(context.layer),
      _clientPlatform(context.clientPlatform),
      _executionProfile(context.executionProfile),
      _languageType(context.languageType.value_or(storeLanguageType)),
      _registryLookups(new HarnessRegistryLookups(_harnessApi, this)) {
    // The only link of the channel and the simulation's channel field.
    _formTexts.simChannel = _channel;
}

const std::optional<HarnessDetailSettingsPageState::PolicyPage>&
HarnessDetailSettingsPageState::policyResponse() const {
    if (_policyType == QLatin1String("plugin")) return _pluginPolicyResponse;
    if (_policyType == QLatin1String("skill")) return _skillPolicyResponse;
    if (_policyType == QLatin1String("scenario")) return _scenarioPolicyResponse;
    return _agentPolicyResponse;
}

int HarnessDetailSettingsPageState::policyCount(const QString& type) const {
    const std::optional<PolicyPage>& page = type == QLatin1String("plugin")  ? _pluginPolicyResponse
                                            : type == QLatin1String("skill") ? _skillPolicyResponse
                                            : type == QLatin1String("scenario")
                                                ? _scenarioPolicyResponse
                                                : _agentPolicyResponse;
    return page ? int(page->items.size()) : 0;
}

QList<HarnessPolicy> HarnessDetailSettingsPageState::filteredPolicies() const {
    const std::optional<PolicyPage>& page = policyResponse();
    if (!page) return {};
    if (_policyFilter.isEmpty()) return page->items;
    const QString needle = _policyFilter.toLower();
    QList<HarnessPolicy> passed;
    for (const HarnessPolicy& policy : page->items) {
        if (policy.policyKey.value_or(QString()).toLower().contains(needle)) passed.append(policy);
    }
    return passed;
}

void HarnessDetailSettingsPageState::editPolicyKey(const QString& text) {
    if (_policyKeyText == text) return;
    _policyKeyText = text;
    markPolicyDraftDirty();
    Q_EMIT draftEdited();
}

void HarnessDetailSettingsPageState::editPolicyFilter(const QString& text) {
    _policyFilterText = text;
    const QString trimmed = text.trimmed();
    if (_policyFilter == trimmed) return;
    _policyFilter = trimmed;
    Q_EMIT filterChanged();
}

// Context ------------------------------------------------------------------------------------

void HarnessDetailSettingsPageState::startRefresh() {
    Q_EMIT contextChanged();
    framework::fireAndForget(refreshData(), QStringLiteral("harness detail reload"));
}

void HarnessDetailSettingsPageState::setProduct(int product) {
    _product = product;
    startRefresh();
}

void HarnessDetailSettingsPageState::setLayer(const QString& layer) {
    _layer = layer;
    startRefresh();
}

void HarnessDetailSettingsPageState::setClientPlatform(const QString& platform) {
    _clientPlatform = platform;
    startRefresh();
}

void HarnessDetailSettingsPageState::setExecutionProfile(const QString& profile) {
    _executionProfile = profile;
    startRefresh();
}

void HarnessDetailSettingsPageState::setLanguageType(int languageType) {
    _languageType = languageType;
    startRefresh();
}

void HarnessDetailSettingsPageState::setDimensions(int product, const QString& layer,
                                                   const QString& platform, const QString& profile,
                                                   const QString& channel) {
    _product = product;
    _layer = layer;
    _clientPlatform = platform;
    _executionProfile = profile;
    _channel = channel;
    startRefresh();
}

void HarnessDetailSettingsPageState::showMessage(const QString& text) {
    if (_shown) framework::Application::toast(text);
}

// Loading ------------------------------------------------------------------------------------

namespace {

QCoro::Task<HarnessDetailSettingsPageState::Loaded> fetchDetailData(std::shared_ptr<HarnessApi> api,
                                                                    DetailQuery q) {
    models::QueryHarnessNamespacesRequest namespaces;
    namespaces.product = q.product;
    namespaces.layer = q.layer;
    namespaces.pageNo = 1;
    namespaces.pageSize = 100;
    models::QueryHarnessPoliciesRequest policies;
    policies.product = q.product;
    policies.layer = q.layer;
    policies.languageType = q.languageType;
    const auto ofType = [&policies](const char* type) {
        models::QueryHarnessPoliciesRequest r = policies;
        r.policyType = QString::fromLatin1(type);
        return r;
    };
    models::QueryHarnessRoutingRulesRequest rules;
    rules.product = q.product;
    rules.layer = q.layer;
    rules.pageNo = 1;
    rules.pageSize = 100;
    models::QueryHarnessReleasesRequest releases;
    releases.product = q.product;
    releases.layer = q.layer;
    releases.clientPlatform = q.clientPlatform;
    releases.executionProfile = q.executionProfile;
    releases.languageType = q.languageType;
    releases.pageNo = 1;
    releases.pageSize = 100;
    models::QueryHarnessPluginPackagesRequest pluginQuery;
    pluginQuery.pageNo = 1;
    pluginQuery.pageSize = 500;
    models::QueryHarnessSkillPackagesRequest skillQuery;
    skillQuery.pageNo = 1;
    skillQuery.pageSize = 500;
    models::QueryHarnessScenarioPackagesRequest scenarioQuery;
    scenarioQuery.pageNo = 1;
    scenarioQuery.pageSize = 500;
    models::QueryHarnessAgentResourcesRequest agentQuery;
    agentQuery.pageNo = 1;
    agentQuery.pageSize = 500;

    QCoro::Task<HarnessApi::Page<models::HarnessNamespace>> nsTask =
        api->queryHarnessNamespaces(namespaces);
    QCoro::Task<HarnessApi::Page<HarnessPolicy>> pluginTask =
        allDetailPolicies(api, ofType("plugin"));
    QCoro::Task<HarnessApi::Page<HarnessPolicy>> skillTask =
        allDetailPolicies(api, ofType("skill"));
    QCoro::Task<HarnessApi::Page<HarnessPolicy>> agentTask =
        allDetailPolicies(api, ofType("agent"));
    QCoro::Task<HarnessApi::Page<HarnessPolicy>> scenarioTask =
        allDetailPolicies(api, ofType("scenario"));
    QCoro::Task<HarnessApi::Page<models::HarnessRoutingRule>> ruleTask =
        api->queryHarnessRoutingRules(rules);
    QCoro::Task<HarnessApi::Page<HarnessManifestRelease>> releaseTask =
        api->queryHarnessReleases(releases);
    QCoro::Task<HarnessApi::Page<models::HarnessPluginPackage>> pluginPackages =
        api->queryHarnessPluginPackages(pluginQuery);
    QCoro::Task<HarnessApi::Page<models::HarnessSkillPackage>> skillPackages =
        api->queryHarnessSkillPackages(skillQuery);
    QCoro::Task<HarnessApi::Page<models::HarnessAgentResource>> agentResources =
        api->queryHarnessAgentResources(agentQuery);
    QCoro::Task<HarnessApi::Page<models::HarnessScenarioPackage>> scenarioPackages =
        api->queryHarnessScenarioPackages(scenarioQuery);
    auto all = framework::awaitAll(std::move(nsTask), std::move(pluginTask), std::move(skillTask),
                                   std::move(agentTask), std::move(scenarioTask),
                                   std::move(ruleTask), std::move(releaseTask),
                                   std::move(pluginPackages), std::move(skillPackages),
                                   std::move(agentResources), std::move(scenarioPackages));
    auto [ns, plugin, skill, agent, scenario, rule, release, pp, sp, ar, scp] =
        co_await std::move(all);
    HarnessDetailSettingsPageState::Loaded loaded;
    loaded.namespaces = std::move(ns);
    loaded.plugin = std::move(plugin);
    loaded.skill = std::move(skill);
    loaded.agent = std::move(agent);
    loaded.scenario = std::move(scenario);
    loaded.rules = std::move(rule);
    loaded.releases = std::move(release);
    loaded.plugins = std::move(pp.items);
    loaded.skills = std::move(sp.items);
    loaded.agents = std::move(ar.items);
    loaded.scenarios = std::move(scp.items);
    co_return loaded;
}

}  // namespace

QCoro::Task<> HarnessDetailSettingsPageState::refreshData() {
    const int generation = ++_generation;
    _loadError.reset();
    _loading = true;
    _registryLookups->clear();
    Q_EMIT loadingChanged();
    co_await loadConfigData(generation);
}

QCoro::Task<> HarnessDetailSettingsPageState::loadConfigData(int generation) {
    const DetailQuery query{_product, _layer, _clientPlatform, _executionProfile, _languageType};
    QCoro::Task<DetailOutcome<Loaded>> fetched =
        settleDetailCall(fetchDetailData(_harnessApi, query));
    // An older reload neither stores nor ends the loading of the newest one.
    QCoro::Task<> stored = framework::bindAwait(
        this, std::move(fetched), [this, generation](DetailOutcome<Loaded> outcome) {
            if (generation != _generation) return;
            if (outcome.value) {
                storeLoaded(*outcome.value);
            } else {
                const QString text = detailFailureText(outcome.error);
                _loadError = text;
                showMessage(QStringLiteral("加载失败: ") + text);
            }
            _loading = false;
            Q_EMIT loadingChanged();
        });
    co_await std::move(stored);
}

void HarnessDetailSettingsPageState::storeLoaded(const Loaded& loaded) {
    _namespaceResponse = loaded.namespaces;
    _pluginPolicyResponse = loaded.plugin;
    _skillPolicyResponse = loaded.skill;
    _agentPolicyResponse = loaded.agent;
    _scenarioPolicyResponse = loaded.scenario;
    _routingRuleResponse = loaded.rules;
    _releaseResponse = loaded.releases;
    _pluginPackages = loaded.plugins;
    _skillPackages = loaded.skills;
    _agentResources = loaded.agents;
    _scenarioPackages = loaded.scenarios;
    _registryIndex =
        HarnessRegistryIndex(_pluginPackages, _skillPackages, _scenarioPackages, _agentResources);
    _expressionCache = {};
    autoSelectFirstPolicy();
    Q_EMIT dataLoaded();
    Q_EMIT draftChanged();
    Q_EMIT draftDirtyChanged();
}

void HarnessDetailSettingsPageState::autoSelectFirstPolicy() {
    const std::optional<PolicyPage>& page = policyResponse();
    const QList<HarnessPolicy> items = page ? page->items : QList<HarnessPolicy>{};
    if (items.isEmpty()) {
        _selectedPolicy.reset();
        _policyKeyText.clear();
        resetDraft();
        markPolicyDraftClean();
        return;
    }
    const HarnessPolicy* found = nullptr;
    if (_selectedPolicy) {
        for (const HarnessPolicy& p : items) {
            if (p.id == _selectedPolicy->id) {
                found = &p;
                break;
            }
        }
    }
    const QString key = _policyKeyText.trimmed();
    if (!found && !key.isEmpty()) {
        for (const HarnessPolicy& p : items) {
            if (p.policyKey == key) {
                found = &p;
                break;
            }
        }
    }
    if (!found) found = &items.first();
    if (_policyDraftDirty && _selectedPolicy) {
        _selectedPolicy = *found;
        return;
    }
    loadDraftFrom(*found);
}

void HarnessDetailSettingsPageState::loadDraftFrom(const HarnessPolicy& policy) {
    _selectedPolicy = policy;
    _policyKeyText = policy.policyKey.value_or(QString());
    applyPolicyContentFromJson(_draft, _policyType, policy.contentJson);
    markPolicyDraftClean();
}

void HarnessDetailSettingsPageState::resetDraft() { resetPolicyDraft(_draft); }

// Sections and the draft guard ---------------------------------------------------------------

QCoro::Task<> HarnessDetailSettingsPageState::changeConfigDetailSection(QString section) {
    if (section == _configDetailSection) co_return;
    if (_configDetailSection == QLatin1String("strategy")) {
        std::optional<bool> answer;
        QCoro::Task<> asked = framework::bindAwait(this, confirmDiscardPolicyDraftIfNeeded(),
                                                   [&answer](bool yes) { answer = yes; });
        co_await std::move(asked);
        if (!answer || !*answer) co_return;
    }
    _configDetailSection = section;
    Q_EMIT sectionChanged();
}

QCoro::Task<bool> HarnessDetailSettingsPageState::confirmDiscardPolicyDraftIfNeeded() {
    if (!_policyDraftDirty) co_return true;
    if (!_ask) co_return false;
    QCoro::Task<bool> asked =
        _ask({QStringLiteral("存在未保存修改"),
              QStringLiteral("当前策略草稿有未保存内容，是否放弃修改并继续？"),
              QStringLiteral("放弃并继续"), true, true});
    co_return co_await std::move(asked);
}

void HarnessDetailSettingsPageState::markPolicyDraftDirty() {
    if (_policyDraftDirty) return;
    _policyDraftDirty = true;
    Q_EMIT draftDirtyChanged();
}

void HarnessDetailSettingsPageState::markPolicyDraftClean() {
    if (!_policyDraftDirty) return;
    _policyDraftDirty = false;
    Q_EMIT draftDirtyChanged();
}

void HarnessDetailSettingsPageState::notePolicyItemEdited() {
    markPolicyDraftDirty();
    Q_EMIT draftEdited();
}

QSet<int>& HarnessDetailSettingsPageState::expandedSet() {
    if (_policyType == QLatin1String("plugin")) return _draft.expandedPluginItems;
    if (_policyType == QLatin1String("skill")) return _draft.expandedSkillItems;
    if (_policyType == QLatin1String("scenario")) return _draft.expandedScenarioItems;
    return _draft.expandedAgentItems;
}

const QSet<int>& HarnessDetailSettingsPageState::expandedSet() const {
    return const_cast<HarnessDetailSettingsPageState*>(this)->expandedSet();
}

void HarnessDetailSettingsPageState::addPolicyItem() {
    int index = 0;
    if (_policyType == QLatin1String("plugin")) {
        index = int(_draft.pluginItems.size());
        _draft.pluginItems.append(HarnessPluginPolicyItem::empty());
    } else if (_policyType == QLatin1String("skill")) {
        index = int(_draft.skillItems.size());
        _draft.skillItems.append(HarnessSkillPolicyItem::empty());
    } else if (_policyType == QLatin1String("scenario")) {
        index = int(_draft.scenarioItems.size());
        _draft.scenarioItems.append(HarnessScenarioPolicyItem::empty());
    } else if (_policyType == QLatin1String("agent")) {
        index = int(_draft.agentItems.size());
        _draft.agentItems.append(HarnessAgentPolicyItem::empty());
    } else {
        return;
    }
    expandedSet().insert(index);
    markPolicyDraftDirty();
    Q_EMIT draftChanged();
}

void HarnessDetailSettingsPageState::removePolicyItem(int index) {
    const auto drop = [index](auto& list) {
        if (index < 0 || index >= list.size()) return false;
        list.removeAt(index);
        return true;
    };
    bool removed = false;
    if (_policyType == QLatin1String("plugin")) {
        removed = drop(_draft.pluginItems);
    } else if (_policyType == QLatin1String("skill")) {
        removed = drop(_draft.skillItems);
    } else if (_policyType == QLatin1String("scenario")) {
        removed = drop(_draft.scenarioItems);
    } else if (_policyType == QLatin1String("agent")) {
        removed = drop(_draft.agentItems);
    }
    if (!removed) return;
    expandedSet().remove(index);
    markPolicyDraftDirty();
    Q_EMIT draftChanged();
}

void HarnessDetailSettingsPageState::togglePolicyItemExpanded(int index) {
    QSet<int>& open = expandedSet();
    if (!open.remove(index)) open.insert(index);
    Q_EMIT draftChanged();
}

bool HarnessDetailSettingsPageState::policyItemExpanded(int index) const {
    return expandedSet().contains(index);
}

// Policy lifecycle ---------------------------------------------------------------------------

QCoro::Task<> HarnessDetailSettingsPageState::switchPolicyType(QString type) {
    if (type == _policyType) co_return;
    std::optional<bool> answer;
    QCoro::Task<> asked = framework::bindAwait(this, confirmDiscardPolicyDraftIfNeeded(),
                                               [&answer](bool yes) { answer = yes; });
    co_await std::move(asked);
    if (!answer || !*answer) co_return;
    _policyType = type;
    _selectedPolicy.reset();
    _policyFilter.clear();
    _policyFilterText.clear();
    _policyKeyText.clear();
    resetDraft();
    markPolicyDraftClean();
    Q_EMIT filterChanged();
    Q_EMIT dataLoaded();
    Q_EMIT draftChanged();
    Q_EMIT draftDirtyChanged();
    co_await refreshData();
}

QCoro::Task<> HarnessDetailSettingsPageState::selectPolicyForEdit(HarnessPolicy policy) {
    if (_selectedPolicy && policy.id == _selectedPolicy->id) co_return;
    std::optional<bool> answer;
    QCoro::Task<> asked = framework::bindAwait(this, confirmDiscardPolicyDraftIfNeeded(),
                                               [&answer](bool yes) { answer = yes; });
    co_await std::move(asked);
    if (!answer || !*answer) co_return;
    loadDraftFrom(policy);
    Q_EMIT draftChanged();
    Q_EMIT draftDirtyChanged();
}

QCoro::Task<> HarnessDetailSettingsPageState::createNewPolicyDraft() {
    std::optional<bool> answer;
    QCoro::Task<> asked = framework::bindAwait(this, confirmDiscardPolicyDraftIfNeeded(),
                                               [&answer](bool yes) { answer = yes; });
    co_await std::move(asked);
    if (!answer || !*answer) co_return;
    _selectedPolicy.reset();
    _policyKeyText.clear();
    resetDraft();
    markPolicyDraftClean();
    Q_EMIT draftChanged();
    Q_EMIT draftDirtyChanged();
}

QCoro::Task<> HarnessDetailSettingsPageState::duplicatePolicyFromList(HarnessPolicy policy) {
    std::optional<bool> answer;
    QCoro::Task<> asked = framework::bindAwait(this, confirmDiscardPolicyDraftIfNeeded(),
                                               [&answer](bool yes) { answer = yes; });
    co_await std::move(asked);
    if (!answer || !*answer) co_return;
    duplicatePolicyFrom(policy);
}

QCoro::Task<> HarnessDetailSettingsPageState::duplicateSelectedPolicyAsNew() {
    if (!_selectedPolicy) co_return;
    std::optional<bool> answer;
    QCoro::Task<> asked = framework::bindAwait(this, confirmDiscardPolicyDraftIfNeeded(),
                                               [&answer](bool yes) { answer = yes; });
    co_await std::move(asked);
    if (!answer || !*answer || !_selectedPolicy) co_return;
    duplicatePolicyFrom(*_selectedPolicy);
}

void HarnessDetailSettingsPageState::duplicatePolicyFrom(const HarnessPolicy& policy) {
    const QString now = QString::number(QDateTime::currentMSecsSinceEpoch());
    _selectedPolicy.reset();
    _policyKeyText =
        policy.policyKey.value_or(QStringLiteral("policy")) + QStringLiteral("-copy-") + now;
    applyPolicyContentFromJson(_draft, _policyType, policy.contentJson);
    _policyDraftDirty = false;
    Q_EMIT draftChanged();
    Q_EMIT draftDirtyChanged();
    showMessage(QStringLiteral("已复制为新草稿，请修改后保存"));
}

QCoro::Task<> HarnessDetailSettingsPageState::savePolicy() {
    const QString key = _policyKeyText.trimmed();
    if (key.isEmpty()) {
        showMessage(QStringLiteral("policyKey 不能为空"));
        co_return;
    }
    if (const std::optional<QString> issue =
            validatePolicyDraft(_draft, _policyType, _clientPlatform)) {
        showMessage(*issue);
        co_return;
    }
    models::SaveHarnessPolicyRequest request;
    request.policyKey = key;
    request.product = _product;
    request.layer = _layer;
    request.policyType = _policyType;
    request.languageType = _languageType;
    request.clientPlatform = _clientPlatform;
    request.executionProfile = _executionProfile;
    request.contentJson = buildPolicyContentJson(_draft, _policyType);
    request.status = 1;
    // An update keeps where the stored policy applies and whose it is.
    if (_selectedPolicy) {
        const HarnessPolicy& stored = *_selectedPolicy;
        request.id = stored.id;
        request.merchant = stored.merchant;
        request.scene = stored.scene;
        request.priority = stored.priority;
        request.clientPlatform = stored.clientPlatform.value_or(_clientPlatform);
        request.executionProfile = stored.executionProfile.value_or(_executionProfile);
    }
    std::optional<DetailOutcome<HarnessPolicy>> saved;
    QCoro::Task<> answered = framework::bindAwait(
        this, settleDetailCall(_harnessApi->saveHarnessGlobalPolicy(request)),
        [&saved](DetailOutcome<HarnessPolicy> outcome) { saved = std::move(outcome); });
    co_await std::move(answered);
    if (!saved || !saved->value) co_return;
    showMessage(QStringLiteral("策略已保存"));
    _policyDraftDirty = false;
    Q_EMIT draftDirtyChanged();
    co_await refreshData();
}

QCoro::Task<> HarnessDetailSettingsPageState::deletePolicy(HarnessPolicy policy) {
    if (!policy.id) {
        showMessage(QStringLiteral("当前策略没有 id，无法删除"));
        co_return;
    }
    if (!_ask) co_return;
    const QString name = policy.policyKey.value_or(QString::number(*policy.id));
    std::optional<bool> confirmed;
    QCoro::Task<> asked =
        framework::bindAwait(this,
                             _ask({QStringLiteral("删除策略"),
                                   QStringLiteral("确认删除策略 ") + name + QStringLiteral(" 吗？"),
                                   QStringLiteral("删除"), true}),
                             [&confirmed](bool yes) { confirmed = yes; });
    co_await std::move(asked);
    if (!confirmed || !*confirmed) co_return;
    models::DeleteHarnessPolicyRequest request;
    request.id = *policy.id;
    std::optional<DetailOutcome<bool>> removed;
    QCoro::Task<> answered = framework::bindAwait(
        this, settleDetailCall(_harnessApi->deleteHarnessPolicy(request)),
        [&removed](DetailOutcome<bool> outcome) { removed = std::move(outcome); });
    co_await std::move(answered);
    if (!removed || !removed->value) co_return;
    if (!*removed->value) {
        // A refused delete is no success: the selection stays, the list is read again.
        showMessage(QStringLiteral("策略删除失败"));
    } else {
        if (_selectedPolicy && _selectedPolicy->id == policy.id) {
            _selectedPolicy.reset();
            _policyKeyText.clear();
            resetDraft();
            Q_EMIT draftChanged();
        }
        showMessage(QStringLiteral("策略已删除"));
    }
    co_await refreshData();
}

// Rules and namespaces -------------------------------------------------------------------------

namespace {

std::optional<QString> detailTrimmedOrNone(const QString& text) {
    const QString trimmed = text.trimmed();
    return trimmed.isEmpty() ? std::nullopt : std::optional<QString>(trimmed);
}

}  // namespace

QCoro::Task<> HarnessDetailSettingsPageState::saveRoutingRule() {
    const QString key = _formTexts.routeKey.trimmed();
    if (key.isEmpty()) {
        showMessage(QStringLiteral("routeKey 不能为空"));
        _routeSimulationResult.reset();
        _activeConflictSignature.reset();
        Q_EMIT simulationChanged();
        co_return;
    }
    models::SaveHarnessRoutingRuleRequest request;
    request.product = _product;
    request.layer = _layer;
    request.routeKey = key;
    request.conditionExpr = detailTrimmedOrNone(_formTexts.conditionExpr);
    request.targetPolicyKey = detailTrimmedOrNone(_formTexts.targetPolicyKey);
    request.priority = 100;
    request.status = 1;
    std::optional<DetailOutcome<models::HarnessRoutingRule>> saved;
    QCoro::Task<> answered = framework::bindAwait(
        this, settleDetailCall(_harnessApi->saveHarnessRoutingRule(request)),
        [&saved](DetailOutcome<models::HarnessRoutingRule> o) { saved = std::move(o); });
    co_await std::move(answered);
    if (!saved || !saved->value) co_return;
    _formTexts.routeKey.clear();
    _formTexts.conditionExpr.clear();
    _formTexts.targetPolicyKey.clear();
    Q_EMIT formTextsChanged();
    showMessage(QStringLiteral("路由规则已保存"));
    std::optional<bool> reloaded;
    QCoro::Task<> reload =
        framework::bindAwait(this, refreshData(), [&reloaded] { reloaded = true; });
    co_await std::move(reload);
    if (!reloaded) co_return;
    _routeSimulationResult.reset();
    _activeConflictSignature.reset();
    Q_EMIT simulationChanged();
}

harness_routing::HarnessRouteSimulationResult HarnessDetailSettingsPageState::runRouteSimulation(
    const std::optional<harness_routing::HarnessRoutingConflictIssue>& activeConflict,
    const harness_routing::RouteContext& overrides) {
    using namespace harness_routing;
    const QList<models::HarnessRoutingRule> rules =
        _routingRuleResponse ? _routingRuleResponse->items : QList<models::HarnessRoutingRule>{};
    if (rules.isEmpty()) {
        showMessage(QStringLiteral("当前上下文没有路由规则可供模拟"));
        HarnessRouteSimulationResult empty;
        empty.activeConflict = activeConflict;
        _routeSimulationResult = empty;
        Q_EMIT simulationChanged();
        return empty;
    }
    RouteContext context = buildSimulationContext(simulationInputs());
    for (auto it = overrides.cbegin(); it != overrides.cend(); ++it) context.insert(it.key(), *it);
    HarnessRouteSimulationResult result =
        harness_routing::runRouteSimulation(rules, context, activeConflict, _expressionCache);
    _routeSimulationResult = result;
    _activeConflictSignature =
        activeConflict ? std::optional<QString>(conflictSignature(*activeConflict)) : std::nullopt;
    Q_EMIT simulationChanged();
    return result;
}

QList<harness_routing::HarnessRoutingConflictIssue>
HarnessDetailSettingsPageState::routingConflicts(int replayLimit) {
    const QList<models::HarnessRoutingRule> rules =
        _routingRuleResponse ? _routingRuleResponse->items : QList<models::HarnessRoutingRule>{};
    return harness_routing::collectRoutingConflicts(
        rules, harness_routing::buildSimulationContext(simulationInputs(), true), _expressionCache,
        replayLimit);
}

void HarnessDetailSettingsPageState::replayRoutingConflict(
    const harness_routing::HarnessRoutingConflictIssue& issue) {
    using namespace harness_routing;
    const RouteContext& replay = issue.replayContext;
    const auto text = [&replay](const char* key) -> std::optional<QString> {
        const auto it = replay.constFind(QString::fromLatin1(key));
        if (it == replay.constEnd()) return std::nullopt;
        return routeValueText(*it);
    };
    _formTexts.simAppVersion = text("appVersion").value_or(QString());
    _formTexts.simChannel = text("channel").value_or(_channel);
    const auto tags = replay.constFind(QStringLiteral("deviceTags"));
    _formTexts.simDeviceTags =
        tags != replay.constEnd() && std::holds_alternative<QList<QString>>(*tags)
            ? QStringList(std::get<QList<QString>>(*tags)).join(QStringLiteral(", "))
            : QString();
    Q_EMIT formTextsChanged();
    const HarnessRouteSimulationResult result = runRouteSimulation(issue, replay);
    const auto hit = [&result](const QString& key) {
        for (const HarnessRouteEvalTrace& trace : result.traces) {
            if (trace.routeKey == key && trace.matched) return QStringLiteral("hit");
        }
        return QStringLiteral("miss");
    };
    showMessage(QStringLiteral("已复现冲突上下文：") + issue.leftRouteKey + u'=' +
                hit(issue.leftRouteKey) + QStringLiteral(", ") + issue.rightRouteKey + u'=' +
                hit(issue.rightRouteKey));
}

harness_routing::HarnessSimulationInputs HarnessDetailSettingsPageState::simulationInputs() const {
    // The administrator simulates the context on screen, its language included.
    return {_product,
            _layer,
            _clientPlatform,
            _executionProfile,
            _languageType,
            _channel,
            _formTexts.simChannel,
            _formTexts.simAppVersion,
            _formTexts.simDeviceTags};
}

QCoro::Task<> HarnessDetailSettingsPageState::saveNamespace() {
    const QString key = _formTexts.namespaceKey.trimmed();
    if (key.isEmpty()) {
        showMessage(QStringLiteral("namespaceKey 不能为空"));
        co_return;
    }
    models::SaveHarnessNamespaceRequest request;
    request.product = _product;
    request.layer = _layer;
    request.namespaceKey = key;
    request.description = detailTrimmedOrNone(_formTexts.namespaceDescription);
    request.status = 1;
    std::optional<DetailOutcome<models::HarnessNamespace>> saved;
    QCoro::Task<> answered = framework::bindAwait(
        this, settleDetailCall(_harnessApi->saveHarnessNamespace(request)),
        [&saved](DetailOutcome<models::HarnessNamespace> o) { saved = std::move(o); });
    co_await std::move(answered);
    if (!saved || !saved->value) co_return;
    _formTexts.namespaceKey.clear();
    _formTexts.namespaceDescription.clear();
    Q_EMIT formTextsChanged();
    showMessage(QStringLiteral("命名空间已保存"));
    co_await refreshData();
}

// Releases -----------------------------------------------------------------------------------

namespace {

// Nothing when the stored release reads as published, else the failure to show.
std::optional<QString> notPublishedText(const HarnessManifestRelease& stored) {
    const std::optional<QString> reason = releaseNotPublishedReason(stored);
    if (!reason) return std::nullopt;
    return QStringLiteral("发布失败：") + *reason;
}

QString detailReleaseFailure(const std::exception_ptr& error, const QString& verdict) {
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        return releaseActionFailureText(e, verdict);
    } catch (...) {
        return verdict;
    }
}

}  // namespace

QCoro::Task<> HarnessDetailSettingsPageState::createNewReleaseDraft() {
    // Clients receive what is published here: it is asked first.
    if (!_ask) co_return;
    std::optional<bool> confirmed;
    QCoro::Task<> asked = framework::bindAwait(
        this,
        _ask({QStringLiteral("编译并发布新版本"),
              QStringLiteral("将已保存的策略编译为新版本并发布，未保存的修改不会包含在内。"
                             "确认发布吗？"),
              QStringLiteral("确认发布")}),
        [&confirmed](bool yes) { confirmed = yes; });
    co_await std::move(asked);
    if (!confirmed || !*confirmed) co_return;
    const QString version = HarnessSettingsUtils::buildManifestVersion();
    HarnessContextPolicies policies;
    if (_pluginPolicyResponse) policies.plugin = _pluginPolicyResponse->items;
    if (_skillPolicyResponse) policies.skill = _skillPolicyResponse->items;
    if (_agentPolicyResponse) policies.agent = _agentPolicyResponse->items;
    if (_scenarioPolicyResponse) policies.scenario = _scenarioPolicyResponse->items;
    models::SaveHarnessReleaseRequest request;
    request.manifestVersion = version;
    request.product = _product;
    request.layer = _layer;
    request.clientPlatform = _clientPlatform;
    request.executionProfile = _executionProfile;
    request.languageType = _languageType;
    request.releaseChannel = _channel;
    request.manifest = compileCurrentPoliciesManifest(policies);
    std::optional<DetailOutcome<HarnessManifestRelease>> saved;
    QCoro::Task<> answered = framework::bindAwait(
        this, settleDetailCall(_harnessApi->saveHarnessRelease(request)),
        [&saved](DetailOutcome<HarnessManifestRelease> outcome) { saved = std::move(outcome); });
    co_await std::move(answered);
    if (!saved) co_return;
    if (!saved->value) {
        showMessage(QStringLiteral("创建草稿失败：") + detailFailureText(saved->error));
        co_return;
    }
    // Stored either way, so the list is reloaded to show it.
    showMessage(
        notPublishedText(*saved->value).value_or(QStringLiteral("已发布新版本 v") + version));
    co_await refreshData();
}

QCoro::Task<> HarnessDetailSettingsPageState::publishRelease(HarnessManifestRelease release) {
    if (!release.id) {
        showMessage(QStringLiteral("当前发布记录缺少 id，无法发布"));
        co_return;
    }
    if (!_ask) co_return;
    std::optional<bool> confirmed;
    QCoro::Task<> asked = framework::bindAwait(
        this,
        _ask({QStringLiteral("发布确认"),
              QStringLiteral("确认发布版本 ") +
                  release.manifestVersion.value_or(QStringLiteral("-")) + QStringLiteral(" 吗？"),
              QStringLiteral("确认发布")}),
        [&confirmed](bool yes) { confirmed = yes; });
    co_await std::move(asked);
    if (!confirmed || !*confirmed) co_return;
    models::SaveHarnessReleaseRequest request;
    request.id = release.id;
    request.manifestVersion = release.manifestVersion;
    request.product = release.product.value_or(_product);
    request.layer = release.layer.value_or(_layer);
    request.clientPlatform = release.clientPlatform.value_or(_clientPlatform);
    request.executionProfile = release.executionProfile.value_or(_executionProfile);
    request.languageType = release.languageType.value_or(_languageType);
    request.releaseChannel = release.releaseChannel.value_or(_channel);
    request.manifest = release.manifest.value_or(framework::Json());
    std::optional<DetailOutcome<HarnessManifestRelease>> saved;
    QCoro::Task<> answered = framework::bindAwait(
        this, settleDetailCall(_harnessApi->saveHarnessRelease(request)),
        [&saved](DetailOutcome<HarnessManifestRelease> outcome) { saved = std::move(outcome); });
    co_await std::move(answered);
    if (!saved) co_return;
    if (!saved->value) {
        showMessage(detailReleaseFailure(saved->error, QStringLiteral("发布失败：")));
        co_return;
    }
    showMessage(notPublishedText(*saved->value).value_or(QStringLiteral("发布成功")));
    co_await refreshData();
}

QCoro::Task<> HarnessDetailSettingsPageState::rollbackRelease(HarnessManifestRelease release) {
    if (!release.id) {
        showMessage(QStringLiteral("当前发布记录缺少 id，无法回滚"));
        co_return;
    }
    models::RollbackHarnessReleaseRequest request;
    request.releaseId = *release.id;
    request.reason = QStringLiteral("rollback from harness detail settings");
    std::optional<DetailOutcome<HarnessManifestRelease>> done;
    QCoro::Task<> answered = framework::bindAwait(
        this, settleDetailCall(_harnessApi->rollbackHarnessRelease(request)),
        [&done](DetailOutcome<HarnessManifestRelease> outcome) { done = std::move(outcome); });
    co_await std::move(answered);
    if (!done) co_return;
    if (!done->value) {
        showMessage(detailReleaseFailure(done->error, QStringLiteral("回滚失败：")));
        co_return;
    }
    showMessage(QStringLiteral("回滚已触发"));
    co_await refreshData();
}

}  // namespace velmora
