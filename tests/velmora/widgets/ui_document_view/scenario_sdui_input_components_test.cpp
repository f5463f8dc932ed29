#include <gtest/gtest.h>

#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTest>

#include "support/print_to.h"
#include "support/run_task.h"
#include "velmora/core/scenario/models/scenario_ui_document.h"
#include "velmora/core/scenario/runtime/scenario_runtime_controller.h"
#include "velmora/widgets/ui_document_view/scenario_inline_audio_recorder.h"
#include "velmora/widgets/ui_document_view/scenario_sdui_component_context.h"
#include "velmora/widgets/ui_document_view/scenario_sdui_component_registry.h"
#include "velmora/widgets/ui_document_view/scenario_sdui_document_view.h"
#include "velmora/widgets/ui_document_view/scenario_sdui_image_card.h"

namespace {

using framework::Json;
using velmora::ScenarioSduiComponentContext;
using Registry = velmora::ScenarioSduiComponentRegistry;

class InputComponentsTest : public ::testing::Test {
protected:
    QWidget* build(const Json& node) {
        document = std::make_shared<velmora::ScenarioUiDocument>(
            velmora::ScenarioUiDocument::fromJson(Json{{"kind", "app"}}));
        render.document = document;
        render.previewMode = QStringLiteral("productPreview");
        const ScenarioSduiComponentContext context(node, document->componentIndex(), 0,
                                                   QStringLiteral("$.layout"), render);
        return Registry::buildComponent(&host, context);
    }

    QWidget host;
    velmora::ScenarioRuntimeController controller;
    velmora::ScenarioUiRenderContext render;
    std::shared_ptr<velmora::ScenarioUiDocument> document;
};

TEST_F(InputComponentsTest, UploadLabelsItsPickerByTypeAndSelection) {
    const struct {
        Json node;
        QString label;
    } cases[] = {
        {Json{{"accept", "image/*"}}, "选择图片"},
        {Json{{"accept", "image"}, {"allowMultiple", true}}, "选择文件"},
        {Json{{"accept", "image"}, {"multiple", "true"}}, "选择图片"},
        {Json{{"kind", "sound"}}, "选择文件"},
        {Json::object(), "选择文件"},
    };
    for (const auto& c : cases) {
        Json node = c.node;
        node["type"] = "upload";
        auto* button = build(node)->findChild<QPushButton*>("scenarioUploadButton");
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(button->text(), c.label) << c.node.dump();
        EXPECT_FALSE(button->isEnabled());
    }
    EXPECT_EQ(Registry::_uploadAssetType(Json{{"mediaType", "Audio/MP4"}}), "audio");
}

TEST_F(InputComponentsTest, UploadShowsWhatTheStateHolds) {
    render.runtimeController = &controller;
    controller.setFormValue(QStringLiteral("files"), Json::array({"a.pdf", "b.pdf"}));
    controller.setFormValue(QStringLiteral("photo"), Json{{"url", "http://127.0.0.1:9/p.png"}});
    QWidget* list = build(Json{{"type", "upload"}, {"title", "附件"}, {"stateKey", "files"}});
    EXPECT_NE(list->findChild<QWidget*>("scenarioList"), nullptr);
    QWidget* photo = build(Json{{"type", "upload"}, {"stateKey", "photo"}});
    EXPECT_NE(photo->findChild<velmora::ScenarioSduiImageCard*>(), nullptr);
    QWidget* empty = build(Json{{"type", "upload"}, {"stateKey", "none"}, {"placeholder", "拖入"}});
    EXPECT_EQ(empty->findChild<QWidget*>("scenarioList"), nullptr);
    int shown = 0;
    for (QLabel* label : empty->findChildren<QLabel*>()) shown += label->text() == u"拖入";
    EXPECT_EQ(shown, 2) << "the placeholder is the description and the hint";
}

TEST_F(InputComponentsTest, RecorderKeepsItsStateAndRaisesTheThresholdActionOnce) {
    const struct {
        Json threshold;
        int triggersAt;  // 0: never
    } cases[] = {{Json{{"threshold", "40"}}, 40},
                 {Json{{"charThreshold", 25.9}}, 25},
                 {Json{{"threshold", 0}}, 0}};
    for (const auto& c : cases) {
        velmora::ScenarioRuntimeController live;
        Json recorder{{"type", "asrRecorder"},
                      {"bindings",
                       {{"transcript", "ui.text"},
                        {"onThreshold", {{"type", "navigate"}, {"target", "next"}}}}}};
        recorder.update(c.threshold);
        velmora::ScenarioUiRenderContext context;
        context.runtimeController = &live;
        context.previewMode = QStringLiteral("productPreview");
        context.document =
            std::make_shared<velmora::ScenarioUiDocument>(velmora::ScenarioUiDocument::fromJson(
                Json{{"kind", "app"}, {"layout", {{"type", "panel"}, {"children", {recorder}}}}}));
        velmora::ScenarioSduiDocumentView view(context);
        QPointer<velmora::ScenarioInlineAudioRecorder> first =
            view.findChild<velmora::ScenarioInlineAudioRecorder*>();
        ASSERT_TRUE(first);
        for (int length = 20; length <= 42; ++length) {
            live.setUiValue(QStringLiteral("text"), Json(QString(length, u'字')));
            view.applyPendingChanges();
            QCoreApplication::processEvents();
            const bool expected = c.triggersAt > 0 && length >= c.triggersAt;
            // The action runs through the coordinator, from the event loop.
            if (expected) {
                ASSERT_TRUE(testing_support::waitUntil([&] {
                    return live.uiValue(QStringLiteral("screen")) == Json("next");
                })) << c.threshold.dump()
                    << " at " << length;
            } else {
                ASSERT_TRUE(live.uiValue(QStringLiteral("screen")).is_null())
                    << c.threshold.dump() << " at " << length;
            }
            EXPECT_EQ(live.uiValue(QStringLiteral("char_count")), Json(length));
        }
        EXPECT_EQ(view.findChild<velmora::ScenarioInlineAudioRecorder*>(), first.data())
            << "the same recorder across rebuilds";
    }
}

TEST_F(InputComponentsTest, ThresholdActionOutsideBindingsIsIgnored) {
    render.runtimeController = &controller;
    controller.setUiValue(QStringLiteral("text"), "一二三");
    build(Json{{"type", "asrRecorder"},
               {"transcript", "ui.text"},
               {"threshold", 1},
               {"onThreshold", {{"type", "navigate"}, {"target", "next"}}}});
    EXPECT_EQ(controller.uiValue(QStringLiteral("char_count")), Json(3));
    EXPECT_TRUE(controller.uiValue(QStringLiteral("screen")).is_null());
}

}  // namespace
