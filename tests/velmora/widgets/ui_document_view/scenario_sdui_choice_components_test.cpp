#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QComboBox>
#include <QLabel>
#include <QTest>

#include "support/print_to.h"
#include "velmora/core/scenario/models/scenario_ui_document.h"
#include "velmora/core/scenario/runtime/scenario_runtime_controller.h"
#include "velmora/widgets/ui_document_view/scenario_sdui_component_context.h"
#include "velmora/widgets/ui_document_view/scenario_sdui_component_registry.h"

namespace {

using framework::Json;
using velmora::ScenarioSduiComponentContext;
using Registry = velmora::ScenarioSduiComponentRegistry;
using Option = Registry::Option;

class ChoiceComponentsTest : public ::testing::Test {
protected:
    ChoiceComponentsTest() {
        document = std::make_shared<velmora::ScenarioUiDocument>(
            velmora::ScenarioUiDocument::fromJson(Json{{"kind", "app"}}));
        render.document = document;
        render.runtimeController = &controller;
        render.previewMode = QStringLiteral("productPreview");
    }
    ScenarioSduiComponentContext context(const Json& node) const {
        return ScenarioSduiComponentContext(node, document->componentIndex(), 0,
                                            QStringLiteral("$.layout"), render);
    }
    QWidget* build(const Json& node) { return Registry::buildComponent(&host, context(node)); }
    static QList<QAbstractButton*> chips(QWidget* view) {
        QList<QAbstractButton*> found;
        for (QAbstractButton* b : view->findChildren<QAbstractButton*>())
            if (b->objectName().isEmpty()) found << b;
        return found;
    }

    QWidget host;
    velmora::ScenarioRuntimeController controller;
    velmora::ScenarioUiRenderContext render;
    std::shared_ptr<velmora::ScenarioUiDocument> document;
};

TEST_F(ChoiceComponentsTest, OptionsDropBlanksAndTakeTheirLabels) {
    const Json node{{"options",
                     {"a",
                      "  ",
                      nullptr,
                      3,
                      {{"value", ""}, {"id", "x"}},
                      {{"id", "x"}},
                      {{"value", "v"}, {"label", " "}}}}};
    EXPECT_EQ(Registry::_componentOptions(node, context(node)),
              (QList<Option>{{"a", "a"}, {"3", "3"}, {"x", "x"}, {"v", "v"}}));
    EXPECT_EQ(Registry::_parseNumericValue("12"), Json(12));
    EXPECT_EQ(Registry::_parseNumericValue("1.50"), Json(1.5));
    EXPECT_TRUE(Registry::_parseNumericValue("abc").is_null());
    EXPECT_EQ(Registry::_selectedValueSet(Json::array({" a ", "", nullptr, "a"})),
              QList<QString>{"a"});
}

TEST_F(ChoiceComponentsTest, SegmentedWritesNumbersAndStillShowsThemSelected) {
    const Json node{
        {"type", "segmented"}, {"stateKey", "pick"}, {"options", {"12", "1.50", "abc"}}};
    const struct {
        int chip;
        Json written;
    } cases[] = {{0, Json(12)}, {1, Json(1.5)}, {2, Json("abc")}};
    for (const auto& c : cases) {
        QTest::mouseClick(chips(build(node))[c.chip], Qt::LeftButton);
        EXPECT_EQ(controller.formValue(QStringLiteral("pick")), c.written);
        // The written number selects its option in the next build.
        EXPECT_TRUE(chips(build(node))[c.chip]->isChecked()) << c.written.dump();
    }
    controller.setFormValue(QStringLiteral("pick"), "other");
    for (QAbstractButton* chip : chips(build(node))) EXPECT_FALSE(chip->isChecked());
    EXPECT_EQ(build(Json{{"type", "segmented"}})->size(), QSize(0, 0));
}

TEST_F(ChoiceComponentsTest, SelectWritesTextAndTurnsIntoChipsWhenDisabled) {
    const Json node{{"type", "select"}, {"stateKey", "pick"}, {"options", {"12", "b"}}};
    auto* field = build(node)->findChild<QComboBox*>();
    ASSERT_NE(field, nullptr);
    EXPECT_EQ(field->currentIndex(), -1);
    field->setCurrentIndex(0);
    Q_EMIT field->activated(0);
    EXPECT_EQ(controller.formValue(QStringLiteral("pick")), Json("12"));
    controller.setFormValue(QStringLiteral("pick"), 12);
    EXPECT_EQ(build(node)->findChild<QComboBox*>()->currentIndex(), 0);

    Json disabled = node;
    disabled["enabledIf"] = "ui.never";
    QWidget* readOnly = build(disabled);
    EXPECT_EQ(readOnly->findChild<QComboBox*>(), nullptr);
    EXPECT_TRUE(chips(readOnly)[0]->isChecked());
    EXPECT_FALSE(chips(readOnly)[0]->isEnabled());

    controller.setFormValue(QStringLiteral("pick"), "foo");
    bool shown = false;
    for (QLabel* label :
         build(Json{{"type", "select"}, {"stateKey", "pick"}})->findChildren<QLabel*>())
        shown = shown || label->text() == u"foo";
    EXPECT_TRUE(shown);
}

TEST_F(ChoiceComponentsTest, CheckboxGroupAddsToTheSelectionInOrder) {
    controller.setFormValue(QStringLiteral("tags"), Json::array({"x"}));
    const Json node{{"type", "checkbox-group"}, {"stateKey", "tags"}, {"options", {"a", "b"}}};
    QTest::mouseClick(chips(build(node))[0], Qt::LeftButton);
    EXPECT_EQ(controller.formValue(QStringLiteral("tags")), Json::array({"x", "a"}));
    controller.setFormValue(QStringLiteral("tags"), "a");
    EXPECT_TRUE(chips(build(node))[0]->isChecked());
    render.runtimeController = nullptr;
    EXPECT_FALSE(chips(build(node))[0]->isEnabled()) << "no controller, no changes";
    bool empty = false;
    for (QLabel* label : build(Json{{"type", "checkbox"}})->findChildren<QLabel*>())
        empty = empty || label->text() == u"暂无可选项。";
    EXPECT_TRUE(empty);
}

}  // namespace
