#include <gtest/gtest.h>

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSignalSpy>
#include <QTemporaryDir>

#include "client/app/composition_root.h"
#include "client/app/registration/resource_registry_registration.h"
#include "client/data/services/harness_bundled_bootstrap_service.h"
#include "framework/core/json/json.h"
#include "framework/data/app_repository.h"
#include "framework/stores/language_store.h"
#include "framework/stores/language_type.h"
#include "models/harness/harness_bundled_manifest_exception.h"
#include "support/auth_store_fixture.h"
#include "support/print_to.h"
#include "support/run_task.h"

namespace {

using client::HarnessBundledBootstrapService;
using client::HarnessBundledBootstrapStatusKind;
using framework::Json;
using models::HarnessPackageKind;
using testing_support::runTask;

// What the fake installer did with one manifest item.
struct InstalledArchive {
    HarnessPackageKind kind;
    QString id;
    QString url;
    QByteArray bytes;
    QString file;
};

// Takes each item's archive from the provider as the package sync will, deletes the file
// afterwards, and counts a provider that throws as a failed package.
class RecordingInstaller : public models::HarnessBundledArchiveInstaller {
public:
    QCoro::Task<models::HarnessSyncSummary> installBundledArchives(
        models::HarnessArchiveProvider provider, qint64 languageType,
        models::HarnessManifest manifest) override {
        this->languageType = languageType;
        this->manifest = manifest;
        models::HarnessSyncSummary summary = scripted;
        const auto take = [&](HarnessPackageKind kind, const QString& id,
                              const std::optional<QString>& url) -> QCoro::Task<> {
            try {
                const QString file = co_await provider(kind, id, url.value_or(QString()));
                QFile f(file);
                f.open(QIODevice::ReadOnly);
                installed.push_back({kind, id, url.value_or(QString()), f.readAll(), file});
                f.close();
                QFile::remove(file);
                ++summary.installed;
            } catch (const std::exception& e) {
                errors << QString::fromUtf8(e.what());
                ++summary.failed;
            }
        };
        for (const auto& p : manifest.plugins)
            co_await take(HarnessPackageKind::plugin, p.pluginId, p.packageUrl);
        for (const auto& s : manifest.skills)
            co_await take(HarnessPackageKind::skill, s.skillId, s.packageUrl);
        for (const auto& c : manifest.scenarios)
            co_await take(HarnessPackageKind::scenario, c.scenarioId, c.packageUrl);
        for (const auto& k : manifest.kbs)
            co_await take(HarnessPackageKind::kb, k.kbId, k.packageUrl);
        co_return summary;
    }

    models::HarnessSyncSummary scripted{
        .operationId = QStringLiteral("harness-bundled-assets-1-windows"),
        .result = QStringLiteral("SUCCESS")};
    std::vector<InstalledArchive> installed;
    QStringList errors;
    qint64 languageType = -1;
    models::HarnessManifest manifest;
};

class HarnessBundledBootstrapTest : public testing_support::AuthStoreTest {
public:
    void SetUp() override {
        AuthStoreTest::SetUp();
        prepare();
    }

    // A valid catalog, suite and archives, and a fresh installer.
    void prepare() {
        framework::Config::isInternal = true;
        framework::Config::defaultMerchant = QStringLiteral("demo");
        languageType = framework::LanguageType::toType(QStringLiteral("res"));
        installer = std::make_shared<RecordingInstaller>();
        manifest = Json::parse(R"({
            "$schema": "https://content.invalid/schemas/harness-suite-manifest/v1.json",
            "version": "1",
            "suite": {"id": "clinic-suite", "suiteVersion": "2026.1", "merchant": "demo"},
            "plugins": [{"pluginId": "clinical-tools", "version": "1.0.0", "languageType": 1,
                         "artifactUrl": "https://cdn.invalid/p/clinical-tools.zip", "artifactSha256": "aa"}],
            "skills": [{"skillId": "pdf-reader", "version": "1.2.0", "languageType": 1,
                        "artifactUrl": "https://cdn.invalid/a/b/c/pdf-reader.zip?sig=1#x"}],
            "scenarios": [{"scenarioId": "triage", "languageType": 4, "status": 0,
                           "artifactUrl": "scenarios/triage.zip"}],
            "kbs": [{"kbId": "guide", "artifactUrl": "guide.zip"}, "not an entry"]})");
        catalog = Json::parse(R"({"schemaVersion": 2, "clientAppCode": "morvanet_research_desktop",
            "appVersionCode": 51, "catalogVersion": 7, "resources": {"internal": {"demo": {"res": {
              "targetLanguageCode": "res", "targetLanguageType": 9,
              "manifestAsset": "assets/harness/internal/demo/res/manifest.json",
              "artifactRoot": "assets/harness/internal/demo/res/",
              "sourceMerchant": "demo", "suiteId": "clinic-suite", "suiteVersion": "2026.1",
              "sourceLanguageType": 1}}}, "external": {}}})");
        entry()["targetLanguageType"] = languageType;
        for (const char* archive : {"plugins/clinical-tools.zip", "skills/pdf-reader.zip",
                                    "scenarios/triage.zip", "kbs/guide.zip"}) {
            writeAsset(QStringLiteral("assets/harness/internal/demo/res/") + archive,
                       QByteArray("PK-") + archive);
        }
    }

    Json& entry() { return catalog["resources"]["internal"]["demo"]["res"]; }

    void writeAsset(const QString& path, const QByteArray& bytes) {
        const QString full = assets.filePath(path);
        QDir().mkpath(QFileInfo(full).absolutePath());
        QFile file(full);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }

    // Writes the manifest and the catalog naming its digest, unless the case set one.
    void writeAssets() {
        const QByteArray manifestBytes = QByteArray::fromStdString(manifest.dump(2));
        writeAsset(QStringLiteral("assets/harness/internal/demo/res/manifest.json"), manifestBytes);
        const Json::json_pointer entryPath("/resources/internal/demo/res");
        if (catalog.contains(entryPath) && !entry().contains("manifestSha256")) {
            entry()["manifestSha256"] =
                QCryptographicHash::hash(manifestBytes, QCryptographicHash::Sha256)
                    .toHex()
                    .toStdString();
        }
        writeAsset(QStringLiteral("assets/harness/catalog.json"),
                   QByteArray::fromStdString(catalog.dump()));
    }

    std::shared_ptr<HarnessBundledBootstrapService> service() {
        return std::make_shared<HarnessBundledBootstrapService>(
            nullptr, installer, prefStore, client::HarnessAssetReader(assets.path()));
    }

    std::optional<Json> persisted(const QString& tenant = QStringLiteral("demo")) {
        const auto text =
            prefStore->getString(QStringLiteral("harness.bundled_bootstrap.internal.") + tenant +
                                 u'.' + QString::number(languageType));
        if (!text) return std::nullopt;
        return framework::json::tryParse(text->toUtf8());
    }

    QTemporaryDir assets;
    int languageType = 0;
    std::shared_ptr<RecordingInstaller> installer;
    Json manifest;
    Json catalog;
};

TEST_F(HarnessBundledBootstrapTest, InstallsTheShippedSuiteFromItsArchives) {
    writeAssets();
    auto bootstrap = service();
    QSignalSpy changes(bootstrap.get(), &HarnessBundledBootstrapService::statusChanged);
    const auto summary = runTask(bootstrap->installForLanguage(languageType));
    ASSERT_TRUE(summary);
    EXPECT_EQ(summary->installed, 4);
    EXPECT_EQ(changes.count(), 2) << "running, then succeeded";
    EXPECT_EQ(bootstrap->status().kind, HarnessBundledBootstrapStatusKind::succeeded);
    EXPECT_EQ(bootstrap->status().languageType, languageType);

    const models::HarnessManifest& m = installer->manifest;
    EXPECT_EQ(installer->languageType, languageType);
    EXPECT_EQ(m.manifestVersion, QStringLiteral("asset:7"));
    EXPECT_EQ(m.layer, QStringLiteral("velmora"));
    EXPECT_EQ(m.clientPlatform, QStringLiteral("desktop"));
    EXPECT_EQ(m.executionProfile, QStringLiteral("full"));
    EXPECT_EQ(m.languageType, languageType);
    EXPECT_EQ(m.plugins[0].packageUrl, QStringLiteral("https://cdn.invalid/p/clinical-tools.zip"));
    EXPECT_EQ(m.plugins[0].sha256, QStringLiteral("aa"));
    EXPECT_TRUE(m.plugins[0].enabled);
    EXPECT_FALSE(m.scenarios[0].enabled) << "status 0";
    EXPECT_EQ(m.kbs.size(), 1) << "a member that is no object is dropped";

    ASSERT_EQ(installer->installed.size(), 4u);
    const InstalledArchive& skill = installer->installed[1];
    EXPECT_EQ(skill.kind, HarnessPackageKind::skill);
    EXPECT_EQ(skill.id, u"pdf-reader");
    EXPECT_EQ(skill.bytes, QByteArray("PK-skills/pdf-reader.zip")) << "served from skills/";
    const QFileInfo file(skill.file);
    EXPECT_TRUE(file.fileName().startsWith(u"harness_asset_"));
    EXPECT_TRUE(file.fileName().endsWith(u"_pdf-reader.zip"));
    EXPECT_FALSE(file.exists());
    EXPECT_EQ(QFileInfo(file.absolutePath()).permissions() &
                  (QFile::ReadGroup | QFile::ReadOther | QFile::ExeGroup | QFile::ExeOther),
              QFile::Permissions());

    ASSERT_TRUE(testing_support::waitUntil([&] { return persisted().has_value(); }));
    const Json stored = *persisted();
    QStringList keys;
    for (auto it = stored.begin(); it != stored.end(); ++it)
        keys << QString::fromStdString(it.key());
    EXPECT_EQ(keys, QStringList({"status", "code", "message", "operationId", "updatedAt"}));
    ASSERT_TRUE(
        testing_support::waitUntil([&] { return (*persisted())["status"] == "succeeded"; }));
    EXPECT_EQ((*persisted())["operationId"], "harness-bundled-assets-1-windows");
    EXPECT_TRUE((*persisted())["code"].is_null());
    EXPECT_TRUE(
        QString::fromStdString((*persisted())["updatedAt"].get<std::string>()).endsWith(u'Z'));
}

TEST_F(HarnessBundledBootstrapTest, RunsEveryCheckInOrderWithItsCode) {
    const struct {
        const char* name;
        std::function<void(HarnessBundledBootstrapTest&)> change;
        const char* code;
    } cases[] = {
        {"another app version", [](auto& t) { t.catalog["appVersionCode"] = 50; },
         "catalog_contract_mismatch"},
        {"another schema", [](auto& t) { t.catalog["schemaVersion"] = 1; },
         "catalog_contract_mismatch"},
        {"another client", [](auto& t) { t.catalog["clientAppCode"] = "x"; },
         "catalog_contract_mismatch"},
        {"no resources", [](auto& t) { t.catalog.erase("resources"); }, "invalid_catalog"},
        {"no network", [](auto& t) { t.catalog["resources"].erase("internal"); },
         "invalid_catalog"},
        {"another language type", [](auto& t) { t.entry()["targetLanguageType"] = 3; },
         "language_mapping_mismatch"},
        {"another language code", [](auto& t) { t.entry()["targetLanguageCode"] = "sca"; },
         "language_mapping_mismatch"},
        {"blank manifest asset", [](auto& t) { t.entry()["manifestAsset"] = "  "; },
         "invalid_catalog"},
        {"neighbouring tenant",
         [](auto& t) {
             t.entry()["manifestAsset"] = "assets/harness/internal/other/res/manifest.json";
         },
         "asset_path_not_allowed"},
        {"another artifact root", [](auto& t) { t.entry()["artifactRoot"] = "assets/harness/"; },
         "asset_path_not_allowed"},
        {"wrong digest", [](auto& t) { t.entry()["manifestSha256"] = std::string(64, 'a'); },
         "manifest_digest_mismatch"},
        {"another merchant", [](auto& t) { t.entry()["sourceMerchant"] = "other"; },
         "suite_mismatch"},
        {"another suite version", [](auto& t) { t.entry()["suiteVersion"] = "2025"; },
         "suite_mismatch"},
        {"source language as text", [](auto& t) { t.entry()["sourceLanguageType"] = "1"; },
         "invalid_catalog"},
        {"skill of another language", [](auto& t) { t.manifest["skills"][0]["languageType"] = 2; },
         "source_language_mismatch"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        prepare();
        c.change(*this);
        writeAssets();
        auto bootstrap = service();
        try {
            runTask(bootstrap->installForLanguage(languageType));
            ADD_FAILURE() << "installed";
        } catch (const models::HarnessBundledManifestException& e) {
            EXPECT_EQ(e.code(), QString::fromUtf8(c.code));
        }
        EXPECT_EQ(bootstrap->status().kind, HarnessBundledBootstrapStatusKind::failed);
        EXPECT_EQ(bootstrap->status().code, QString::fromUtf8(c.code));
        EXPECT_TRUE(installer->installed.empty());
    }
}

TEST_F(HarnessBundledBootstrapTest, AcceptsWhatThePartsAllow) {
    manifest["scenarios"][0]["languageType"] = 99;
    writeAssets();
    entry()["manifestSha256"] = QString::fromStdString(entry()["manifestSha256"].get<std::string>())
                                    .toUpper()
                                    .toStdString();
    writeAsset(QStringLiteral("assets/harness/catalog.json"),
               QByteArray::fromStdString(catalog.dump()));
    EXPECT_TRUE(runTask(service()->installForLanguage(languageType)))
        << "an upper-case digest and a scenario of another language pass";
}

TEST_F(HarnessBundledBootstrapTest, ASuiteTheCatalogDoesNotDeclareIsNoError) {
    catalog["resources"]["internal"].erase("demo");
    writeAssets();
    auto bootstrap = service();
    EXPECT_EQ(runTask(bootstrap->installForLanguage(languageType)), std::nullopt);
    EXPECT_EQ(bootstrap->status().kind, HarnessBundledBootstrapStatusKind::notBundled);
    EXPECT_EQ(bootstrap->status().code, QStringLiteral("language_not_bundled"));
    EXPECT_EQ(bootstrap->status().message,
              QStringLiteral("No bundled Harness suite is declared for internal/demo/res."));
    ASSERT_TRUE(testing_support::waitUntil(
        [&] { return persisted() && (*persisted())["code"] == "language_not_bundled"; }));
    EXPECT_TRUE((*persisted())["operationId"].is_null());

    writeAsset(QStringLiteral("assets/harness/catalog.json"), "{not json");
    EXPECT_ANY_THROW(runTask(bootstrap->installForLanguage(languageType)));
    EXPECT_EQ(bootstrap->status().code, QStringLiteral("bundled_bootstrap_failed"));
}

TEST_F(HarnessBundledBootstrapTest, UnsafeArchiveNamesCountAsFailedPackages) {
    manifest["plugins"][0]["artifactUrl"] = "https://cdn.invalid/p/";
    manifest["kbs"][0]["artifactUrl"] = "https://cdn.invalid/guide.tar";
    writeAssets();
    auto bootstrap = service();
    const auto summary = runTask(bootstrap->installForLanguage(languageType));
    ASSERT_TRUE(summary);
    EXPECT_EQ(summary->failed, 2);
    EXPECT_EQ(installer->errors.size(), 2);
    EXPECT_TRUE(installer->errors[0].contains(u"invalid_artifact_name"));
    EXPECT_EQ(bootstrap->status().kind, HarnessBundledBootstrapStatusKind::failed);
    EXPECT_EQ(bootstrap->status().code, QStringLiteral("bundled_package_install_failed"));
    EXPECT_EQ(bootstrap->status().message,
              QStringLiteral("2 bundled package(s) failed to install."));
    EXPECT_TRUE(bootstrap->status().summary);
}

TEST_F(HarnessBundledBootstrapTest, RunsAfterLoginOverTheShippedCatalogAndIsReleasedByTheTeardown) {
    auto& locator = framework::getIt();
    locator.registerSingleton(std::shared_ptr<framework::AuthStore>(newStore()));
    locator.registerSingleton(std::make_shared<framework::LanguageStore>(
        std::make_shared<framework::AppRepository>(prefs)));
    locator.registerSingleton(prefStore);
    locator.registerSingleton<models::HarnessBundledArchiveInstaller>(installer);
    client::RegistrationModule module = client::resourceRegistryRegistration();
    module.startup.clear();
    runTask(client::CompositionRoot::bootstrap({module}, {}));

    runTask(client::CompositionRoot::postLogin(QStringLiteral("5")));
    ASSERT_TRUE(locator.isRegistered<HarnessBundledBootstrapService>());
    EXPECT_EQ(locator.get<HarnessBundledBootstrapService>()->status().kind,
              HarnessBundledBootstrapStatusKind::notBundled)
        << "the shipped catalog is valid and declares no suite";
    runTask(client::CompositionRoot::teardownAccount());
    EXPECT_FALSE(locator.isRegistered<HarnessBundledBootstrapService>());
    client::CompositionRoot::reset();
    locator.reset();
}

}  // namespace
