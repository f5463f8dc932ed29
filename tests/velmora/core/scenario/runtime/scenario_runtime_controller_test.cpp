#include "velmora/core/scenario/runtime/scenario_runtime_controller.h"

#include <gtest/gtest.h>

#include <QSignalSpy>

namespace {

using framework::Json;
using velmora::ScenarioRuntimeController;

TEST(ScenarioRuntimeControllerTest, FormWritesKeepTheirSourceAndEveryWriteNotifies) {
    ScenarioRuntimeController controller;
    QSignalSpy formChanged(&controller, &ScenarioRuntimeController::formValueChanged);
    QSignalSpy metadataChanged(&controller, &ScenarioRuntimeController::formMetadataChanged);
    QSignalSpy uiChanged(&controller, &ScenarioRuntimeController::uiValueChanged);

    controller.setFormValue("name", "Li");
    EXPECT_EQ(controller.snapshotFormState(), (Json{{"name", "Li"}}));
    EXPECT_EQ(controller.formFieldMetadata(), (Json{{"name", {{"source", "user"}}}}));
    controller.mergeFormState(Json{{"name", "X"}, {"age", 30}});
    EXPECT_EQ(controller.formFieldMetadata(),
              (Json{{"name", {{"source", "initial"}}}, {"age", {{"source", "initial"}}}}));
    controller.setFormValueWithMetadata("age", 30, "ocr");
    EXPECT_EQ(controller.formFieldMetadata()["age"], (Json{{"source", "ocr"}}));
    // The unchanged value of "age" still notifies.
    EXPECT_EQ(formChanged.count(), 4);
    EXPECT_EQ(metadataChanged.count(), 4);
    EXPECT_EQ(formChanged.at(2).at(0).toString(), QStringLiteral("age"));

    Json patch = {{"hints", {"a"}}, {"screen", "intro"}};
    controller.mergeUiState(patch);
    patch["hints"].push_back("b");  // the controller holds its own copy
    controller.setUiValue("screen", "done");
    EXPECT_EQ(controller.snapshotUiState(), (Json{{"hints", {"a"}}, {"screen", "done"}}));
    EXPECT_EQ(controller.uiValue("screen"), "done");
    EXPECT_EQ(controller.formValue("missing"), nullptr);
    EXPECT_EQ(uiChanged.count(), 3);
    EXPECT_EQ(formChanged.count(), 4);

    Json taken = controller.snapshot();
    EXPECT_EQ(taken.dump(),
              Json({{"formState", {{"name", "X"}, {"age", 30}}},
                    {"uiState", {{"hints", {"a"}}, {"screen", "done"}}},
                    {"formFieldMetadata",
                     {{"name", {{"source", "initial"}}}, {"age", {{"source", "ocr"}}}}}})
                  .dump());
    taken["formState"]["name"] = "changed";
    EXPECT_EQ(controller.formValue("name"), "X");
}

TEST(ScenarioRuntimeControllerTest, ReplacingAndClearingEmptyTheirMapsAndSayItOnce) {
    ScenarioRuntimeController controller;
    controller.setFormValue("a", 1);
    controller.setUiValue("screen", "s1");
    QSignalSpy formReset(&controller, &ScenarioRuntimeController::formStateReset);
    QSignalSpy uiReset(&controller, &ScenarioRuntimeController::uiStateReset);

    controller.replaceFormState();
    EXPECT_EQ(controller.snapshotFormState(), Json::object());
    EXPECT_EQ(controller.formFieldMetadata(), Json::object());
    EXPECT_EQ(controller.snapshotUiState(), (Json{{"screen", "s1"}}));
    EXPECT_EQ(formReset.count(), 1);
    EXPECT_EQ(uiReset.count(), 0);

    controller.setFormValue("a", 2);
    controller.clear();
    EXPECT_EQ(controller.snapshot(), (Json{{"formState", Json::object()},
                                           {"uiState", Json::object()},
                                           {"formFieldMetadata", Json::object()}}));
    EXPECT_EQ(formReset.count(), 2);
    EXPECT_EQ(uiReset.count(), 1);
}

}  // namespace
