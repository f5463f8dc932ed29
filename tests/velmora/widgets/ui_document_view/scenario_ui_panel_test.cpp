#include "velmora/widgets/ui_document_view/scenario_ui_panel.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>
#include <memory>

#include "framework/platform/keyed_cards.h"
#include "framework/platform/virtual_list_view.h"
#include "framework/theme/app_theme.h"
#include "scenario_widget_queries.h"
#include "support/app_look.h"
#include "support/drawn_ink.h"
#include "support/print_to.h"
#include "velmora/core/scenario/models/scenario_ui.h"
#include "velmora/core/scenario/runtime/scenario_runtime_controller.h"
#include "velmora/widgets/scenario_ui/scenario_ui_render_context.h"
#include "velmora/widgets/ui_document_view/scenario_ui_field_editor.h"
#include "velmora/widgets/ui_document_view/scenario_ui_style_tokens.h"

namespace {

using framework::Json;
using velmora::ScenarioUiPanel;
using velmora::ScenarioUiRenderContext;
using Presentation = ScenarioUiPanel::Presentation;
using scenario_test::labelTexts;

ScenarioUiRenderContext panelContextOf(const Json& spec, Json data = {}) {
    ScenarioUiRenderContext context;
    context.spec =
        std::make_shared<velmora::ScenarioUiSpec>(velmora::ScenarioUiSpec::fromJson(spec));
    context.data = std::make_shared<const Json>(std::move(data));
    return context;
}

QStringList panelFieldRowKeys(const QWidget* panel) {
    QStringList keys;
    for (const QWidget* w : panel->findChildren<QWidget*>()) {
        if (w->objectName().startsWith(QStringLiteral("scenarioUiField:")))
            keys << w->objectName().mid(16);
    }
    return keys;
}

QString panelDataBodyText(const QWidget* panel) {
    const auto* body = panel->findChild<QWidget*>(QStringLiteral("scenarioUiDataBody"));
    if (!body) return QStringLiteral("<none>");
    if (const auto* label = qobject_cast<const QLabel*>(body)) return label->text();
    return labelTexts(body).join(u'|');
}

TEST(ScenarioUiPanelTest, DataPathsWalkMapsAndLists) {
    const Json data = {{"items", Json::array({{{"name", "a"}}})}, {"a", {{"b", "deep"}}}};
    const struct {
        const char* path;
        Json expected;
    } cases[] = {
        {"items.0.name", "a"}, {"items.1", nullptr}, {"a..b", "deep"},
        {" a . b ", "deep"},   {"", data},           {"items.x", nullptr},
        {"a.b.c", nullptr},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ScenarioUiPanel::_resolveData(data, QString::fromUtf8(c.path)), c.expected)
            << c.path;
}

TEST(ScenarioUiPanelTest, ShowsTheResolvedDataAsBodyOrFieldRows) {
    const Json listData = Json::array({"x", "y", "z"});
    const struct {
        const char* name;
        Json spec;
        Json data;
        Presentation presentation;
        QStringList rows;
        QString body;
    } cases[] = {
        {"a text reached by path",
         Json{{"dataPath", "items.0.name"}},
         Json{{"items", Json::array({{{"name", "a"}}})}},
         Presentation::plain,
         {},
         "a"},
        {"a path past the list",
         Json{{"dataPath", "items.1"}},
         Json{{"items", Json::array({{{"name", "a"}}})}},
         Presentation::plain,
         {},
         "<none>"},
        {"a map infers rows in order",
         Json::object(),
         Json{{"e", 1}, {"d", 2}, {"c", 3}, {"b", 4}, {"a", 5}},
         Presentation::plain,
         {"e", "d", "c", "b", "a"},
         "<none>"},
        {"a list is numbered", Json::object(), listData, Presentation::plain, {}, "1.|x|2.|y|3.|z"},
        {"markdown shows the list as JSON",
         Json::object(),
         listData,
         Presentation::markdown,
         {},
         "[\n  \"x\",\n  \"y\",\n  \"z\"\n]"},
        {"fields of the record win",
         Json{{"fields", Json::array({{{"key", "b"}}})}},
         Json{{"a", 1}, {"b", 2}},
         Presentation::plain,
         {"b"},
         "<none>"},
    };
    for (const auto& c : cases) {
        ScenarioUiPanel panel(panelContextOf(c.spec, c.data), c.presentation);
        EXPECT_EQ(panelFieldRowKeys(&panel), c.rows) << c.name;
        EXPECT_EQ(panelDataBodyText(&panel), c.body) << c.name;
    }
}

TEST(ScenarioUiPanelTest, PlaceholdersErrorsAndRawOutputFollowTheMode) {
    ScenarioUiRenderContext context = panelContextOf(
        Json{{"kind", "json"},
             {"fields", Json::array({{{"key", "note"}, {"placeholder", "尚未填写"}}})}},
        Json::object());
    for (int i = 1; i <= 6; ++i) context.errors << QStringLiteral("错误 %1").arg(i);
    {
        ScenarioUiPanel panel(context, Presentation::json);
        const QStringList texts = labelTexts(&panel);
        EXPECT_TRUE(texts.contains(QStringLiteral("尚未填写")));
        EXPECT_TRUE(texts.contains(QStringLiteral("验证失败")));
        EXPECT_TRUE(texts.contains(QStringLiteral("错误 3")));
        EXPECT_FALSE(texts.contains(QStringLiteral("错误 4")));
        // No mode and no policy: the workbench view, with the raw output of a json record and
        // the card's top margin.
        EXPECT_NE(panel.findChild<QWidget*>(QStringLiteral("scenarioUiRawOutput")), nullptr);
        EXPECT_GT(panel.layout()->contentsMargins().top(), 0);
    }
    context.previewMode = QStringLiteral("productPreview");
    ScenarioUiPanel product(context, Presentation::json);
    EXPECT_EQ(product.findChild<QWidget*>(QStringLiteral("scenarioUiRawOutput")), nullptr);
    EXPECT_EQ(product.layout()->contentsMargins().top(), 0);
}

TEST(ScenarioUiPanelTest, AFormWithoutAControllerIsReadOnly) {
    ScenarioUiPanel panel(
        panelContextOf(Json{{"kind", "form"}, {"fields", Json::array({{{"key", "name"}}})}},
                       Json{{"name", "张三"}}),
        Presentation::plain);
    EXPECT_FALSE(panel.isEditable());
    EXPECT_TRUE(panel.findChildren<QLineEdit*>().isEmpty());
    EXPECT_TRUE(labelTexts(&panel).contains(QStringLiteral("张三")));
}

TEST(ScenarioUiPanelTest, EditedTextBecomesTheFieldsValue) {
    using velmora::ScenarioUiFieldType;
    const struct {
        ScenarioUiFieldType type;
        const char* text;
        Json expected;
    } cases[] = {
        {ScenarioUiFieldType::number, "1.5", 1.5},
        {ScenarioUiFieldType::number, "1,5", "1,5"},
        {ScenarioUiFieldType::number, "12", 12},
        {ScenarioUiFieldType::list, "a, b,,c ", Json::array({"a", "b", "c"})},
        {ScenarioUiFieldType::text, " a ", " a "},
    };
    for (const auto& c : cases)
        EXPECT_EQ(velmora::ScenarioUiFieldEditor::editedValue(c.type, QString::fromUtf8(c.text)),
                  c.expected)
            << c.text;
}

TEST(ScenarioUiPanelTest, EditorsWriteTheFormStateAtEveryChange) {
    velmora::ScenarioRuntimeController controller;
    controller.setFormValue(QStringLiteral("age"), Json(30));
    ScenarioUiRenderContext context = panelContextOf(
        Json{{"kind", "form"},
             {"fields", Json::array({{{"key", "age"}, {"type", "number"}, {"placeholder", "年龄"}},
                                     {{"key", "tags"}, {"type", "list"}},
                                     {{"key", "ok"}, {"type", "boolean"}},
                                     {{"key", "level"}, {"options", Json::array({"低", "高"})}},
                                     {{"key", "notes"}, {"type", "markdown"}}})}},
        Json{{"tags", Json::array({"a", "b"})}, {"level", "高"}});
    context.runtimeController = &controller;
    ScenarioUiPanel panel(context, Presentation::plain);
    ASSERT_TRUE(panel.isEditable());

    const QList<QLineEdit*> lines = panel.findChildren<QLineEdit*>();
    QLineEdit* age = nullptr;
    QLineEdit* tags = nullptr;
    for (QLineEdit* line : lines) {
        if (line->placeholderText() == u"年龄")
            age = line;
        else if (!qobject_cast<QComboBox*>(line->parentWidget()))
            tags = line;
    }
    ASSERT_TRUE(age && tags);
    EXPECT_EQ(age->text(), QStringLiteral("30"));
    EXPECT_EQ(tags->text(), QStringLiteral("a, b"));
    QTest::keyClicks(age, QStringLiteral(".5"));
    EXPECT_EQ(controller.formValue(QStringLiteral("age")), Json(30.5));
    EXPECT_EQ(controller.formFieldMetadata()["age"]["source"], "user");
    QTest::keyClicks(tags, QStringLiteral(",c"));
    EXPECT_EQ(controller.formValue(QStringLiteral("tags")), Json::array({"a", "b", "c"}));

    auto* toggle = panel.findChild<QCheckBox*>();
    ASSERT_NE(toggle, nullptr);
    EXPECT_EQ(toggle->text(), QStringLiteral("否"));
    toggle->click();
    EXPECT_EQ(toggle->text(), QStringLiteral("是"));
    EXPECT_EQ(controller.formValue(QStringLiteral("ok")), Json(true));

    auto* level = panel.findChild<QComboBox*>();
    ASSERT_NE(level, nullptr);
    EXPECT_EQ(level->currentText(), QStringLiteral("高"));

    auto* notes = panel.findChild<QPlainTextEdit*>();
    ASSERT_NE(notes, nullptr);
    notes->insertPlainText(QStringLiteral("# 记录"));
    EXPECT_EQ(controller.formValue(QStringLiteral("notes")), Json("# 记录"));
    // A value set elsewhere does not replace the text of an existing editor.
    controller.setFormValue(QStringLiteral("notes"), Json("其它"));
    EXPECT_EQ(notes->toPlainText(), QStringLiteral("# 记录"));
}

TEST(ScenarioUiPanelTest, ActionIconsFollowTheLowerCasedName) {
    const struct {
        const char* name;
        const char* icon;
    } cases[] = {{"Retry", "refresh"},
                 {"REFRESH", "refresh"},
                 {"next", "arrow_forward"},
                 {"Continue", "arrow_forward"},
                 {"copy", "content_copy"},
                 {"save", "save"},
                 {"edit", "edit"},
                 {"open", "open_in_new"},
                 {"close", "close"},
                 {"upload", "bolt"},
                 {"", "bolt"}};
    for (const auto& c : cases)
        EXPECT_EQ(velmora::ScenarioUiActionButton::_iconForAction(QString::fromUtf8(c.name)),
                  QString::fromUtf8(c.icon))
            << c.name;
    EXPECT_EQ(velmora::ScenarioUiActionButton::_iconForAction(std::nullopt),
              QStringLiteral("bolt"));
}

// The look of each style is painted: a primary button is filled with the accent colour.
TEST(ScenarioUiPanelTest, APrimaryActionButtonIsFilledWithTheAccent) {
    ScenarioUiPanel panel(
        panelContextOf(Json{{"actions", Json::array({{{"label", "保存"}, {"style", "primary"}},
                                                     {{"label", "取消"}, {"style", "ghost"}}})}}),
        Presentation::plain);
    const auto buttons = panel.findChildren<velmora::ScenarioUiActionButton*>();
    ASSERT_EQ(buttons.size(), 2);
    const QColor accent = velmora::ScenarioUiStyleTokens::accentColor(
        framework::AppTheme::tokens().scheme, velmora::ScenarioUiStyleSpec{});
    for (auto* button : buttons) {
        button->resize(button->sizeHint());
        const QImage image = button->grab().toImage();
        const QColor sampled = image.pixelColor(image.width() / 8, image.height() / 2);
        EXPECT_EQ(sampled.rgb() == accent.rgb(), button->text() == u"保存")
            << button->text().toStdString() << " " << sampled.name().toStdString();
    }
}

TEST(ScenarioUiPanelTest, ImportControlsComeFromMetadataElseLayout) {
    const struct {
        const char* name;
        Json spec;
        QStringList labels;
    } cases[] = {
        {"metadata importControls",
         Json{{"metadata", {{"importControls", Json::array({{{"label", "导入"}}, "skip"})}}}},
         {"导入"}},
        {"metadata imports",
         Json{{"metadata", {{"imports", Json::array({{{"label", "图片"}}})}}}},
         {"图片"}},
        {"layout when metadata holds no list",
         Json{{"metadata", {{"importControls", "x"}}},
              {"layout", {{"imports", Json::array({{{"label", "文件"}}})}}}},
         {"文件"}},
        {"none", Json::object(), {}},
    };
    for (const auto& c : cases) {
        QStringList labels;
        for (const auto& action :
             ScenarioUiPanel::_resolveImportControls(velmora::ScenarioUiSpec::fromJson(c.spec)))
            labels << action.label;
        EXPECT_EQ(labels, c.labels) << c.name;
    }
}

}  // namespace

namespace {

// On a row of a list, as in the chat, the panel's muted, error and error-line texts draw in their
// colours, not in the palette's Text colour the row's labels would otherwise take.
TEST(ScenarioUiPanelTest, ColouredTextsKeepTheirColoursOnAListRowUnderTheTheme) {
    testing_support::AppThemeInstalled theme;
    ScenarioUiRenderContext context = panelContextOf(
        Json{{"kind", "json"},
             {"fields", Json::array({{{"key", "note"}, {"placeholder", "尚未填写"}}})}},
        Json::object());
    context.errors << QStringLiteral("错误 1");
    framework::VirtualListView list;
    auto* rows =
        new framework::KeyedCards(framework::KeyedCards::madePerEntry(
                                      [&](const framework::KeyedCards::Entry&) -> QWidget* {
                                          return new ScenarioUiPanel(context, Presentation::json);
                                      },
                                      300),
                                  &list);
    rows->setEntries({{QStringLiteral("panel"), 1, 0, 0}});
    list.setDelegate(rows);
    list.setModel(rows);
    list.resize(700, 700);
    list.show();
    list.relayout();
    QApplication::processEvents();
    const auto shown = [&](const QString& text) -> QLabel* {
        for (QLabel* label : list.findChildren<QLabel*>()) {
            if (label->isVisible() && label->text() == text) return label;
        }
        return nullptr;
    };
    const auto& scheme = framework::AppTheme::tokens().scheme;
    const struct {
        const char* text;
        QColor colour;
    } cases[] = {
        {"尚未填写", scheme.onSurfaceVariant},
        {"验证失败", scheme.error},
        {"错误 1", scheme.onErrorContainer},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        QLabel* label = shown(QString::fromUtf8(c.text));
        ASSERT_TRUE(label);
        const QColor want =
            testing_support::blendedOver(c.colour, label->grab().toImage().pixelColor(0, 0));
        const QColor ink = testing_support::drawnInk(label);
        EXPECT_LE(testing_support::colourDistance(ink, want), 12)
            << "drawn in " << ink.name().toStdString() << ", not " << want.name().toStdString();
    }
}

}  // namespace
