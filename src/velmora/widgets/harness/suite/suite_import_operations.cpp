#include "velmora/widgets/harness/suite/suite_import_operations.h"

#include <QFile>
#include <QFileInfo>
#include <QPointer>
#include <QStringDecoder>

#include "framework/core/errors.h"
#include "framework/core/json/json.h"
#include "framework/platform/await_all.h"
#include "framework/platform/file_picker.h"
#include "models/api/harness_api.h"
#include "velmora/core/package/package_downloader.h"
#include "velmora/core/registry/resource_registry.h"
#include "velmora/core/worker_thread.h"
#include "velmora/widgets/common/widgets_logging.h"
#include "velmora/widgets/harness/suite/suite_import_ingestion.h"
#include "velmora/widgets/harness/suite/suite_import_logic.h"
#include "velmora/widgets/harness/suite/suite_import_validation.h"

namespace velmora::suite_import {

namespace {

using models::HarnessSuiteManifest;
using models::SuiteImportDiffItem;

// The manifest's bytes, decoded, read and checked; or why not.
struct ManifestReadOutcome {
    std::optional<HarnessSuiteManifest> manifest;
    QString failure;
};

// Worker: reads the file (unless the bytes are given) under the size cap, then decodes, parses,
// reads and checks the manifest. A downloaded file is removed once read.
struct ManifestReader {
    std::optional<QByteArray> bytes;
    QString path;
    bool removeFile = false;
    SuiteImportScope scope;

    ManifestReadOutcome operator()() const {
        try {
            const QByteArray data = bytes ? *bytes : readFile();
            QStringDecoder utf8(QStringConverter::Utf8);
            const QString text = utf8.decode(data);
            if (utf8.hasError()) return {std::nullopt, QStringLiteral("清单不是有效的 UTF-8 文本")};
            const framework::Json document = framework::json::parse(text);
            if (!document.is_object())
                return {std::nullopt, QStringLiteral("清单必须是 JSON 对象")};
            HarnessSuiteManifest manifest = HarnessSuiteManifest::fromJson(document);
            const QStringList problems = validateSuiteArtifactMetadata(
                manifest, scope.importPlugins, scope.importScenarios, scope.importSkills);
            if (!problems.isEmpty()) return {std::nullopt, problems.join(u'\n')};
            return {std::move(manifest), {}};
        } catch (const std::exception& e) {
            return {std::nullopt, QString::fromUtf8(e.what())};
        }
    }

    QByteArray readFile() const {
        QFile file(path);
        const bool opened = file.open(QIODevice::ReadOnly);
        const qint64 size = file.size();
        QByteArray data = opened && size <= kMaxSuiteManifestBytes ? file.readAll() : QByteArray();
        const QString error = file.errorString();
        file.close();
        if (removeFile) QFile::remove(path);
        if (!opened) throw framework::IoError(QStringLiteral("无法读取清单文件：") + error);
        if (size > kMaxSuiteManifestBytes) {
            throw framework::IoError(
                QStringLiteral("清单超过 %1 字节").arg(kMaxSuiteManifestBytes));
        }
        return data;
    }
};

QCoro::Task<HarnessSuiteManifest> readManifest(SuiteImportFields input) {
    ManifestReader reader;
    reader.scope = input.scope;
    // Declared here: the downloader must outlive its download.
    std::unique_ptr<PackageDownloader> downloader;
    if (input.mode == SuiteImportMode::manifestUrl) {
        const QString address = input.urlText.trimmed();
        if (!isHttpAddress(address))
            throw framework::StateError(
                QStringLiteral("Manifest URL 必须是 http:// 或 https:// 地址"));
        if (needsHttps(address))
            throw framework::StateError(QStringLiteral("Manifest URL 必须使用 https:// 地址"));
        downloader = std::make_unique<PackageDownloader>(
            PackageDownloadLimits{.maxBytes = kMaxSuiteManifestBytes});
        auto download = downloader->download(address, QStringLiteral("suite-manifest-"),
                                             QStringLiteral(".json"));
        const PackageDownload done = co_await std::move(download);
        reader.path = done.path;
        reader.removeFile = true;
    } else {
        if (!input.pickedFile) throw framework::StateError(QStringLiteral("未选择清单文件"));
        reader.bytes = input.pickedFile->bytes;
        reader.path = input.pickedFile->path;
    }
    auto reading = runOnWorker(std::move(reader));
    ManifestReadOutcome outcome = co_await std::move(reading);
    if (!outcome.manifest) throw framework::StateError(outcome.failure);
    co_return std::move(*outcome.manifest);
}

// One page of each registry list the plan compares with, asked for together.
QCoro::Task<SuiteImportRegistryLists> queryRegistry(models::HarnessApi& api,
                                                    HarnessSuiteManifest manifest, qint64 product,
                                                    QString layer) {
    models::QueryHarnessPluginPackagesRequest plugins;
    plugins.groupId = manifest.suite.groupId;
    plugins.pageSize = 500;
    models::QueryHarnessSkillPackagesRequest skills;
    skills.groupId = manifest.suite.groupId;
    skills.pageSize = 500;
    models::QueryHarnessScenarioPackagesRequest scenarios;
    scenarios.groupId = manifest.suite.groupId;
    scenarios.pageSize = 500;
    models::QueryHarnessPoliciesRequest globals;
    globals.product = product;
    globals.layer = layer;
    globals.pageSize = 1000;
    models::QueryHarnessAgentPoliciesRequest agentPolicies;
    agentPolicies.product = product;
    agentPolicies.layer = layer;
    agentPolicies.pageSize = 1000;
    models::QueryHarnessAgentResourcesRequest agents;
    agents.suiteId = manifest.suite.id;
    agents.pageSize = 500;
    models::QueryHarnessKbPackagesRequest kbs;
    kbs.suiteId = manifest.suite.id;
    kbs.pageSize = 200;
    auto pluginPage = api.queryHarnessPluginPackages(plugins);
    auto skillPage = api.queryHarnessSkillPackages(skills);
    auto scenarioPage = api.queryHarnessScenarioPackages(scenarios);
    auto globalPage = api.queryHarnessPolicies(globals);
    auto agentPolicyPage = api.queryHarnessAgentPolicies(agentPolicies);
    auto agentPage = api.queryHarnessAgentResources(agents);
    auto kbPage = api.queryHarnessKbPackages(kbs);
    auto all = framework::awaitAll(
        std::move(pluginPage), std::move(skillPage), std::move(scenarioPage), std::move(globalPage),
        std::move(agentPolicyPage), std::move(agentPage), std::move(kbPage));
    auto [p, s, c, g, ap, a, k] = co_await std::move(all);
    SuiteImportRegistryLists lists;
    lists.pluginPackages = std::move(p.items);
    lists.skillPackages = std::move(s.items);
    lists.scenarioPackages = std::move(c.items);
    lists.globalPolicies = std::move(g.items);
    lists.agentPolicies = std::move(ap.items);
    lists.agentResources = std::move(a.items);
    lists.kbPackages = std::move(k.items);
    co_return lists;
}

bool isPackageKind(const QString& kind) {
    return kind == u"plugin" || kind == u"skill" || kind == u"scenario" || kind == u"kb" ||
           kind == u"agentResource";
}

int appliedOfKind(const QList<SuiteImportDiffItem>& applied, QStringView kind) {
    int count = 0;
    for (const SuiteImportDiffItem& item : applied) count += item.kind == kind ? 1 : 0;
    return count;
}

void countPolicyCall(SuiteImportDialogState& state, SuiteKindProgress SuiteImportFields::*kind,
                     bool failed) {
    state.update([kind, failed](SuiteImportFields& f) {
        ++f.doneOps;
        ++(f.*kind).done;
        if (failed) {
            ++f.failedOps;
            ++(f.*kind).failed;
        }
    });
}

QCoro::Task<> importPackages(SharedSuiteImportState state, HarnessSuiteManifest manifest,
                             models::SuiteImportDiff diff, QList<SuiteImportDiffItem> applied,
                             SuiteImportScope scope) {
    const SuiteImportPackageSelection selection = SuiteImportPackageSelection::fromDiff(diff);
    models::ImportHarnessManifestRequest request;
    request.manifest = buildSuiteImportForm(selectedPackageEntries(manifest, selection));
    request.dryRun = false;
    request.importPlugins = scope.importPlugins;
    request.importSkills = scope.importSkills;
    request.importScenarios = scope.importScenarios;
    request.importAgents = !selection.agentIds.isEmpty();
    request.importKbs = true;
    state->update([&applied](SuiteImportFields& f) {
        f.plugin.total = appliedOfKind(applied, u"plugin");
        f.skill.total = appliedOfKind(applied, u"skill");
        f.scenario.total = appliedOfKind(applied, u"scenario");
        f.kb.total = appliedOfKind(applied, u"kb");
    });
    std::optional<models::HarnessManifestImportResult> result;
    QString failure;
    try {
        auto call = state->harnessApi().importHarnessManifest(request);
        result = co_await std::move(call);
    } catch (...) {
        failure = framework::errorText(std::current_exception());
    }
    if (result) {
        state->update([&result](SuiteImportFields& f) {
            const auto take = [](SuiteKindProgress& kind, const models::HarnessImportSummary& s) {
                kind.done = int(s.inserted + s.updated + s.skipped);
                kind.failed = int(s.errors.size());
            };
            take(f.plugin, result->plugins);
            take(f.skill, result->skills);
            take(f.scenario, result->scenarios);
            take(f.kb, result->kbs);
            f.packageImportSummary = _formatPackageImportSummary(*result);
            for (const auto* summary : {&result->plugins, &result->skills, &result->scenarios,
                                        &result->agents, &result->kbs}) {
                if (!summary->errors.isEmpty()) {
                    ++f.failedOps;
                    break;
                }
            }
            ++f.doneOps;
        });
    } else {
        state->update([&failure, scope](SuiteImportFields& f) {
            ++f.doneOps;
            ++f.failedOps;
            f.packageImportSummary = QStringLiteral("批量导入失败：") + failure;
            const auto allFailed = [](SuiteKindProgress& kind) {
                kind.done = kind.failed = kind.total;
            };
            if (scope.importPlugins) allFailed(f.plugin);
            if (scope.importSkills) allFailed(f.skill);
            if (scope.importScenarios) allFailed(f.scenario);
            allFailed(f.kb);
        });
    }
}

QCoro::Task<> saveGlobalPolicies(SharedSuiteImportState state, HarnessSuiteManifest manifest,
                                 QList<SuiteImportDiffItem> items) {
    int total = 0;
    for (const SuiteImportDiffItem& item : items)
        total = cappedSum(total, policySaveCount(manifest, item));
    state->update([total](SuiteImportFields& f) { f.globalPolicy.total = total; });
    for (const SuiteImportDiffItem& item : items) {
        const models::HarnessSuitePolicyEntry* entry = firstGlobalPolicyEntry(manifest, item.id);
        if (!entry) continue;
        const PolicySaveTargets targets(*entry);
        for (int i = 0; i < targets.count(); ++i) {
            const PolicyTarget target = targets.at(i);
            models::SaveHarnessPolicyRequest request;
            request.policyKey = entry->policyKey;
            request.product = state->product();
            request.merchant = entry->merchant;
            request.layer = entry->layer;
            request.scene = entry->scene;
            request.policyType = entry->policyType;
            request.languageType = target.language;
            request.clientPlatform = target.platform;
            request.executionProfile = target.profile;
            request.contentJson = entry->contentJson;
            request.priority = entry->priority;
            request.status = entry->status;
            bool failed = false;
            try {
                auto call = state->harnessApi().saveHarnessGlobalPolicy(request);
                co_await std::move(call);
            } catch (...) {
                failed = true;
            }
            countPolicyCall(*state, &SuiteImportFields::globalPolicy, failed);
        }
    }
}

QCoro::Task<> saveAgentPolicies(SharedSuiteImportState state, HarnessSuiteManifest manifest,
                                QList<SuiteImportDiffItem> items) {
    int total = 0;
    for (const SuiteImportDiffItem& item : items)
        total = cappedSum(total, policySaveCount(manifest, item));
    state->update([total](SuiteImportFields& f) { f.agentPolicy.total = total; });
    for (const SuiteImportDiffItem& item : items) {
        const models::HarnessSuiteAgentPolicyEntry* entry =
            firstAgentPolicyEntry(manifest, item.id);
        if (!entry) continue;
        const PolicySaveTargets targets(*entry);
        for (int i = 0; i < targets.count(); ++i) {
            const PolicyTarget target = targets.at(i);
            models::SaveHarnessAgentPolicyRequest request;
            request.policyKey = entry->policyKey;
            request.product = state->product();
            request.merchant = entry->merchant;
            request.layer = entry->layer;
            request.clientPlatform = target.platform;
            request.executionProfile = target.profile;
            request.languageType = target.language;
            request.agentId = entry->agentId;
            request.agentName = entry->agentName;
            request.icon = entry->icon;
            request.tools = entry->tools;
            request.skills = entry->skills;
            request.deniedTools = entry->deniedTools;
            request.requiredCapabilities = entry->requiredCapabilities;
            request.model = entry->model;
            request.mode = entry->mode;
            request.priority = entry->priority;
            request.status = entry->status;
            bool failed = false;
            try {
                auto call = state->harnessApi().saveHarnessAgentPolicy(request);
                co_await std::move(call);
            } catch (...) {
                failed = true;
            }
            countPolicyCall(*state, &SuiteImportFields::agentPolicy, failed);
        }
    }
}

}  // namespace

bool canProceed(const SuiteImportFields& fields) {
    if (fields.mode == SuiteImportMode::manifestUrl) return !fields.urlText.trimmed().isEmpty();
    return fields.pickedFile.has_value();
}

QCoro::Task<> pickFile(SharedSuiteImportState state, framework::FilePicker& picker,
                       QWidget* context) {
    auto picking = picker.pickOpenFile(context, QStringLiteral("选择套件清单"),
                                       QStringLiteral("JSON (*.json)"));
    const std::optional<QString> path = co_await std::move(picking);
    if (!path) co_return;
    state->update([&path](SuiteImportFields& f) {
        f.pickedFile = SuitePickedFile{QFileInfo(*path).fileName(), *path, std::nullopt};
    });
}

QCoro::Task<> loadPreview(SharedSuiteImportState state) {
    state->update([](SuiteImportFields& f) {
        f.loadingPreview = true;
        f.loadingError.reset();
        f.step = SuiteStep::preview;
    });
    const SuiteImportFields input = state->fields();
    QString failure;
    try {
        auto reading = readManifest(input);
        HarnessSuiteManifest manifest = co_await std::move(reading);
        auto querying =
            queryRegistry(state->harnessApi(), manifest, state->product(), state->layer());
        const SuiteImportRegistryLists lists = co_await std::move(querying);
        models::SuiteImportDiff diff = computeDiff(lists, manifest, input.scope, state->product());
        state->update([&manifest, &diff](SuiteImportFields& f) {
            f.manifest = std::move(manifest);
            f.diff = std::move(diff);
            f.loadingPreview = false;
        });
        co_return;
    } catch (...) {
        failure = framework::errorText(std::current_exception());
    }
    state->update([&failure](SuiteImportFields& f) {
        f.loadingPreview = false;
        f.step = SuiteStep::source;
        f.loadingError = failure;
    });
}

int countTotalOps(const SuiteImportFields& fields) {
    return suite_import::countTotalOps(fields.diff, fields.manifest);
}

QCoro::Task<> executeImport(SharedSuiteImportState state, ResourceRegistry* registry) {
    const QPointer<ResourceRegistry> graph(registry);
    if (!state->fields().diff || !state->fields().manifest) co_return;
    const int total = countTotalOps(state->fields());
    state->update([total](SuiteImportFields& f) {
        f.step = SuiteStep::executing;
        f.totalOps = total;
        f.doneOps = f.failedOps = 0;
        f.plugin = f.skill = f.scenario = f.kb = SuiteKindProgress{};
        f.globalPolicy.done = f.globalPolicy.failed = 0;
        f.agentPolicy.done = f.agentPolicy.failed = 0;
        f.packageImportSummary.clear();
    });
    const HarnessSuiteManifest manifest = *state->fields().manifest;
    const models::SuiteImportDiff diff = *state->fields().diff;
    const SuiteImportScope scope = state->fields().scope;
    QList<SuiteImportDiffItem> applied, globals, agentPolicies;
    for (const SuiteImportDiffItem& item : diff.items) {
        if (!isApplied(item)) continue;
        applied.append(item);
        if (item.kind == u"globalPolicy") globals.append(item);
        if (item.kind == u"agentPolicy") agentPolicies.append(item);
    }
    if (std::any_of(applied.begin(), applied.end(),
                    [](const SuiteImportDiffItem& item) { return isPackageKind(item.kind); })) {
        auto packages = importPackages(state, manifest, diff, applied, scope);
        co_await std::move(packages);
    }
    auto globalSaves = saveGlobalPolicies(state, manifest, globals);
    co_await std::move(globalSaves);
    auto agentSaves = saveAgentPolicies(state, manifest, agentPolicies);
    co_await std::move(agentSaves);
    state->update([](SuiteImportFields& f) { f.step = SuiteStep::result; });
    try {
        ingestManifestToResourceGraph(manifest, graph.data());
    } catch (const std::exception& e) {
        qCWarning(lcVelmoraWidgets)
            << "suite resources into the resource graph (non-fatal):" << e.what();
    }
}

}  // namespace velmora::suite_import
