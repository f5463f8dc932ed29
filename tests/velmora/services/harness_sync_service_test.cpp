#include "velmora/services/harness_sync_service.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <optional>

#include "devserver/fixtures/harness_install_fixtures.h"
#include "devserver/zip_writer.h"
#include "framework/config/config.h"
#include "framework/core/errors.h"
#include "framework/data/sharedpref/preferences.h"
#include "framework/data/sharedpref/shared_preference_helper.h"
#include "framework/platform/completer.h"
#include "models/api/harness_api.h"
#include "support/harness_manifest_answers.h"
#include "support/log_capture.h"
#include "support/network_fixture.h"
#include "support/print_to.h"
#include "support/run_task.h"
#include "support/test_files.h"
#include "velmora/core/path/unified_path_service.h"
#include "velmora/core/plugin/plugin_loader.h"
#include "velmora/core/registry/kb_resource.h"
#include "velmora/core/registry/resource_registry.h"
#include "velmora/services/harness_install_state_store.h"
#include "velmora/services/harness_multi_lang_sync_service.h"
#include "velmora/widgets/debug/harness_install_panel.h"

namespace {

using devserver::Json;
using models::HarnessPackageSyncAction;
using models::HarnessSyncSummary;
using testing_support::runTask;
using velmora::HarnessSyncService;

constexpr int kEnglish = 4;
constexpr int kLaw = 3;

QByteArray pluginPackage(const QByteArray& id, const QByteArray& version) {
    return devserver::zipOf({{"plugin.json", R"({"name": ")" + id + R"(", "version": ")" + version +
                                                 R"(", "description": "d"})"},
                             {"agents/helper.md", "---\nname: helper\n---\nHelps\n"}});
}

QByteArray skillPackage(const QByteArray& name) {
    return devserver::zipOf(
        {{name + "/SKILL.md", "---\nname: " + name + "\ndescription: Writes\n---\nBody\n"}});
}

QByteArray scenarioPackage(const QByteArray& id, const QByteArray& version) {
    return devserver::zipOf({{id + "/SCENARIO.md", "---\nid: " + id + "\nversion: " + version +
                                                       "\nname: " + id + "\n---\nBody\n"}});
}

QByteArray kbPackage() { return devserver::zipOf({{"guide.md", "# Guide\n"}}); }

QMap<QString, QString> reasonsOf(const HarnessSyncSummary& summary) {
    QMap<QString, QString> reasons;
    for (const auto& result : summary.results) reasons.insert(result.id, result.reason);
    return reasons;
}

class HarnessSyncServiceTest : public testing_support::NetworkTest {
protected:
    void SetUp() override {
        NetworkTest::SetUp();
        _merchant = framework::Config::defaultMerchant;
        framework::Config::defaultMerchant = QStringLiteral("m1");
        loginAs(server->settings().demoPhone, server->settings().demoPassword);
        answers = std::make_unique<testing_support::HarnessManifestAnswers>(*server);
        api = std::make_shared<models::HarnessApi>(dioClient);
        options.systemDir = _dir.filePath("system");
        options.pipeline.downloadLimits.inactivity = std::chrono::seconds(2);
        options.installation.downloadLimits.inactivity = std::chrono::seconds(2);
        service = std::make_unique<HarnessSyncService>(api, prefs, nullptr, options);
    }
    void TearDown() override {
        framework::Config::defaultMerchant = _merchant;
        NetworkTest::TearDown();
    }

    // Serves `bytes` as /pkg/<name> and gives the manifest item's common keys.
    Json hosted(const char* idKey, const QString& id, const QString& version, const QString& name,
                const QByteArray& bytes) {
        server->packages().put(name, bytes);
        return Json{{idKey, id},
                    {"version", version},
                    {"packageUrl", server->packageUrl(name)},
                    {"sha256", server->packages().sha256(name)}};
    }
    Json plugin(const QString& id, const QString& version) {
        return hosted("pluginId", id, version, id + "-" + version + ".zip",
                      pluginPackage(id.toUtf8(), version.toUtf8()));
    }
    Json skill(const QString& id) {
        return hosted("skillId", id, "1.0.0", id + ".zip", skillPackage(id.toUtf8()));
    }
    Json scenario(const QString& id, const QString& version) {
        return hosted("scenarioId", id, version, id + "-" + version + ".zip",
                      scenarioPackage(id.toUtf8(), version.toUtf8()));
    }
    Json kb(const QString& id) {
        Json item = hosted("kbId", id, "1.0.0", id + ".zip", kbPackage());
        item["urn"] = "urn:drisk:kb:harness:" + id.toStdString() + "@1.0.0";
        return item;
    }

    HarnessSyncSummary sync(int languageType = kEnglish) {
        return runTask(service->syncManifest(std::nullopt, false, languageType));
    }

    QList<Json> reports() const {
        QList<Json> bodies;
        for (const auto& r :
             server->requestsTo(QStringLiteral("/workbench/saveHarnessRuntimeSyncReport"))) {
            bodies.append(r.body);
        }
        return bodies;
    }
    int manifestQueries() const {
        return int(
            server->requestsTo(QStringLiteral("/workbench/queryHarnessRuntimeManifest")).size());
    }

    velmora::HarnessInstallState stored(const QString& key) const {
        return runTask(velmora::HarnessInstallStateStore(prefs).load(key));
    }
    QString stateKey(int languageType = kEnglish) const {
        return velmora::harnessInstallStateKey(HarnessSyncService::installContextOf(
            service->buildManifestRequest(std::nullopt, languageType)));
    }
    QString kbKey() const {
        return velmora::harnessKbInstallStateKey(HarnessSyncService::installContextOf(
            service->buildManifestRequest(std::nullopt, kEnglish)));
    }
    QString system(const QString& relative) const { return _dir.filePath("system/" + relative); }

    std::unique_ptr<testing_support::HarnessManifestAnswers> answers;
    std::shared_ptr<models::HarnessApi> api;
    velmora::HarnessSyncOptions options;
    std::unique_ptr<HarnessSyncService> service;

private:
    QTemporaryDir _dir;
    QString _merchant;
};

TEST_F(HarnessSyncServiceTest, InstallsEveryKindThenSkipsWhatIsIntactAndRepairsWhatWasDeleted) {
    const Json manifest{{"manifestVersion", "mv1"},
                        {"plugins", {plugin("notes", "1.0.0")}},
                        {"skills", {skill("writer")}},
                        {"scenarios", {scenario("triage", "1.0.0")}},
                        {"kbs", {kb("kb1")}}};
    answers->set(kEnglish, manifest);

    const HarnessSyncSummary first = sync();
    EXPECT_EQ(first.result, "SUCCESS");
    EXPECT_EQ(first.installed, 4);
    EXPECT_EQ(first.manifestVersion, "mv1");
    EXPECT_FALSE(first.errorCode);
    EXPECT_TRUE(first.operationId.startsWith("harness-") && first.operationId.endsWith("-windows"));
    EXPECT_TRUE(QFile::exists(system("m1/en/plugins/notes/plugin.json")));
    EXPECT_TRUE(QFile::exists(system("m1/en/skills/writer/SKILL.md")));
    EXPECT_TRUE(QFile::exists(system("m1/en/scenarios/triage/SCENARIO.md")));
    EXPECT_TRUE(QFile::exists(system("m1/kbs/kb1/1.0.0/guide.md")));

    const auto state = stored(stateKey());
    ASSERT_TRUE(state.plugins.contains("notes"));
    EXPECT_EQ(state.plugins["notes"].source, velmora::HarnessPackageSource::network);
    EXPECT_EQ(state.plugins["notes"].manifestVersion, "mv1");
    EXPECT_EQ(state.plugins["notes"].installPath, system("m1/en/plugins/notes"));
    EXPECT_TRUE(state.kbs.isEmpty()) << "knowledge bases live under their own key";
    EXPECT_EQ(stored(kbKey()).kbs.keys(), QList<QString>{"kb1"});

    ASSERT_EQ(reports().size(), 1);
    const Json report = reports()[0];
    EXPECT_EQ(report["result"], "SUCCESS");
    EXPECT_EQ(report["operationId"], first.operationId.toStdString());
    EXPECT_EQ(report["manifestVersion"], "mv1");
    EXPECT_EQ(report["detail"],
              (Json{{"installed", 4}, {"upgraded", 0}, {"skipped", 0}, {"failed", 0}}));

    const HarnessSyncSummary second = sync();
    EXPECT_EQ(second.installed, 0);
    EXPECT_EQ(second.skipped, 4);
    EXPECT_EQ(second.result, "PARTIAL_SUCCESS");
    EXPECT_EQ(second.errorCode, "PACKAGES_SKIPPED");
    EXPECT_EQ(second.errorMessage, "4 items skipped: installed=4");

    QDir(system("m1/en/plugins/notes")).removeRecursively();
    const HarnessSyncSummary third = sync();
    EXPECT_EQ(third.installed, 1);
    EXPECT_EQ(third.results[0], (models::HarnessPackageSyncResult{
                                    "notes", HarnessPackageSyncAction::repaired, "repaired"}));
    EXPECT_TRUE(QFile::exists(system("m1/en/plugins/notes/plugin.json")));
}

TEST_F(HarnessSyncServiceTest, RecordedPackagesBlockDowngradesAndDigestConflicts) {
    answers->set(kEnglish, Json{{"plugins", {plugin("notes", "2.0.0")}}});
    ASSERT_EQ(sync().installed, 1);
    const auto before = stored(stateKey()).plugins["notes"];

    Json sameVersionOtherDigest = plugin("notes", "2.0.0");
    sameVersionOtherDigest["sha256"] = std::string(64, 'a');
    const struct {
        const char* name;
        Json item;
        const char* reason;
    } cases[] = {
        {"lower version", plugin("notes", "1.0.0"), "downgrade_blocked"},
        {"same version, other digest", sameVersionOtherDigest, "digest_conflict"},
    };
    for (const auto& c : cases) {
        answers->set(kEnglish, Json{{"plugins", {c.item}}});
        const HarnessSyncSummary summary = sync();
        EXPECT_EQ(reasonsOf(summary)["notes"], c.reason) << c.name;
        EXPECT_EQ(summary.skipped, 1) << c.name;
        EXPECT_EQ(stored(stateKey()).plugins["notes"], before) << c.name;
    }
}

TEST_F(HarnessSyncServiceTest, ItemsThatCannotBeInstalledAreSkippedWithTheirReason) {
    auto item = [this](const QString& id, const std::function<void(Json&)>& change) {
        Json json = plugin(id, "1.0.0");
        change(json);
        return json;
    };
    const struct {
        const char* id;
        std::function<void(Json&)> change;
        const char* reason;
    } cases[] = {
        {"disabled", [](Json& j) { j["enabled"] = false; }, "disabled"},
        {"mobile", [](Json& j) { j["allowedPlatforms"] = {"mobile"}; }, "platform_mismatch"},
        {"gpu",
         [](Json& j) {
             j["requiredCapabilities"] = {"shell", "gpu"};
         },
         "capability_mismatch"},
        {"nourl", [](Json& j) { j["packageUrl"] = ""; }, "missing_url"},
        {"ftp", [](Json& j) { j["packageUrl"] = "ftp://127.0.0.1/p.zip"; }, "invalid_package_url"},
        {"nohost", [](Json& j) { j["packageUrl"] = "https:///p.zip"; }, "invalid_package_url"},
        {"nodigest", [](Json& j) { j.erase("sha256"); }, "invalid_sha256"},
        {"blank", [](Json& j) { j["sha256"] = j["sha256"].get<std::string>() + " "; },
         "invalid_sha256"},
        {"latest", [](Json& j) { j["version"] = "latest"; }, "unparseable_version"},
        {"upper", [](Json& j) { j["version"] = "V1.0"; }, "unparseable_version"},
        {"remote", [](Json& j) { j["packageUrl"] = "http://example.com/p.zip"; }, "install_failed"},
    };
    Json plugins = Json::array();
    for (const auto& c : cases) plugins.push_back(item(c.id, c.change));
    answers->set(kEnglish, Json{{"plugins", plugins}});

    const HarnessSyncSummary summary = sync();
    const auto reasons = reasonsOf(summary);
    for (const auto& c : cases) EXPECT_EQ(reasons[c.id], c.reason) << c.id;
    EXPECT_EQ(summary.skipped, 9) << "disabled items are not counted";
    EXPECT_EQ(summary.failed, 1);
    EXPECT_EQ(summary.result, "PARTIAL_SUCCESS");
    EXPECT_EQ(summary.errorCode, "INSTALL_FAILED");
    EXPECT_EQ(summary.errorMessage, "Some packages failed to install");
    for (const auto& c : cases) {
        EXPECT_TRUE(
            server->http().requestsTo(QStringLiteral("/pkg/%1-1.0.0.zip").arg(c.id)).isEmpty())
            << c.id << " was fetched";
    }

    // Only fit mismatches: the capability code with the counted reasons.
    answers->set(
        kEnglish,
        Json{{"plugins",
              {item("a", cases[2].change), item("b", cases[2].change), item("c", cases[1].change)}},
             {"kbs", {kb("kb1")}}});
    const HarnessSyncSummary mismatches = sync();
    EXPECT_EQ(mismatches.errorCode, "CAPABILITY_MISMATCH");
    EXPECT_EQ(mismatches.errorMessage,
              "3 items skipped: capability_mismatch=2, platform_mismatch=1");
}

TEST_F(HarnessSyncServiceTest, AManifestWithoutInstallableItemsIsNoResourceAndReportedAsSuccess) {
    Json disabled = plugin("notes", "1.0.0");
    disabled["enabled"] = false;
    const Json manifests[] = {Json{{"manifestVersion", "mv"}, {"plugins", {disabled}}},
                              Json{{"notModified", true}}};
    for (const Json& manifest : manifests) {
        answers->set(kEnglish, manifest);
        const HarnessSyncSummary summary = sync();
        EXPECT_EQ(summary.result, "NO_RESOURCE") << manifest.dump();
        EXPECT_EQ(summary.errorCode, "NO_RESOURCE");
        EXPECT_EQ(summary.errorMessage, "No installable packages available for this language");
        EXPECT_TRUE(summary.results.isEmpty());
        const Json report = reports().last();
        EXPECT_EQ(report["result"], "SUCCESS");
        EXPECT_EQ(report["errorCode"], "NO_RESOURCE");
        EXPECT_EQ(report["detail"],
                  (Json{{"installed", 0}, {"upgraded", 0}, {"skipped", 0}, {"failed", 0}}));
    }
}

TEST_F(HarnessSyncServiceTest, NotModifiedWithMissingLocalFilesRunsAFullSyncFirst) {
    Json manifest{
        {"notModified", true}, {"manifestVersion", "mv2"}, {"plugins", {plugin("notes", "1.0.0")}}};
    answers->set(kEnglish, manifest);
    testing_support::LogCapture log;
    const HarnessSyncSummary repaired =
        runTask(service->syncManifest(QStringLiteral("mv1"), false, kEnglish));
    EXPECT_TRUE(
        log.contains("Harness manifest not modified but local resources are missing; "
                     "forcing full sync for languageType=4"));
    ASSERT_EQ(manifestQueries(), 2);
    const auto asked = server->requestsTo(QStringLiteral("/workbench/queryHarnessRuntimeManifest"));
    EXPECT_EQ(asked[0].body["currentManifestVersion"], "mv1");
    EXPECT_TRUE(asked[1].body["currentManifestVersion"].is_null());
    EXPECT_FALSE(repaired.notModified);
    EXPECT_EQ(repaired.installed, 1);
    EXPECT_TRUE(QFile::exists(system("m1/en/plugins/notes/plugin.json")));

    const int reportsBefore = int(reports().size());
    const HarnessSyncSummary hydrated =
        runTask(service->syncManifest(QStringLiteral("mv2"), false, kEnglish));
    EXPECT_TRUE(hydrated.notModified);
    EXPECT_EQ(hydrated.result, "SUCCESS");
    EXPECT_EQ(manifestQueries(), 3);
    EXPECT_EQ(int(reports().size()), reportsBefore) << "a not-modified run reports nothing";
}

// The login screen switches environments without a restart, and a logout does not wait for the
// account's sync. A repair attempt resolves its folders when it starts, so once its service is
// released it does not start: the old account's packages stay out of the new environment.
TEST_F(HarnessSyncServiceTest, AReleasedRunStartsNoRepairAfterAnEnvironmentSwitch) {
    struct Case {
        const char* name;
        bool supplied;  // the multi-language road's manifest, else the queried one
        int queries;    // manifest queries the run sends
    };
    const Case cases[] = {{"queried manifest", false, 1}, {"supplied manifest", true, 0}};
    const Json notModified{
        {"notModified", true}, {"manifestVersion", "mv2"}, {"plugins", {plugin("notes", "1.0.0")}}};
    answers->set(kEnglish, notModified);
    const QByteArray savedDataHome = qgetenv("XDG_DATA_HOME");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir data;
        qputenv("XDG_DATA_HOME", data.path().toUtf8());
        velmora::UnifiedPathService::instance().clearCache();
        framework::Config::isInternal = true;
        velmora::HarnessSyncOptions resolved = options;
        resolved.systemDir.reset();  // the path service's, after the environment
        HarnessSyncService released(api, prefs, nullptr, resolved);
        const int queriesBefore = manifestQueries();

        // Runs of the key queue in order: a holder, the run's first attempt, then a pause that
        // comes before the repair attempt takes the key again.
        framework::Completer<bool> holding;
        auto held = HarnessSyncService::withMutex<bool>(
            stateKey(), [&]() -> QCoro::Task<bool> { co_return co_await holding.future(); });
        auto run = c.supplied ? released.syncSuppliedManifest(
                                    kEnglish, models::HarnessManifest::fromJson(notModified))
                              : released.syncManifest(QStringLiteral("mv1"), false, kEnglish);
        bool paused = false;
        framework::Completer<bool> resuming;
        auto pause = HarnessSyncService::withMutex<bool>(stateKey(), [&]() -> QCoro::Task<bool> {
            paused = true;
            co_return co_await resuming.future();
        });
        holding.complete(true);
        ASSERT_TRUE(testing_support::waitUntil([&] { return paused; }));
        // The account logs out, the environment is switched and the next account signs in.
        released.release();
        framework::Config::isInternal = false;
        loginAs(server->settings().demoPhone, server->settings().demoPassword);
        resuming.complete(true);
        runTask(std::move(held));
        runTask(std::move(pause));
        std::optional<QString> failure;
        try {
            runTask(std::move(run));
        } catch (const framework::StateError& e) {
            failure = QString::fromUtf8(e.what());
        }

        const QString root = data.filePath("velmora/");
        EXPECT_FALSE(QFileInfo::exists(root + "external/system/m1/en/plugins/notes"))
            << "nothing installed into the new environment";
        EXPECT_FALSE(QFileInfo::exists(root + "internal/system/m1/en/plugins/notes"));
        EXPECT_EQ(manifestQueries() - queriesBefore, c.queries) << "the repair asked nothing";
        EXPECT_EQ(failure, QStringLiteral("Harness sync repair not started: its account has "
                                          "signed out"));
    }
    framework::Config::isInternal = true;
    qputenv("XDG_DATA_HOME", savedDataHome);
    velmora::UnifiedPathService::instance().clearCache();
    EXPECT_TRUE(reports().isEmpty());
}

// A first attempt that has not resolved its folders when its service is released does not go on:
// neither one still queued behind another run of its key nor one whose manifest reply comes after
// the logout, the environment switch and the next login installs anything anywhere.
TEST_F(HarnessSyncServiceTest, AReleasedRunInstallsNothingWhenItsTurnOrItsManifestComesLate) {
    struct Case {
        const char* name;
        bool queued;  // behind another run of its key, else waiting for its manifest reply
        int queries;  // manifest queries the run sends
        const char* failure;
    };
    const Case cases[] = {
        {"queued", true, 0, "Harness sync not started: its account has signed out"},
        {"manifest late", false, 1, "Harness sync not installed: its account has signed out"}};
    answers->set(kEnglish,
                 Json{{"manifestVersion", "mv2"}, {"plugins", {plugin("notes", "1.0.0")}}});
    const QString manifestPath = QStringLiteral("/workbench/queryHarnessRuntimeManifest");
    const QByteArray savedDataHome = qgetenv("XDG_DATA_HOME");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir data;
        qputenv("XDG_DATA_HOME", data.path().toUtf8());
        velmora::UnifiedPathService::instance().clearCache();
        framework::Config::isInternal = true;
        velmora::HarnessSyncOptions resolved = options;
        resolved.systemDir.reset();  // the path service's, after the environment
        HarnessSyncService released(api, prefs, nullptr, resolved);
        const int queriesBefore = manifestQueries();

        framework::Completer<bool> holding;
        std::optional<QCoro::Task<bool>> held;
        if (c.queued) {
            held.emplace(HarnessSyncService::withMutex<bool>(
                stateKey(), [&]() -> QCoro::Task<bool> { co_return co_await holding.future(); }));
        } else {
            server->queueDelays(manifestPath, {1000});
        }
        auto run = released.syncManifest(std::nullopt, false, kEnglish);
        if (!c.queued) {
            ASSERT_TRUE(
                testing_support::waitUntil([&] { return manifestQueries() == queriesBefore + 1; }));
        }
        // The account logs out, the environment is switched and the next account signs in.
        released.release();
        framework::Config::isInternal = false;
        loginAs(server->settings().demoPhone, server->settings().demoPassword);
        holding.complete(true);
        if (held) runTask(std::move(*held));
        std::optional<QString> failure;
        try {
            runTask(std::move(run));
        } catch (const framework::StateError& e) {
            failure = QString::fromUtf8(e.what());
        }

        EXPECT_EQ(failure, QString::fromLatin1(c.failure));
        const QString root = data.filePath("velmora/");
        EXPECT_FALSE(QFileInfo::exists(root + "external/system/m1/en/plugins/notes"))
            << "nothing installed into the new environment";
        EXPECT_FALSE(QFileInfo::exists(root + "internal/system/m1/en/plugins/notes"));
        EXPECT_EQ(manifestQueries() - queriesBefore, c.queries);
        EXPECT_TRUE(stored(stateKey()).plugins.isEmpty()) << "no install recorded";
    }
    framework::Config::isInternal = true;
    qputenv("XDG_DATA_HOME", savedDataHome);
    velmora::UnifiedPathService::instance().clearCache();
    EXPECT_TRUE(reports().isEmpty());
}

TEST_F(HarnessSyncServiceTest, AFailedInstallKeepsThePreviousVersionAndItsRecord) {
    answers->set(kEnglish, Json{{"plugins", {plugin("notes", "1.0.0")}},
                                {"scenarios", {scenario("triage", "1.0.0")}},
                                {"kbs", {kb("kb1")}}});
    ASSERT_EQ(sync().installed, 3);
    const auto before = stored(stateKey());
    const auto kbsBefore = stored(kbKey());

    // A plug-in whose plugin.json names another id fails the staged check; a scenario package of
    // another version and a corrupted knowledge base fail inside the installation.
    Json renamed =
        hosted("pluginId", "notes", "1.1.0", "renamed.zip", pluginPackage("other", "1.1.0"));
    Json wrongVersion = hosted("scenarioId", "triage", "1.1.0", "triage-wrong.zip",
                               scenarioPackage("triage", "9.0.0"));
    Json corrupted = kb("kb1");
    corrupted["version"] = "1.1.0";
    server->packages().publishWrongDigest("kb1.zip");
    corrupted["sha256"] = server->packages().sha256("kb1.zip");
    answers->set(kEnglish,
                 Json{{"plugins", {renamed}}, {"scenarios", {wrongVersion}}, {"kbs", {corrupted}}});

    const HarnessSyncSummary summary = sync();
    EXPECT_EQ(reasonsOf(summary), (QMap<QString, QString>{{"notes", "identityMismatch"},
                                                          {"triage", "install_exception"},
                                                          {"kb1", "install_exception"}}));
    EXPECT_EQ(summary.result, "FAILED");
    EXPECT_EQ(stored(stateKey()), before);
    EXPECT_EQ(stored(kbKey()), kbsBefore);
    EXPECT_TRUE(testing_support::contentOf(system("m1/en/plugins/notes/plugin.json"))
                    .contains(R"("name": "notes")"));
    EXPECT_TRUE(testing_support::contentOf(system("m1/en/scenarios/triage/SCENARIO.md"))
                    .contains("version: 1.0.0"));
    EXPECT_FALSE(QFile::exists(system("m1/kbs/kb1/1.1.0")));
}

TEST_F(HarnessSyncServiceTest, TwoRunsOfOneLanguageSerialise) {
    answers->set(kEnglish, Json{{"plugins", {plugin("notes", "1.0.0")}}});
    auto first = service->syncManifest(std::nullopt, false, kEnglish);
    auto second = service->syncManifest(std::nullopt, false, kEnglish);
    const HarnessSyncSummary a = runTask(std::move(first));
    const HarnessSyncSummary b = runTask(std::move(second));
    EXPECT_EQ(reasonsOf(a)["notes"], "installed");
    EXPECT_EQ(reasonsOf(b)["notes"], "installed");
    EXPECT_EQ(a.installed, 1);
    EXPECT_EQ(b.skipped, 1) << "the second run saw the first one's record";
}

TEST_F(HarnessSyncServiceTest, TwoLanguagesInstallingKnowledgeBasesAtOnceKeepBothRecords) {
    const auto english = models::HarnessManifest::fromJson(Json{{"kbs", {kb("kb-en")}}});
    const auto law = models::HarnessManifest::fromJson(Json{{"kbs", {kb("kb-law")}}});
    auto first = service->syncSuppliedManifest(kEnglish, english);
    auto second = service->syncSuppliedManifest(kLaw, law);
    EXPECT_EQ(runTask(std::move(first)).installed, 1);
    EXPECT_EQ(runTask(std::move(second)).installed, 1);
    EXPECT_EQ(stored(kbKey()).kbs.keys(), (QList<QString>{"kb-en", "kb-law"}));
    EXPECT_TRUE(reports().isEmpty()) << "supplied manifests are not reported";
}

TEST_F(HarnessSyncServiceTest, ProgressIsSignalledPerPackageAndDuringDownloads) {
    answers->set(kEnglish, Json{{"plugins", {plugin("notes", "1.0.0")}}, {"kbs", {kb("kb1")}}});
    QSignalSpy progress(service.get(), &HarnessSyncService::syncProgress);
    const HarnessSyncSummary summary = sync();
    ASSERT_EQ(summary.installed, 2);

    QList<int> done;
    QMap<QString, qint64> bytes;
    for (const QList<QVariant>& signal : progress) {
        EXPECT_EQ(signal[0].toString(), summary.operationId);
        EXPECT_EQ(signal[2].toInt(), 2);
        if (done.isEmpty() || done.last() != signal[1].toInt()) done.append(signal[1].toInt());
        const qint64 received = signal[5].toLongLong();
        if (received < 0) continue;
        const QString id = signal[4].toString();
        EXPECT_GE(received, bytes.value(id, 0)) << id.toStdString();
        bytes[id] = received;
    }
    EXPECT_EQ(done, (QList<int>{0, 1, 2}));
    EXPECT_EQ(bytes["notes"], pluginPackage("notes", "1.0.0").size());
    EXPECT_EQ(bytes["kb1"], kbPackage().size());
}

TEST_F(HarnessSyncServiceTest, ShippedArchivesAreRecordedAsBundledAndLaterSkipped) {
    const Json item = plugin("notes", "1.0.0");
    const auto manifest = models::HarnessManifest::fromJson(Json{{"plugins", {item}}});
    const QString shipped = QDir(options.systemDir.value()).filePath("../notes.zip");
    models::HarnessArchiveProvider provider = [shipped](models::HarnessPackageKind, QString,
                                                        QString) -> QCoro::Task<QString> {
        testing_support::writeFile(shipped, pluginPackage("notes", "1.0.0"));
        co_return shipped;
    };
    const HarnessSyncSummary bundled =
        runTask(service->installBundledArchives(provider, kEnglish, manifest));
    EXPECT_TRUE(bundled.operationId.startsWith("harness-bundled-assets-"));
    EXPECT_EQ(bundled.installed, 1);
    EXPECT_FALSE(QFile::exists(shipped)) << "the provider's file is deleted";
    EXPECT_EQ(stored(stateKey()).plugins["notes"].source,
              velmora::HarnessPackageSource::bundledAsset);
    EXPECT_TRUE(reports().isEmpty());

    answers->set(kEnglish, Json{{"plugins", {item}}});
    EXPECT_EQ(reasonsOf(sync())["notes"], "installed");
    EXPECT_EQ(sync().skipped, 1);
}

TEST_F(HarnessSyncServiceTest, TheMultiLanguageSyncAsksOnceAndFailsLanguagesWithoutAManifest) {
    answers->set(kLaw, Json{{"plugins", {plugin("notes", "1.0.0")}}});
    velmora::HarnessMultiLangSyncService multi(api, prefs, options);
    const auto results = runTask(multi.syncManifests({kLaw, kLaw, 5}));
    ASSERT_EQ(results.size(), 2);
    EXPECT_EQ(results[0], (std::pair<int, velmora::HarnessLangSyncResult>{kLaw, {"SUCCESS"}}));
    EXPECT_EQ(results[1], (std::pair<int, velmora::HarnessLangSyncResult>{5, {"FAILED"}}));
    const auto asked =
        server->requestsTo(QStringLiteral("/workbench/queryHarnessManifestByLanguages"));
    ASSERT_EQ(asked.size(), 1);
    EXPECT_EQ(asked[0].body["languageTypes"], (Json{kLaw, 5}));
    EXPECT_EQ(asked[0].body["channel"], "stable");
    EXPECT_TRUE(QFile::exists(system("m1/law/plugins/notes/plugin.json")));
    EXPECT_TRUE(reports().isEmpty());
}

TEST_F(HarnessSyncServiceTest, TheRequestCarriesTheClientContextInItsKeyOrder) {
    const int productLine = framework::Config::productLine;
    framework::Config::productLine = -2;
    sync();
    framework::Config::productLine = productLine;
    const Json body =
        server->requestsTo(QStringLiteral("/workbench/queryHarnessRuntimeManifest")).last().body;
    EXPECT_EQ(body.dump(), Json({{"product", 3},
                                 {"layer", "velmora"},
                                 {"clientPlatform", "desktop"},
                                 {"executionProfile", "full"},
                                 {"languageType", kEnglish},
                                 {"deviceId", "windows"},
                                 {"currentManifestVersion", nullptr},
                                 {"capabilities", {"local_fs", "shell", "python"}},
                                 {"appVersion", std::to_string(framework::Config::versionCode)},
                                 {"merchant", "m1"},
                                 {"channel", "stable"}})
                               .dump());
    EXPECT_THROW(HarnessSyncService(api, prefs, nullptr,
                                    [] {
                                        velmora::HarnessSyncOptions bad;
                                        bad.releaseChannel = QStringLiteral("Stable");
                                        return bad;
                                    }()),
                 std::exception);
}

TEST_F(HarnessSyncServiceTest, InstalledAndSkippedKnowledgeBasesAreRegisteredWhenTheyHaveAUrn) {
    auto registry = std::make_shared<velmora::ResourceRegistry>(
        velmora::UnifiedPathService::instance(), std::make_shared<velmora::PluginLoader>());
    HarnessSyncService withRegistry(api, prefs, registry, options);
    Json noUrn = kb("kb2");
    noUrn["urn"] = "not a urn";
    answers->set(kEnglish, Json{{"kbs", {kb("kb1"), noUrn}}});
    EXPECT_EQ(runTask(withRegistry.syncManifest(std::nullopt, false, kEnglish)).installed, 2);
    const auto resource = std::dynamic_pointer_cast<velmora::KbResource>(
        registry->resourceAt("urn:drisk:kb:harness:kb1@1.0.0"));
    ASSERT_TRUE(resource);
    EXPECT_EQ(resource->localPath(), system("m1/kbs/kb1/1.0.0"));
    EXPECT_EQ(resource->origin().toString(), "harness(kb1)");
    EXPECT_EQ(registry->byType(models::ResourceType::kb).size(), 1);

    // A skipped knowledge base is registered again from its record.
    registry->reset();
    EXPECT_EQ(runTask(withRegistry.syncManifest(std::nullopt, false, kEnglish)).skipped, 2);
    EXPECT_TRUE(registry->resourceAt("urn:drisk:kb:harness:kb1@1.0.0"));

    testing_support::LogCapture log;
    sync();
    EXPECT_TRUE(log.contains(
        "HarnessSyncService: ResourceRegistry not available — skipping post-sync reload"));
}

TEST_F(HarnessSyncServiceTest, TheMurnInspectionComparesManifestRecordAndDisk) {
    using Status = velmora::HarnessPackageInstallStatus;
    const QString plugins = system("murn/plugins");
    const QString outside = system("elsewhere/kept");
    const auto inspect = [&] {
        return runTask(service->inspectMurnInstallState("m-1", plugins, system("murn/scenarios"),
                                                        system("murn/skills"), kEnglish));
    };
    const QString key = inspect().installStateKey;
    EXPECT_TRUE(key.endsWith("harnessInstallStateV1|murn|m-1|1|velmora|desktop|full|4|windows|m1"))
        << key.toStdString();

    velmora::HarnessInstallState state;
    const auto recordAt = [&](const QString& id, const QString& path) {
        velmora::HarnessInstalledPackageRecord record;
        record.version = "1.0.0";
        record.sha256 = QString(64, u'A');
        record.packageUrl = "https://cdn.test/p.zip";
        record.installPath = path;
        state.plugins.insert(id, record);
    };
    recordAt("here", plugins + "/here");
    recordAt("outside", outside);
    recordAt("gone", plugins + "/gone");
    QDir().mkpath(plugins + "/here");
    QDir().mkpath(outside);
    QDir().mkpath(plugins + "/stray");
    runTask(velmora::HarnessInstallStateStore(prefs).save(key, state));
    runTask(prefs->setStorageSync(key + "|last_sync", R"({"installed": "3"})"));

    Json manifest = devserver::harnessInstallStatusManifest();
    manifest["kbs"] = {kb("kb1")};
    answers->set(kEnglish, manifest);
    const velmora::HarnessMurnInstallSnapshot snapshot = inspect();
    const struct {
        const char* id;
        Status status;
        const char* reason;
    } rows[] = {
        {"here", Status::installed, "installed"},
        {"outside", Status::installed, "installed-outside-root"},
        {"gone", Status::stale, "install path missing"},
        {"stray", Status::orphaned, "filesystem exists but state mismatched"},
        {"new", Status::pending, "awaiting install or retry"},
        {"off", Status::disabled, "disabled"},
        {"nourl", Status::noUrl, "packageUrl missing"},
        {"mobile", Status::skipped, "platform_mismatch"},
        {"gpu", Status::skipped, "capability_mismatch"},
        {"signed", Status::pending, "awaiting install or retry"},
    };
    ASSERT_EQ(snapshot.plugins.size(), std::size(rows));
    for (qsizetype i = 0; i < snapshot.plugins.size(); ++i) {
        EXPECT_EQ(snapshot.plugins[i].id, rows[i].id);
        EXPECT_EQ(snapshot.plugins[i].status, rows[i].status) << rows[i].id;
        EXPECT_EQ(snapshot.plugins[i].reason, rows[i].reason) << rows[i].id;
    }
    EXPECT_EQ(snapshot.installedCount(), 2);
    EXPECT_EQ(snapshot.skippedCount(), 4);
    EXPECT_EQ(velmora::HarnessInstallPanel::shownUrl(snapshot.plugins.last().packageUrl),
              "https://cdn.test/signed.zip");
    EXPECT_EQ(snapshot.manifestVersion, "mv");
    ASSERT_TRUE(snapshot.lastSync);
    EXPECT_EQ(snapshot.lastSync->installed, 3);
    EXPECT_EQ(snapshot.lastSync->result, "UNKNOWN");
    EXPECT_EQ(snapshot.lastSync->updatedAt.toMSecsSinceEpoch(), 0);
    EXPECT_TRUE(stored(stateKey()).isEmpty()) << "the inspection changes nothing";

    server->injectFault(QStringLiteral("/workbench/queryHarnessRuntimeManifest"),
                        devserver::harnessManifestFailure());
    const velmora::HarnessMurnInstallSnapshot failed = inspect();
    ASSERT_TRUE(failed.manifestError);
    EXPECT_TRUE(failed.manifestError->contains(QStringLiteral("Manifest 错误")))
        << failed.manifestError->toStdString();
    EXPECT_FALSE(failed.manifestVersion);
    EXPECT_TRUE(failed.plugins.isEmpty());
    EXPECT_EQ(failed.installedCount() + failed.skippedCount() + failed.pendingCount(), 0);
}

}  // namespace
