#include "agent_benches/zareve/authoring/zareve_authoring_local_draft_store.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>

#include "agent_benches/zareve/authoring/zareve_authoring_runtime.h"
#include "agent_benches/zareve/common/zareve_bench_errors.h"
#include "agent_benches/zareve/zareve_bench_records.h"
#include "framework/core/errors.h"
#include "support/run_task.h"

namespace agent_benches {
namespace {

using testing_support::runTask;

ZareveAuthoringDelivery draftNamed(const QString& draftId, qint64 baseRevision = 0,
                                   const QString& diagnostic = "first") {
    ZareveAuthoringDelivery d;
    d.draftId = draftId;
    d.baseRevision = baseRevision;
    d.inputDigest = "sha256:" + QString(64, QChar('d'));
    d.specialtyProfile = "cardiology";
    d.evidenceRefs = {{"source.pubmed-1", "pubmed-1", "sha256:" + QString(64, QChar('c')), "PMID:1",
                       ZareveEvidenceAvailability::metadataOnly}};
    ZareveDraftResource resource;
    resource.resourceId = "guideline.htn";
    resource.resourceType = "guideline";
    resource.name = "高血压指南";
    resource.sourceRefs = {"source.pubmed-1"};
    d.resources = {resource};
    d.diagnostics = {diagnostic};
    return d;
}

QStringList filesUnder(const QString& root) {
    QStringList files;
    QDirIterator it(root, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) files << QDir(root).relativeFilePath(it.next());
    files.sort();
    return files;
}

Json parsedFile(const QString& path) {
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
    return framework::json::parse(file.readAll());
}

TEST(ZareveLocalDraftBindingTest, EveryIdMustBeStable) {
    const ZareveAuthoringLocalDraftBinding binding(42, "kb-1", "ws-7");
    EXPECT_EQ(binding.toJson().dump(),
              R"({"accountId":"42","libraryId":"kb-1","projectId":"research-zareve-library",)"
              R"("workspaceId":"ws-7"})");
    const struct {
        qint64 account;
        QString library, workspace, message;
    } cases[] = {
        {-1, "kb-1", "ws", "Zareve local draft binding: -1"},
        {1, "kb/1", "ws", "Zareve local draft binding: kb/1"},
        {1, "kb-1", "a/b", "Zareve local draft binding: a/b"},
        {1, "kb-1", ".ws", "Zareve local draft binding: .ws"},
    };
    for (const auto& c : cases) {
        try {
            ZareveAuthoringLocalDraftBinding(c.account, c.library, c.workspace);
            ADD_FAILURE() << c.message.toStdString();
        } catch (const ZareveArgumentError& e) {
            EXPECT_EQ(e.code(), c.message);
        }
    }
}

class ZareveDraftStoreTest : public ::testing::Test {
protected:
    QTemporaryDir root;
    FileZareveAuthoringDraftStore store{ZareveAuthoringLocalDraftBinding(42, "kb-1", "ws-7"),
                                        root.path()};
};

TEST_F(ZareveDraftStoreTest, SavesOneFilePerDraftInItsPartition) {
    runTask(store.save(draftNamed("draft-1", 0, "first")));
    runTask(store.save(draftNamed("draft-1", 1, "second")));
    runTask(store.save(draftNamed("draft..2")));
    EXPECT_EQ(filesUnder(root.path()),
              QStringList({"zareve-drafts/account-42/library-kb-1/project-research-zareve-library/"
                           "workspace-ws-7/draft-1.json",
                           "zareve-drafts/account-42/library-kb-1/project-research-zareve-library/"
                           "workspace-ws-7/draft..2.json"}));
    const Json file = parsedFile(QDir(store.directory()).filePath("draft-1.json"));
    std::vector<std::string> keys;
    for (auto it = file.begin(); it != file.end(); ++it) keys.push_back(it.key());
    EXPECT_EQ(keys, (std::vector<std::string>{"schemaVersion", "binding", "delivery"}));
    EXPECT_EQ(file["schemaVersion"], "zareve-authoring-local-draft/v1");
    EXPECT_EQ(file["binding"], store.binding().toJson());
    EXPECT_EQ(ZareveAuthoringDelivery::fromJson(file["delivery"]),
              draftNamed("draft-1", 1, "second"));

    try {
        runTask(store.save(draftNamed("../x")));
        ADD_FAILURE() << "saved a draft id with a separator";
    } catch (const ZareveArgumentError& e) {
        EXPECT_EQ(e.code(), "draftId: ../x");
    }
    EXPECT_EQ(filesUnder(root.path()).size(), 2);
}

TEST_F(ZareveDraftStoreTest, ControllerOpensSavesAndDiscards) {
    ZareveBenchDraftController controller(store);
    QSignalSpy changes(&controller, &ZareveBenchDraftController::changed);
    runTask(controller.saveLocal());
    EXPECT_EQ(changes.count(), 0);
    EXPECT_TRUE(filesUnder(root.path()).isEmpty());

    controller.open(draftNamed("draft-1", 5));
    EXPECT_TRUE(controller.unsaved());
    EXPECT_EQ(controller.openCount(), 1);
    controller.open(draftNamed("draft-1", 0, "second"));
    EXPECT_EQ(controller.editor()->revision(), 1);
    runTask(controller.saveLocal());
    EXPECT_TRUE(controller.saved());
    EXPECT_FALSE(controller.unsaved());
    // The saved draft names the revision the next delivery must base on.
    const Json saved = parsedFile(QDir(store.directory()).filePath("draft-1.json"));
    EXPECT_EQ(saved["delivery"]["baseRevision"], 1);
    EXPECT_EQ(controller.editor()->delivery().baseRevision, 0);

    const int before = changes.count();
    EXPECT_THROW(controller.open(draftNamed("draft-1", 0, "stale")), framework::StateError);
    EXPECT_EQ(controller.errorCode(), "zareve_authoring.delivery_conflict");
    EXPECT_EQ(changes.count(), before + 1);
    EXPECT_TRUE(controller.saved());
    EXPECT_EQ(controller.openCount(), 2);

    controller.discard();
    EXPECT_FALSE(controller.hasDraft());
    EXPECT_EQ(controller.errorCode(), "");
    EXPECT_FALSE(controller.saved());
    EXPECT_EQ(filesUnder(root.path()).size(), 1);
    controller.open(draftNamed("draft-2", 3));
    EXPECT_EQ(controller.editor()->revision(), 0);
    EXPECT_EQ(controller.openCount(), 3);
}

TEST(ZareveImportSummaryTest, ReadsItsRecordByName) {
    const Json record = Json::parse(R"({"importId":"imp-1","fileName":"指南.pdf","fileType":"pdf",
        "status":"approved","importedAt":"2026-01-31T08:00:00.000000Z",
        "sourcePath":"/home/u/指南.pdf","contentPath":"imports/imp-1/content.md"})");
    const auto summary = ZareveImportedDocumentSummary::fromJson(record);
    EXPECT_EQ(summary.fileType, ZareveImportFileType::pdf);
    EXPECT_EQ(summary.status, ZareveImportStatus::approved);
    EXPECT_EQ(summary.characterCount, 0);
    EXPECT_EQ(summary.errorCode, std::nullopt);
    EXPECT_EQ(ZareveImportedDocumentSummary::fromJson(summary.toJson()), summary);
    EXPECT_EQ(summary.toJson()["status"], "approved");

    for (const char* key : {"fileType", "status", "importId"}) {
        Json broken = record;
        broken[key] = key == std::string("importId") ? Json(3) : Json("docx");
        EXPECT_THROW(ZareveImportedDocumentSummary::fromJson(broken), framework::JsonTypeError)
            << key;
    }
}

}  // namespace
}  // namespace agent_benches
