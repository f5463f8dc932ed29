#include "client/features/zareve/research_zareve_bench_host.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <memory>

#include "agent_benches/zareve/authoring/zareve_authoring_protocol.h"
#include "agent_benches/zareve/common/zareve_bench_errors.h"
#include "agent_benches/zareve/sources/zareve_source_provider_router.h"
#include "framework/core/errors.h"
#include "framework/core/json/json.h"
#include "framework/platform/file_picker.h"
#include "models/api/zareve_admin_api.h"
#include "support/auth_store_fixture.h"
#include "support/test_files.h"
#include "velmora/core/path/unified_path_service.h"
#include "velmora/core/workspace/workspace_manager.h"
#include "velmora/data/storage/database_helper.h"
#include "velmora/support/app_data_home.h"
#include "zareve_host_test_support.h"

namespace {

using agent_benches::KnowledgeLibrary;
using agent_benches::ZareveBenchLibrary;
using agent_benches::ZareveLibraryLifecycle;
using client::ResearchZareveBenchHost;
using testing_support::runTask;
using testing_support::writeFile;
using zareve_host_testing::failureOf;

// Answers the several-files dialog with the paths it holds.
class PickingFilePicker : public framework::FilePicker {
public:
    QCoro::Task<std::optional<QString>> pickFolder(QWidget*, QString, QString) override {
        co_return std::nullopt;
    }
    QCoro::Task<std::optional<QString>> pickOpenFile(QWidget*, QString, QString) override {
        co_return std::nullopt;
    }
    QCoro::Task<QStringList> pickOpenFiles(QWidget*, QString, QString filter) override {
        filters << filter;
        QStringList answer = paths;
        co_return answer;
    }
    QCoro::Task<std::optional<QString>> pickSaveFile(QWidget*, QString, QString, QString) override {
        co_return std::nullopt;
    }
    QStringList paths;
    QStringList filters;
};

// The demo account signed in through the stand-in, its database and workspace registry below a
// fresh HOME, and the host over the real path service.
class ResearchZareveBenchHostTest : public testing_support::AuthStoreTest {
protected:
    void SetUp() override {
        AuthStoreTest::SetUp();
        _home = std::make_unique<velmora_testing::AppDataHome>(_dir.filePath("home"));
        velmora::WorkspaceManager::instance().resetForTesting();
        velmora::DatabaseHelper::instance().resetForTesting();
        auth = std::shared_ptr<framework::AuthStore>(store.get(), [](auto*) {});
    }
    void TearDown() override {
        velmora::WorkspaceManager::instance().resetForTesting();
        velmora::DatabaseHelper::instance().resetForTesting();
        _home.reset();
        AuthStoreTest::TearDown();
    }
    QString signIn() {
        loginDemo();
        account = QString::number(auth->userId());
        runTask(velmora::DatabaseHelper::instance().initForAccount(account));
        return account;
    }
    ResearchZareveBenchHost host() {
        return ResearchZareveBenchHost({
            .auth = auth,
            .preferences = prefStore,
            .workspaces = &velmora::WorkspaceManager::instance(),
            .knowledgeBasesDir =
                [](QString id) {
                    return velmora::UnifiedPathService::instance().getAccountKnowledgeBasesDir(id);
                },
            .initializeAccount =
                [this](QString id) -> QCoro::Task<velmora::AccountInitializationResult> {
                initialized.append(id);
                co_return initializeOk ? velmora::AccountInitializationResult::success()
                                       : velmora::AccountInitializationResult::failure("db");
            },
            .picker = picker,
            .admin = std::make_shared<models::ZareveAdminApi>(dio),
            .webSearchKey = [this]() -> QCoro::Task<std::optional<QString>> {
                co_return std::optional<QString>(webSearchKey);
            },
        });
    }
    QString kbs() const {
        return velmora::UnifiedPathService::instance().getAccountKnowledgeBasesDir(account);
    }
    // A record of this account (or `owner`) written as "kb.json" of <kbs>/<folder>.
    void writeRecord(const QString& folder, const QString& id, const QString& name,
                     const QString& updatedAt, const QString& owner = {},
                     const char* extraKey = nullptr) {
        const QString subject = owner.isEmpty() ? "user:" + account : owner;
        KnowledgeLibrary library(
            id, name, {}, "sleep", {agent_benches::ZareveLibraryOwnerKind::expert, subject},
            ZareveLibraryLifecycle::draft, {{subject, agent_benches::ZareveLibraryRole::author}},
            "local-kb-v1", updatedAt);
        framework::Json json = library.toJson();
        if (extraKey) json[extraKey] = "x";
        writeFile(kbs() + "/" + folder + "/kb.json", QByteArray::fromStdString(json.dump(2)));
    }
    static QStringList idsOf(const QList<ZareveBenchLibrary>& list) {
        QStringList ids;
        for (const auto& entry : list) ids << entry.library.libraryId();
        return ids;
    }

    std::shared_ptr<framework::AuthStore> auth;
    std::shared_ptr<PickingFilePicker> picker = std::make_shared<PickingFilePicker>();
    QString account;
    QStringList initialized;
    bool initializeOk = true;
    std::optional<QString> webSearchKey;

private:
    QTemporaryDir _dir;
    std::unique_ptr<velmora_testing::AppDataHome> _home;
};

TEST_F(ResearchZareveBenchHostTest, EveryOperationNeedsASignedInAccount) {
    auto bench = host();
    const QString code = "state: zareve_bench.research_account_unavailable";
    EXPECT_EQ(failureOf(bench.listLibraries()), code);
    EXPECT_EQ(failureOf(bench.createLibrary({"名", "", "sleep"})), code);
}

TEST_F(ResearchZareveBenchHostTest, CreatingTheFirstLibraryMakesItsFolderAndRecordOnce) {
    signIn();
    auto bench = host();
    EXPECT_TRUE(runTask(bench.listLibraries()).isEmpty()) << "no kbs folder yet";
    const ZareveBenchLibrary created =
        runTask(bench.createLibrary({"  睡眠指南  ", "  说明 ", "sleep-care"}));
    const KnowledgeLibrary& record = created.library;
    EXPECT_EQ(record.name(), "睡眠指南");
    EXPECT_EQ(record.description(), "说明");
    EXPECT_EQ(record.owner().subjectRef, "user:" + account);
    EXPECT_EQ(record.lifecycle(), ZareveLibraryLifecycle::draft);
    EXPECT_EQ(record.datasetVersion(), "local-kb-v1");
    EXPECT_TRUE(record.updatedAt().endsWith('Z'));
    EXPECT_TRUE(created.launchable);
    EXPECT_EQ(created.statusText, ResearchZareveBenchHost::kAvailableText);
    const QString folder = kbs() + "/" + record.libraryId();
    for (const char* sub : {"artifacts", "drafts", "working", "zareve-candidates"})
        EXPECT_TRUE(QFileInfo(folder + "/" + sub).isDir()) << sub;
    QFile file(folder + "/kb.json");
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray text = file.readAll();
    EXPECT_TRUE(
        text.startsWith("{\n  \"schemaVersion\": \"zareve-user-workbench/v1\",\n  "
                        "\"libraryId\""))
        << text.left(80).toStdString();
    EXPECT_EQ(KnowledgeLibrary::fromJson(framework::json::parse(text)), record);
    EXPECT_EQ(idsOf(runTask(bench.listLibraries())), QStringList{record.libraryId()});

    // An existing record is never rewritten.
    KnowledgeLibrary other("x", "另一个", {}, "sleep", record.owner(), record.lifecycle(),
                           record.acl(), "local-kb-v1", record.updatedAt());
    ResearchZareveBenchHost::initializeKnowledgeBaseDirectory(folder, other);
    file.seek(0);
    EXPECT_EQ(file.readAll(), text);
}

TEST_F(ResearchZareveBenchHostTest, CreationRefusesBadNamesDescriptionsAndSpecialties) {
    signIn();
    auto bench = host();
    const QString exactly2000 = QString(2000, u'字');
    struct Case {
        const char* name;
        agent_benches::ZareveBenchLibraryCreationRequest request;
        bool accepted;
    };
    const Case cases[] = {
        {"blank name", {"   ", "", "sleep"}, false},
        {"2001 characters after trimming", {"名", " " + exactly2000 + "多 ", "sleep"}, false},
        {"2000 characters after trimming", {"名", "  " + exactly2000 + "  ", "sleep"}, true},
        {"specialty of one letter", {"名", "", "a"}, true},
        {"specialty beginning with a digit", {"名", "", "1sleep"}, false},
        {"specialty in upper case", {"名", "", "Sleep"}, false},
        {"specialty with an underscore", {"名", "", "sleep_care"}, false},
        {"specialty of 128 characters", {"名", "", "a" + QString(127, u'b')}, true},
        {"specialty of 129 characters", {"名", "", "a" + QString(128, u'b')}, false},
        {"specialty with a blank, not trimmed", {"名", "", " sleep"}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(failureOf(bench.createLibrary(c.request)),
                  c.accepted ? "succeeded" : "argument: zareve_bench.library_creation_invalid");
    }
}

// The listing keeps the account's own well-formed records, drops the rest without a word,
// marks the archived ids, and orders by "updatedAt" then by name.
TEST_F(ResearchZareveBenchHostTest, TheListingKeepsValidOwnRecordsInOrder) {
    signIn();
    writeRecord("old", "old", "乙", "2026-01-01T00:00:00.000Z");
    writeRecord("new", "new", "丙", "2026-03-01T00:00:00.000000Z");
    writeRecord("same-b", "same-b", "b", "2026-02-01T00:00:00.000Z");
    writeRecord("same-a", "same-a", "a", "2026-02-01T00:00:00Z");
    writeRecord("legacy", "legacy", "legacy", "2025-12-01T00:00:00.000Z", {}, "storageKind");
    writeRecord("extra", "extra", "x", "2026-01-01T00:00:00.000Z", {}, "colour");
    writeRecord("foreign", "foreign", "x", "2026-01-01T00:00:00.000Z", "user:999999");
    writeRecord("renamed", "another-id", "x", "2026-01-01T00:00:00.000Z");
    writeFile(kbs() + "/broken/kb.json", "{not json");
    QDir().mkpath(kbs() + "/empty");
    ASSERT_TRUE(QFile::link(kbs() + "/old", kbs() + "/linked"));
    runTask(prefStore->setStringList(ResearchZareveBenchHost::kArchivedKeyPrefix + account,
                                     {"old", "absent"}));

    const QList<ZareveBenchLibrary> listed = runTask(host().listLibraries());
    EXPECT_EQ(idsOf(listed), (QStringList{"new", "same-a", "same-b", "old", "legacy"}));
    const ZareveBenchLibrary& archived = listed.at(3);
    EXPECT_EQ(archived.library.lifecycle(), ZareveLibraryLifecycle::archived);
    EXPECT_FALSE(archived.launchable);
    EXPECT_EQ(archived.statusText, ResearchZareveBenchHost::kArchivedText);
    QFile record(kbs() + "/old/kb.json");
    ASSERT_TRUE(record.open(QIODevice::ReadOnly));
    EXPECT_TRUE(record.readAll().contains("\"draft\"")) << "archiving writes nothing";
    EXPECT_EQ(failureOf(host().resolveBinding(archived)),
              "state: zareve_bench.research_library_unavailable");
}

TEST_F(ResearchZareveBenchHostTest, AnUnreadableLibraryFolderEndsTheListing) {
    signIn();
    writeRecord("locked", "locked", "锁", "2026-01-01T00:00:00.000Z");
    ASSERT_TRUE(QFile::setPermissions(kbs() + "/locked", QFileDevice::WriteOwner));
    const QString failure = failureOf(host().listLibraries());
    QFile::setPermissions(kbs() + "/locked",
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    if (QFileInfo(kbs() + "/locked").isReadable() && failure == "succeeded")
        GTEST_SKIP() << "running as a user who reads any folder";
    EXPECT_TRUE(failure.startsWith("io: ")) << failure.toStdString();
}

// The binding initialises the account, switches the registry to it, registers the library's
// workspace once and makes it current.
TEST_F(ResearchZareveBenchHostTest, TheBindingRegistersTheLibraryWorkspaceOnce) {
    signIn();
    auto bench = host();
    const ZareveBenchLibrary library = runTask(bench.createLibrary({"睡眠", "", "sleep"}));
    auto& workspaces = velmora::WorkspaceManager::instance();

    initializeOk = false;
    EXPECT_EQ(failureOf(bench.resolveBinding(library)),
              "state: zareve_bench.research_account_runtime_initialize_failed");
    initializeOk = true;

    const agent_benches::ZareveBenchWorkspaceBinding first = runTask(bench.resolveBinding(library));
    EXPECT_EQ(workspaces.currentAccount(), account);
    EXPECT_EQ(first.hostId(), "research-desktop");
    EXPECT_EQ(first.workspacePath(), kbs() + "/" + library.library.libraryId());
    EXPECT_EQ(first.authoring().libraryId(), library.library.libraryId());
    EXPECT_EQ(first.authoring().projectId(), "research-zareve-library");
    EXPECT_EQ(first.authoring().subject().profileType, "account");
    EXPECT_EQ(first.authoring().subject().profileId, auth->userId());
    ASSERT_TRUE(workspaces.currentWorkspace());
    EXPECT_EQ(workspaces.currentWorkspace()->id, first.authoring().workspaceId());
    EXPECT_EQ(workspaces.currentWorkspace()->name, "Zareve 睡眠");
    const framework::Json& metadata = workspaces.currentWorkspace()->metadata;
    EXPECT_EQ(metadata.value("domain", ""), "zareve-bench");
    EXPECT_EQ(metadata.value("knowledgeBasePathKind", ""), "account-local-kb");
    const qsizetype registered = workspaces.workspaces().size();

    const agent_benches::ZareveBenchWorkspaceBinding second =
        runTask(bench.resolveBinding(library));
    EXPECT_EQ(second, first);
    EXPECT_EQ(workspaces.workspaces().size(), registered) << "no second registration";
    EXPECT_EQ(initialized.size(), 3);
}

// The picked documents import in the dialog's order, a blank path skipped; a cancelled dialog
// imports nothing.
TEST_F(ResearchZareveBenchHostTest, PickedDocumentsImportInTheirOrder) {
    signIn();
    auto bench = host();
    const ZareveBenchLibrary library = runTask(bench.createLibrary({"睡眠", "", "sleep"}));
    const agent_benches::ZareveBenchWorkspaceBinding binding =
        runTask(bench.resolveBinding(library));
    EXPECT_TRUE(runTask(bench.importFiles({binding})).isEmpty()) << "cancelled";
    EXPECT_TRUE(picker->filters.first().contains("*.txt *.md *.pdf"));

    writeFile(binding.workspacePath() + "/../picked/b.md", "乙");
    writeFile(binding.workspacePath() + "/../picked/a.txt", "甲");
    picker->paths = {binding.workspacePath() + "/../picked/b.md", "  ",
                     binding.workspacePath() + "/../picked/a.txt"};
    const auto imported = runTask(bench.importFiles({binding}));
    ASSERT_EQ(imported.size(), 2);
    EXPECT_EQ(imported.at(0).fileName, "b.md");
    EXPECT_EQ(imported.at(1).fileName, "a.txt");
    EXPECT_EQ(runTask(bench.listImports(binding)).size(), 2);
    const auto detail = runTask(bench.readImport(binding, imported.at(1).importId));
    ASSERT_TRUE(detail);
    EXPECT_EQ(detail->content, "甲\n");
    EXPECT_EQ(failureOf(bench.readImport(binding, "../a")), "state: zareve_import.invalid_id");
    EXPECT_EQ(runTask(bench.setStatus(binding, imported.at(0).importId,
                                      agent_benches::ZareveImportStatus::rejected))
                  .status,
              agent_benches::ZareveImportStatus::rejected);

    picker->paths = {binding.workspacePath() + "/../picked/b.md",
                     binding.workspacePath() + "/../picked/none.txt"};
    EXPECT_EQ(failureOf(bench.importFiles({binding})), "state: zareve_import.source_unavailable");
    EXPECT_EQ(runTask(bench.listImports(binding)).size(), 3) << "the first one stays";
}

// A library with two imported documents, one approved, bound for the bench.
class ResearchZareveApprovedBuildTest : public ResearchZareveBenchHostTest {
protected:
    void SetUp() override {
        ResearchZareveBenchHostTest::SetUp();
        signIn();
        host_.emplace(host());
        library.emplace(runTask(bench().createLibrary({"睡眠", "", "sleep"})));
        binding.emplace(runTask(bench().resolveBinding(*library)));
        root = binding->workspacePath();
        writeFile(root + "/../picked/guide.md", "# 指南\n规律作息");
        writeFile(root + "/../picked/notes.txt", "备注");
        picker->paths = {root + "/../picked/guide.md", root + "/../picked/notes.txt"};
        const auto imported = runTask(bench().importFiles({*binding}));
        approved = imported.at(0).importId;
        pending = imported.at(1).importId;
        runTask(bench().setStatus(*binding, approved, agent_benches::ZareveImportStatus::approved));
    }
    agent_benches::ZareveImportStatus statusOf(const QString& id) {
        return runTask(bench().readImport(*binding, id))->summary.status;
    }

    std::optional<ResearchZareveBenchHost> host_;
    ResearchZareveBenchHost& bench() { return *host_; }
    std::optional<ZareveBenchLibrary> library;
    std::optional<agent_benches::ZareveBenchWorkspaceBinding> binding;
    QString root;
    QString approved;
    QString pending;
};

TEST_F(ResearchZareveApprovedBuildTest, TheApprovedImportsBecomeTheActiveDatabase) {
    const agent_benches::ZareveLibraryOverview before = runTask(bench().loadOverview(*library));
    EXPECT_EQ(before.releaseId, "local-kb-v1");
    EXPECT_EQ(before.profileLabel, "本地知识库尚未生成可浏览 SQLite 制品");
    EXPECT_FALSE(before.artifactPath);
    EXPECT_FALSE(runTask(bench().isDatabaseCurrent(*binding)));

    runTask(bench().buildApproved(*binding, {approved}));
    EXPECT_EQ(statusOf(approved), agent_benches::ZareveImportStatus::built);
    EXPECT_EQ(statusOf(pending), agent_benches::ZareveImportStatus::pending);
    const framework::Json manifest = framework::json::parse(
        zareve_host_testing::bytesOf(root + "/imports/approved-manifest.json"));
    EXPECT_EQ(manifest.at("schemaVersion"), "zareve-user-import-approved/v1");
    ASSERT_EQ(manifest.at("items").size(), 1u);
    EXPECT_EQ(manifest.at("items").at(0).at("importId"), approved.toStdString());
    EXPECT_TRUE(QFile::exists(root + "/build/zareve.db"));
    EXPECT_TRUE(runTask(bench().isDatabaseCurrent(*binding)));

    const agent_benches::ZareveLibraryOverview overview = runTask(bench().loadOverview(*library));
    EXPECT_EQ(overview.resourceCount, 1);
    EXPECT_EQ(overview.evidenceDocumentCount, 1) << "counted from the rows: the manifest has none";
    EXPECT_EQ(overview.relationCount, 0);
    EXPECT_EQ(overview.profileLabel, "development · 只读预览");
    EXPECT_TRUE(
        overview.releaseId.startsWith("candidate:user-import-" + library->library.libraryId()))
        << overview.releaseId.toStdString();
    EXPECT_EQ(overview.artifactPath, root + "/build");
    ASSERT_EQ(overview.resources.size(), 1);
    EXPECT_EQ(overview.resources.first().name, "guide.md");
    EXPECT_EQ(overview.resourceTypeCounts,
              (QList<std::pair<QString, qint64>>{{QStringLiteral("evidence"), 1}}));
    EXPECT_EQ(overview.evidence.first().title, "Source source.user-import-" + approved);

    // The digest follows the approved material, not the statuses.
    runTask(bench().setStatus(*binding, pending, agent_benches::ZareveImportStatus::approved));
    EXPECT_FALSE(runTask(bench().isDatabaseCurrent(*binding))) << "another approved import";
    runTask(bench().setStatus(*binding, pending, agent_benches::ZareveImportStatus::rejected));
    EXPECT_TRUE(runTask(bench().isDatabaseCurrent(*binding)));
    QFile::remove(root + "/build/zareve-build-state.json");
    EXPECT_FALSE(runTask(bench().isDatabaseCurrent(*binding)));
}

TEST_F(ResearchZareveApprovedBuildTest, OnlyApprovedImportsBuildAndNothingIsNothing) {
    EXPECT_EQ(failureOf(bench().buildApproved(*binding, {approved, pending})),
              "state: zareve_import.approval_required");
    EXPECT_FALSE(QFile::exists(root + "/imports/approved-manifest.json")) << "no file written";
    EXPECT_EQ(failureOf(bench().buildApproved(*binding, {"../x"})),
              "state: zareve_import.invalid_id");

    EXPECT_EQ(failureOf(bench().buildApproved(*binding, {})),
              "state: zareve_import.no_approved_items");
    const framework::Json manifest = framework::json::parse(
        zareve_host_testing::bytesOf(root + "/imports/approved-manifest.json"));
    EXPECT_TRUE(manifest.at("items").empty());
    EXPECT_EQ(statusOf(approved), agent_benches::ZareveImportStatus::approved);
    EXPECT_FALSE(QFile::exists(root + "/build/zareve.db"));
}

TEST_F(ResearchZareveApprovedBuildTest, TheTreeShowsTheBenchsFoldersOnly) {
    for (const char* hidden :
         {"build", "runs", "cache", "source-staging", "zareve-drafts", "zareve-sync"})
        QDir().mkpath(root + "/" + hidden);
    writeFile(root + "/zareve-candidates/z.txt", "z");
    writeFile(root + "/zareve-candidates/A/b.txt", "b");
    ASSERT_TRUE(QFile::link(root + "/kb.json", root + "/working/link"));
    const agent_benches::ZareveLibraryFileTree tree = runTask(bench().listFiles(*binding));
    QStringList top;
    for (const auto& node : tree.root.children) top << node.name;
    EXPECT_EQ(top, (QStringList{"artifacts", "drafts", "imports", "working", "zareve-candidates",
                                "kb.json"}));
    EXPECT_EQ(tree.root.relativePath, "");
    const auto& candidates = tree.root.children.at(4);
    ASSERT_EQ(candidates.children.size(), 2);
    EXPECT_EQ(candidates.children.at(0).relativePath, "zareve-candidates/A");
    EXPECT_TRUE(candidates.children.at(0).isDirectory);
    EXPECT_EQ(candidates.children.at(1).name, "z.txt");
    EXPECT_FALSE(tree.root.children.at(3).children.first().isDirectory) << "a link is a file";

    QDir(root).removeRecursively();
    EXPECT_EQ(failureOf(bench().listFiles(*binding)),
              "state: zareve_bench.knowledge_base_directory_missing");
}

// A save replaces an existing file of the library and never reaches outside it, also through a
// link inside the library.
TEST_F(ResearchZareveApprovedBuildTest, SavingStaysInsideTheLibrary) {
    writeFile(root + "/drafts/note.md", "旧");
    runTask(bench().saveFile(*binding, "新内容", "drafts/note.md"));
    EXPECT_EQ(zareve_host_testing::bytesOf(root + "/drafts/note.md"), QString("新内容").toUtf8());

    const QString outsideDir = QFileInfo(root).path() + "/outside";
    writeFile(outsideDir + "/secret.md", "机密");
    ASSERT_TRUE(QFile::link(outsideDir, root + "/working/escape"));
    ASSERT_TRUE(QFile::link(outsideDir + "/secret.md", root + "/working/secret.md"));
    const QString outside = "state: zareve_bench.file_path_outside_knowledge_base";
    struct Case {
        QString path;
        QString failure;
    };
    const Case cases[] = {
        {"../outside/secret.md", outside},
        {"..\\outside\\secret.md", outside},
        {"drafts/../../outside/secret.md", outside},
        {outsideDir + "/secret.md", outside},
        {"working/escape/secret.md", outside},
        {"working/secret.md", outside},
        {"drafts/missing.md", "state: zareve_bench.file_not_found"},
        {"drafts", "state: zareve_bench.file_not_found"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path.toStdString());
        EXPECT_EQ(failureOf(bench().saveFile(*binding, "x", c.path)), c.failure);
    }
    EXPECT_EQ(zareve_host_testing::bytesOf(outsideDir + "/secret.md"), QString("机密").toUtf8());
    EXPECT_FALSE(QFile::exists(root + "/drafts/missing.md"));
}

}  // namespace

namespace {

QStringList providerIdsOf(const agent_benches::ZareveBenchToolset& toolset) {
    QStringList ids;
    for (const auto& descriptor : toolset.sourceRouter->descriptors()) ids << descriptor.id;
    return ids;
}

// The toolset of a library: its providers by the web-search key, the specialty's pipeline text
// and the ports over the library's folder.
TEST_F(ResearchZareveBenchHostTest, TheToolsetsWebProvidersNeedAKey) {
    signIn();
    auto bench = host();
    const ZareveBenchLibrary library = runTask(bench.createLibrary({"睡眠", "", "sleep-care"}));
    const agent_benches::ZareveBenchWorkspaceBinding binding =
        runTask(bench.resolveBinding(library));
    const QStringList literature{"europepmc", "pubmed", "openalex_cn"};
    struct Case {
        std::optional<QString> key;
        QStringList ids;
    };
    const Case cases[] = {
        {std::nullopt, literature},
        {QStringLiteral("   "), literature},
        {QStringLiteral(" key-1 "), literature + QStringList{"bocha_web", "bocha_ai"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key.value_or("<none>").toStdString());
        webSearchKey = c.key;
        const agent_benches::ZareveBenchToolset toolset =
            runTask(bench.createToolset(binding, binding.authoring(), "ignored"));
        EXPECT_EQ(providerIdsOf(toolset), c.ids);
        EXPECT_EQ(
            toolset.normalizeUnavailableReason,
            "此自定义专类尚未登记 SpecialtyProfile 与 Pipeline；当前仅支持来源整理和本地草稿。");
        EXPECT_TRUE(toolset.jobPort && toolset.batchRecorder);
        EXPECT_EQ(toolset.normalizeLauncher, nullptr);
        const agent_benches::ZareveBenchPersistencePorts& ports = toolset.persistencePorts;
        EXPECT_TRUE(ports.candidateBuildPort && ports.candidateActivationPort &&
                    ports.remoteSyncPort && ports.syncLedgerStore && ports.remoteResourceVersions);
        EXPECT_NE(static_cast<void*>(ports.candidateBuildPort.get()),
                  static_cast<void*>(ports.candidateActivationPort.get()))
            << "two separate candidate ports";
    }
}

TEST_F(ResearchZareveBenchHostTest, ARegisteredSpecialtyGivesItsPipelineText) {
    signIn();
    auto bench = host();
    const ZareveBenchLibrary library = runTask(bench.createLibrary({"心血管", "", "cardiology"}));
    const agent_benches::ZareveBenchWorkspaceBinding binding =
        runTask(bench.resolveBinding(library));
    const agent_benches::ZareveBenchToolset toolset =
        runTask(bench.createToolset(binding, binding.authoring(), {}));
    EXPECT_EQ(toolset.normalizeUnavailableReason,
              "心血管专类的证据规范化流水线已登记，远端调度尚未开放。 当前平台需要已部署的远端 "
              "Python worker。");

    QDir(kbs() + "/" + library.library.libraryId()).removeRecursively();
    EXPECT_EQ(failureOf(bench.createToolset(binding, binding.authoring(), {})),
              "state: zareve_bench.research_library_not_found")
        << "a library no longer listed";
}

TEST_F(ResearchZareveBenchHostTest, TheRemoteVersionsCoverEveryPageOfTheLibrary) {
    signIn();
    auto bench = host();
    const ZareveBenchLibrary library = runTask(bench.createLibrary({"大库", "", "sleep-care"}));
    const QString id = library.library.libraryId();
    const agent_benches::ZareveBenchWorkspaceBinding binding =
        runTask(bench.resolveBinding(library));
    models::ZareveAdminApi api(dio);
    const auto send = [&](int i, const char* operation, std::optional<int> expected) {
        framework::Json body{{"clientRequestId", QStringLiteral("req-%1-%2").arg(i).arg(operation)},
                             {"libraryId", id},
                             {"operation", operation},
                             {"resource",
                              {{"resourceId", QStringLiteral("res-%1").arg(i)},
                               {"name", QStringLiteral("资源 %1").arg(i)}}}};
        if (expected) body["expectedVersion"] = *expected;
        runTask(api.syncZareveResourceDraft(body));
    };
    for (int i = 0; i < 105; ++i) send(i, "create", std::nullopt);
    send(104, "update", 1);

    const agent_benches::ZareveBenchToolset toolset =
        runTask(bench.createToolset(binding, binding.authoring(), {}));
    const QMap<QString, qint64> versions = runTask(
        toolset.persistencePorts.remoteResourceVersions(agent_benches::ZareveAuthoringDelivery{}));
    EXPECT_EQ(versions.size(), 105) << "past the first page of 100";
    EXPECT_EQ(versions.value("res-0"), 1);
    EXPECT_EQ(versions.value("res-104"), 2);
    EXPECT_EQ(server->requestsTo("/workbench/queryZareveResources").size(), 2);
}

}  // namespace
