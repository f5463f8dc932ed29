#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>
#include <QVBoxLayout>

#include "framework/core/json/json_text_form.h"
#include "scenario_widget_queries.h"
#include "support/print_to.h"
#include "velmora/core/scenario/models/scenario_ui_document.h"
#include "velmora/core/scenario/runtime/scenario_runtime_controller.h"
#include "velmora/widgets/ui_document_view/scenario_sdui_component_context.h"
#include "velmora/widgets/ui_document_view/scenario_sdui_component_registry.h"

namespace {

using framework::Json;
using scenario_test::labelTexts;
using velmora::ScenarioSduiComponentContext;
using Registry = velmora::ScenarioSduiComponentRegistry;

class ValueComponentsTest : public ::testing::Test {
protected:
    QWidget* build(const Json& node, bool withController = true,
                   const QString& mode = QStringLiteral("productPreview")) {
        document =
            std::make_shared<velmora::ScenarioUiDocument>(velmora::ScenarioUiDocument::fromJson(
                Json{{"kind", "app"},
                     {"components",
                      {{{"id", "card"}, {"type", "text"}, {"text", "被引用"}},
                       {{"id", "loop"}, {"type", "componentRef"}, {"ref", "loop"}}}}}));
        render.document = document;
        render.previewMode = mode;
        render.data = std::make_shared<const Json>(Json{{"path", {{"x", "数据值"}}}});
        render.runtimeController = withController ? &controller : nullptr;
        const ScenarioSduiComponentContext context(node, document->componentIndex(), 0,
                                                   QStringLiteral("$.layout"), render);
        host = std::make_unique<QWidget>();
        auto* layout = new QVBoxLayout(host.get());
        QWidget* built = Registry::buildComponent(host.get(), context);
        layout->addWidget(built);
        host->resize(600, 600);
        host->show();
        return built;
    }

    velmora::ScenarioRuntimeController controller;
    velmora::ScenarioUiRenderContext render;
    std::shared_ptr<velmora::ScenarioUiDocument> document;
    std::unique_ptr<QWidget> host;
};

TEST_F(ValueComponentsTest, ANumberInputWritesNumbersTextOrNone) {
    const struct {
        QString typed;
        Json written;
    } cases[] = {{"12", 12}, {"1.5", 1.5}, {"abc", "abc"}, {" 7 ", 7}, {"", Json()}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed.toStdString());
        controller.setFormValue(QStringLiteral("dose"), 3);
        build(Json{{"type", "number"}, {"id", "dose"}});
        auto* editor = host->findChild<QLineEdit*>();
        ASSERT_NE(editor, nullptr);
        EXPECT_EQ(editor->text(), "3");
        editor->selectAll();
        if (c.typed.isEmpty()) {
            QTest::keyClick(editor, Qt::Key_Backspace);
        } else {
            QTest::keyClicks(editor, c.typed);
        }
        EXPECT_EQ(controller.formValue(QStringLiteral("dose")), c.written);
    }
}

TEST_F(ValueComponentsTest, InputsAreReadOnlyByFlagRuleOrMissingController) {
    const struct {
        const char* name;
        Json node;
        bool withController;
        bool editor;
    } cases[] = {
        {"number", Json{{"type", "number"}, {"id", "n"}}, true, true},
        {"number without controller", Json{{"type", "number"}, {"id", "n"}}, false, false},
        {"number disabled by rule", Json{{"type", "number"}, {"enabledIf", "form.no"}}, true,
         false},
        {"number readonly", Json{{"type", "number"}, {"readonly", true}}, true, false},
        // A textarea ignores its rules.
        {"textarea disabled by rule", Json{{"type", "textarea"}, {"enabledIf", "form.no"}}, true,
         true},
        {"textarea not editable", Json{{"type", "textarea"}, {"editable", false}}, true, false},
        {"textarea without controller", Json{{"type", "textarea"}}, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        build(c.node, c.withController);
        const bool hasEditor = host->findChild<QLineEdit*>() != nullptr ||
                               host->findChild<QPlainTextEdit*>() != nullptr;
        EXPECT_EQ(hasEditor, c.editor);
    }
    build(Json{{"type", "number"}, {"id", "n"}}, false);
    EXPECT_TRUE(labelTexts(host.get()).contains("未提供"));
    EXPECT_TRUE(labelTexts(host.get()).contains("请输入数值。"));
}

TEST_F(ValueComponentsTest, TextareaLinesAreClampedAndItWritesTheTextUnchanged) {
    const struct {
        Json minLines;
        Json maxLines;
        QSize lines;
    } cases[] = {
        {0, Json(), {1, 8}}, {50, Json(), {20, 20}}, {"3", 2.9, {3, 3}}, {Json(), Json(), {4, 8}}};
    for (const auto& c : cases) {
        Json node{{"type", "textarea"}, {"id", "note"}};
        if (!c.minLines.is_null()) node["minLines"] = c.minLines;
        if (!c.maxLines.is_null()) node["maxLines"] = c.maxLines;
        SCOPED_TRACE(framework::json::dump(node).toStdString());
        build(node);
        auto* editor = host->findChild<QPlainTextEdit*>();
        ASSERT_NE(editor, nullptr);
        EXPECT_EQ(editor->property("scenarioLines").toSize(), c.lines);
    }
    QTest::keyClicks(host->findChild<QPlainTextEdit*>(), " a b ");
    EXPECT_EQ(controller.formValue(QStringLiteral("note")), Json(" a b "));
}

TEST_F(ValueComponentsTest, TextJsonMarkdownAndReferencesShowTheirValues) {
    controller.setFormValue(QStringLiteral("status"), "进行中");
    const struct {
        const char* name;
        Json node;
        QString mode;
        QString shown;
    } cases[] = {
        {"text reads its state key", Json{{"type", "text"}, {"key", "status"}}, "productPreview",
         "进行中"},
        {"text falls back to its label", Json{{"type", "text"}, {"key", "gone"}, {"label", "标签"}},
         "productPreview", "标签"},
        {"json shows a text as it is", Json{{"type", "json"}, {"value", "data.path.x"}},
         "productPreview", "data.path.x"},
        {"json of the node", Json{{"type", "json"}, {"id", "j"}}, "productPreview",
         "{\n  \"type\": \"json\",\n  \"id\": \"j\"\n}"},
        {"markdown empty text", Json{{"type", "markdown"}, {"empty", " 空 "}}, "productPreview",
         "空"},
        {"markdown default empty", Json{{"type", "markdown"}}, "productPreview", "暂无内容"},
        {"reference", Json{{"type", "componentRef"}, {"ref", "card"}}, "productPreview", "被引用"},
        {"unresolved reference", Json{{"type", "component-ref"}, {"component", "nope"}},
         "productPreview", "未能解析 componentRef: nope"},
        {"reference without target", Json{{"type", "componentRef"}}, "productPreview",
         "此处内容暂不支持显示。"},
        {"reference without target, workbench", Json{{"type", "componentRef"}}, "debugPreview",
         "Unknown component: componentRef"},
        // A reference to itself ends in the placeholder of the repeated node.
        {"reference cycle", Json{{"type", "componentRef"}, {"ref", "loop"}}, "productPreview",
         "此处内容暂不支持显示。"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        build(c.node, true, c.mode);
        const QStringList texts = labelTexts(host.get());
        EXPECT_TRUE(texts.contains(c.shown)) << texts.join(u'|').toStdString();
    }
}

}  // namespace
