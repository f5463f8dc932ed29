#include "velmora/widgets/ui_document_view/scenario_sdui_field_tile.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QInputMethodEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>

#include "framework/core/json/json_text_form.h"
#include "support/print_to.h"
#include "velmora/core/scenario/models/scenario_ui_document.h"
#include "velmora/core/scenario/runtime/scenario_runtime_controller.h"
#include "velmora/widgets/ui_document_view/scenario_sdui_component_context.h"
#include "velmora/widgets/ui_document_view/scenario_sdui_document_view.h"

namespace {

using framework::Json;
using velmora::ScenarioSduiComponentContext;
using velmora::ScenarioSduiFieldTile;
using velmora::ScenarioUiFieldSpec;

class FieldTileTest : public ::testing::Test {
protected:
    void SetUp() override {
        render.data = std::make_shared<const Json>(
            Json{{"age", 61}, {"patient", {{"name", "周"}}}, {"tags", {"a", "b"}}, {"ok", true}});
        controller.setFormValue(QStringLiteral("age"), 62);
        controller.setUiValue(QStringLiteral("note"), "随访");
    }

    ScenarioSduiFieldTile* make(const Json& field, bool withController) {
        render.runtimeController = withController ? &controller : nullptr;
        const ScenarioSduiComponentContext context(Json::object(), index, 0, "$.layout", render);
        tile.reset(
            ScenarioSduiFieldTile::create(ScenarioUiFieldSpec::fromJson(field), context, nullptr));
        return tile.get();
    }

    // The label, the chips and what the value shows: a label's text, an editor's text (with
    // "ro" when read-only), a switch's title, a drop-down's choice.
    QString shown(const Json& field, bool withController) {
        if (!make(field, withController)) return QStringLiteral("<hidden>");
        QStringList parts{tile->findChild<QLabel*>("fieldLabel")->text()};
        for (auto* chip : tile->findChildren<QLabel*>("scenarioChip")) parts << chip->text();
        if (auto* value = tile->findChild<QLabel*>("fieldValue")) {
            parts << value->text();
        } else if (auto* line = tile->findChild<QLineEdit*>()) {
            parts << line->text() + (line->isReadOnly() ? QStringLiteral(" (ro)") : QString());
        } else if (auto* text = tile->findChild<QPlainTextEdit*>()) {
            parts << text->toPlainText() +
                         (text->isReadOnly() ? QStringLiteral(" (ro)") : QString());
        } else if (auto* toggle = tile->findChild<QCheckBox*>()) {
            parts << toggle->text() +
                         (toggle->isChecked() ? QStringLiteral(" on") : QStringLiteral(" off"));
        } else if (auto* box = tile->findChild<QComboBox*>()) {
            parts << QStringLiteral("choice ") + box->currentText();
        } else if (auto* chip = tile->findChild<QLabel*>("scenarioBoolChip")) {
            parts << chip->text();
        }
        return parts.join(" | ");
    }

    velmora::ScenarioRuntimeController controller;
    velmora::ScenarioUiRenderContext render;
    ScenarioSduiComponentContext::ComponentIndex index;
    std::unique_ptr<ScenarioSduiFieldTile> tile;
};

TEST_F(FieldTileTest, ShowsLabelChipAndTheBoundValueAnEditorOrItsPlaceholder) {
    controller.setUiValue(QStringLiteral("both"), "只在界面");
    controller.setFormValue(QStringLiteral("flag"), "true");
    const struct {
        Json field;
        bool withController;
        QString shown;
    } cases[] = {
        {Json{{"key", "age"}, {"label", "年龄"}, {"required", true}}, true, "年龄 | required | 62"},
        {Json{{"key", "age"}, {"label", "年龄"}}, false, "年龄 | 61"},
        {Json{{"key", "note"}, {"metadata", {{"scope", "UI"}}}}, true, "note | 随访"},
        // The form state has no "note": the output data is read next, and has none either.
        {Json{{"key", "note"}, {"placeholder", "请填写"}}, true, "note | 请填写"},
        {Json{{"key", "name"}, {"valuePath", " patient.name "}}, true, "name | 周"},
        {Json{{"key", "gone"}}, false, "gone | 未提供"},
        {Json{{"key", "tags"}}, false, "tags | [\n  \"a\",\n  \"b\"\n]"},
        {Json{{"key", "tags"}, {"type", "list"}}, true, "tags | a, b"},
        {Json{{"key", "age"}, {"showIf", "form.missing"}}, true, "<hidden>"},
        // Unmet requirements of a field disable it but leave it shown.
        {Json{{"key", "age"}, {"requires", {"form.missing"}}}, true, "age | 62 (ro)"},
        {Json{{"key", "both"}, {"metadata", {{"scope", "both"}}}}, true, "both | 只在界面"},
        // Only the boolean true switches on.
        {Json{{"key", "flag"}, {"type", "boolean"}}, true, "flag | 否 off"},
        {Json{{"key", "ok"}, {"type", "bool"}}, false, "ok | true"},
        {Json{{"key", "age"}, {"type", "json"}}, true, "age | 62"},
        {Json{{"key", "age"}, {"options", {"61", "62"}}}, true, "age | choice 62"},
        {Json{{"key", "age"}, {"options", {"1", "2"}}}, true, "age | choice "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(framework::json::dump(c.field).toStdString());
        EXPECT_EQ(shown(c.field, c.withController).toStdString(), c.shown.toStdString());
    }
}

TEST_F(FieldTileTest, EditsWriteTheTypedValueUnderTheKeyAtOnce) {
    const struct {
        Json field;
        QString typed;
        Json form;
        Json ui;
    } cases[] = {
        {Json{{"key", "n"}, {"type", "number"}}, "12", 12, Json()},
        {Json{{"key", "n2"}, {"type", "number"}}, "1.5", 1.5, Json()},
        {Json{{"key", "n3"}, {"type", "number"}}, "abc", "abc", Json()},
        {Json{{"key", "l"}, {"type", "list"}}, "a, ,b,", Json::array({"a", "b"}), Json()},
        {Json{{"key", "t"}, {"valuePath", "patient.name"}}, "x", "周x", Json()},
        {Json{{"key", "both"}, {"metadata", {{"scope", "both"}}}}, "y", "y", "y"},
        {Json{{"key", "u"}, {"metadata", {{"state", "ui"}}}}, "z", Json(), "z"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(framework::json::dump(c.field).toStdString());
        ASSERT_NE(make(c.field, true), nullptr);
        auto* editor = tile->findChild<QLineEdit*>();
        ASSERT_NE(editor, nullptr);
        editor->setCursorPosition(editor->text().size());
        QTest::keyClicks(editor, c.typed);
        const QString key = QString::fromStdString(c.field["key"].get<std::string>());
        EXPECT_EQ(controller.formValue(key), c.form);
        EXPECT_EQ(controller.uiValue(key), c.ui);
    }
    // A cleared number field writes the empty text.
    ASSERT_NE(make(Json{{"key", "age"}, {"type", "number"}}, true), nullptr);
    auto* editor = tile->findChild<QLineEdit*>();
    editor->selectAll();
    QTest::keyClick(editor, Qt::Key_Backspace);
    EXPECT_EQ(controller.formValue(QStringLiteral("age")), Json(""));

    ASSERT_NE(make(Json{{"key", "flag"}, {"type", "boolean"}}, true), nullptr);
    auto* toggle = tile->findChild<QCheckBox*>();
    toggle->click();
    EXPECT_EQ(controller.formValue(QStringLiteral("flag")), Json(true));
    EXPECT_EQ(toggle->text(), "是");

    // A disabled field takes no edits.
    ASSERT_NE(make(Json{{"key", "age"}, {"enabledIf", "form.missing"}}, true), nullptr);
    editor = tile->findChild<QLineEdit*>();
    QTest::keyClicks(editor, "9");
    EXPECT_EQ(controller.formValue(QStringLiteral("age")), Json(""));
}

// The live path: a bound input in a document view over a controller.
TEST(FieldTileLiveTest, TypingKeepsTheEditorItsFocusAndCursorAndWritesEachKey) {
    velmora::ScenarioRuntimeController controller;
    velmora::ScenarioUiRenderContext render;
    render.previewMode = QStringLiteral("productPreview");
    render.runtimeController = &controller;
    render.document =
        std::make_shared<velmora::ScenarioUiDocument>(velmora::ScenarioUiDocument::fromJson(
            Json{{"kind", "app"},
                 {"screens",
                  {{{"id", "main"},
                    {"components",
                     {{{"type", "form"},
                       {"title", "登记"},
                       {"fields", {{{"key", "name"}, {"label", "姓名"}}}}},
                      {{"type", "text"}, {"source", "form.name"}},
                      {{"type", "text"}, {"text", "已填写"}, {"showIf", "form.name"}}}}}}}}));
    velmora::ScenarioSduiDocumentView view(render);
    view.resize(600, 500);
    view.show();
    QApplication::setActiveWindow(&view);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&view));
    auto* editor = view.findChild<QLineEdit*>("scenarioFieldEditor");
    ASSERT_NE(editor, nullptr);
    editor->setFocus();
    const QString typed = QStringLiteral("张三 ");
    for (qsizetype i = 0; i < typed.size(); ++i) {
        // Chinese arrives as an input method's commit, as from a real IME.
        QInputMethodEvent commit;
        commit.setCommitString(QString(typed[i]));
        QApplication::sendEvent(editor, &commit);
        // Written at once, then the view rebuilds what reads it.
        EXPECT_EQ(controller.formValue(QStringLiteral("name")), Json(typed.left(i + 1)));
        view.applyPendingChanges();
        QCoreApplication::processEvents();
        EXPECT_EQ(view.findChild<QLineEdit*>("scenarioFieldEditor"), editor);
        EXPECT_TRUE(editor->hasFocus());
        EXPECT_EQ(editor->cursorPosition(), i + 1);
    }
    // Others read the new value: the bound text and the rule.
    const QStringList texts = [&] {
        QStringList all;
        for (QLabel* label : view.findChildren<QLabel*>()) all << label->text();
        return all;
    }();
    EXPECT_TRUE(texts.contains(QStringLiteral("张三 "))) << texts.join(u'|').toStdString();
    EXPECT_TRUE(texts.contains(QStringLiteral("已填写")));
    // A change from elsewhere reaches the editor.
    controller.setFormValue(QStringLiteral("name"), "李四");
    view.applyPendingChanges();
    EXPECT_EQ(editor->text(), "李四");
}

}  // namespace
