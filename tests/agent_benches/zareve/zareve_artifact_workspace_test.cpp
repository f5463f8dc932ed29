#include "agent_benches/zareve/zareve_artifact_workspace.h"

#include <gtest/gtest.h>

#include <QSignalSpy>
#include <functional>

namespace agent_benches {
namespace {

// Two resources over one source, read strictly as a delivery would be.
ZareveAuthoringDelivery shownDraft(const std::function<void(Json&)>& change = {}) {
    Json j = Json::parse(R"({"schemaVersion": "zareve-authoring-delivery/v1", "draftId": "d1",
      "baseRevision": 0, "inputDigest": "sha256:)" +
                         std::string(64, 'd') + R"(",
      "specialtyProfile": "cardiology",
      "evidenceRefs": [{"sourceId": "source.b1", "batchId": "b1", "checksum": "sha256:)" +
                         std::string(64, 'c') + R"(", "locator": "PMID:1",
                         "availability": "metadata_only"}],
      "resources": [
        {"resourceId": "r1", "resourceType": "guideline", "name": "指南一", "origin": "model",
         "payload": {"dose": 1}, "sourceRefs": ["source.b1"], "uncertainties": []},
        {"resourceId": "r2", "resourceType": "guideline", "name": "指南二", "origin": "model",
         "payload": {}, "sourceRefs": ["source.b1"], "uncertainties": []}],
      "relations": [], "diagnostics": []})");
    if (change) change(j);
    return ZareveAuthoringDelivery::fromJson(j);
}

// The editor after the user's edit: the next revision of the same draft.
ZareveAuthoringEditor edited(const std::function<void(Json&)>& change) {
    ZareveAuthoringEditor editor(shownDraft());
    editor.acceptDelivery(shownDraft(change));
    return editor;
}

TEST(ZareveArtifactWorkspaceTest, ReportsWhereAnEditLeftTheBaseline) {
    const struct {
        const char* what;
        std::function<void(Json&)> change;
        QStringList paths;
    } cases[] = {
        {"name",
         [](Json& j) { j["resources"][0]["name"] = "指南一（修订）"; },
         {"$.resources[0].name"}},
        {"removed resource", [](Json& j) { j["resources"].erase(1); }, {"$.resources[1]"}},
        {"integer to real",
         [](Json& j) { j["resources"][0]["payload"]["dose"] = 1.0; },
         {"$.resources[0].payload.dose"}},
        {"added key",
         [](Json& j) { j["resources"][1]["payload"]["note"] = "x"; },
         {"$.resources[1].payload.note"}},
    };
    for (const auto& c : cases) {
        ZareveArtifactWorkspaceController controller;
        controller.update(1, ZareveAuthoringEditor(shownDraft()), false);
        auto snapshot = controller.snapshot();
        ASSERT_TRUE(snapshot);
        EXPECT_TRUE(snapshot->previewCurrent);
        EXPECT_TRUE(snapshot->changedPaths.isEmpty());

        controller.update(1, edited(c.change), false);
        snapshot = controller.snapshot();
        EXPECT_FALSE(snapshot->previewCurrent) << c.what;
        EXPECT_EQ(snapshot->changedPaths, c.paths) << c.what;
        EXPECT_EQ(snapshot->revision, 1);

        // A new delivery moves the baseline.
        controller.update(2, edited(c.change), false);
        EXPECT_TRUE(controller.isPreviewCurrent()) << c.what;
        EXPECT_TRUE(controller.snapshot()->changedPaths.isEmpty());
    }
}

TEST(ZareveArtifactWorkspaceTest, RevalidationGatesThePreview) {
    ZareveArtifactWorkspaceController controller;
    QSignalSpy changes(&controller, &ZareveArtifactWorkspaceController::changed);
    EXPECT_FALSE(controller.revalidate());
    EXPECT_EQ(controller.snapshot(), std::nullopt);

    ZareveAuthoringDelivery broken = shownDraft();
    broken.evidenceRefs.clear();
    controller.update(1, ZareveAuthoringEditor(broken), true);
    EXPECT_TRUE(controller.isPreviewCurrent());
    EXPECT_FALSE(controller.revalidate());
    EXPECT_FALSE(controller.isPreviewCurrent());
    EXPECT_EQ(controller.validationErrors(), QStringList({"evidenceRefs must be non-empty"}));

    controller.update(1, edited([](Json& j) { j["diagnostics"] = {"ok"}; }), true);
    EXPECT_FALSE(controller.isPreviewCurrent());
    EXPECT_TRUE(controller.revalidate());
    EXPECT_TRUE(controller.isPreviewCurrent());
    const auto snapshot = controller.snapshot();
    EXPECT_TRUE(snapshot->saved);
    EXPECT_TRUE(snapshot->hasMetadataOnlyEvidence());
    EXPECT_TRUE(snapshot->structuredJson().startsWith("{\n  \"schemaVersion\""));

    controller.update(0, std::nullopt, true);
    EXPECT_FALSE(controller.saved());
    EXPECT_FALSE(controller.hasDraft());
    EXPECT_TRUE(controller.validationErrors().isEmpty());
    EXPECT_EQ(changes.count(), 5);
}

}  // namespace
}  // namespace agent_benches
