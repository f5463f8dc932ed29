#include "velmora/widgets/output/output_renderer_registry.h"

#include <gtest/gtest.h>

#include <QClipboard>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QTableWidget>
#include <QTest>
#include <memory>

#include "velmora/core/output/output_envelope.h"
#include "velmora/widgets/common/chat_item_view_state.h"
#include "velmora/widgets/output/attachment_card_shell.h"
#include "velmora/widgets/output/output_block_texts.h"
#include "velmora/widgets/output/output_block_widgets.h"

namespace {

using framework::Json;
using velmora::OutputBlock;
using velmora::OutputBlockCard;
using velmora::OutputRendererRegistry;

OutputBlock block(const Json& json) { return OutputBlock::fromJson(json); }

std::unique_ptr<OutputBlockCard> card(const OutputBlock& b,
                                      velmora::ChatItemViewState* state = nullptr) {
    return std::unique_ptr<OutputBlockCard>(
        qobject_cast<OutputBlockCard*>(OutputRendererRegistry::build({state, 0}, b)));
}

// The registry is process-wide: each test starts from an empty table and leaves the built-ins.
class OutputRendererRegistryTest : public ::testing::Test {
protected:
    void SetUp() override { OutputRendererRegistry::_builders().clear(); }
    void TearDown() override {
        OutputRendererRegistry::_builders().clear();
        OutputRendererRegistry::initialize();
    }
};

TEST_F(OutputRendererRegistryTest, LookupsFillTheTableOnceAndCompareLowerCaseNames) {
    EXPECT_TRUE(OutputRendererRegistry::getBuilder(QStringLiteral("TABLE")));
    EXPECT_EQ(OutputRendererRegistry::_builders().size(), 7);
    EXPECT_FALSE(OutputRendererRegistry::getBuilder(QStringLiteral(" table")));
    EXPECT_THROW(OutputRendererRegistry::registerBuilder(QStringLiteral("   "), {}),
                 std::runtime_error);
    int custom = 0;
    OutputRendererRegistry::registerBuilder(
        QStringLiteral("  Table "), [&](const velmora::OutputBuildContext&, const OutputBlock&) {
            ++custom;
            return new QWidget;
        });
    EXPECT_EQ(OutputRendererRegistry::_builders().size(), 7);
    delete OutputRendererRegistry::getBuilder(QStringLiteral("table"))({}, {});
    EXPECT_EQ(custom, 1);
}

TEST_F(OutputRendererRegistryTest, ABuilderRegisteredBeforeTheFirstLookupKeepsTheBuiltInsOut) {
    OutputRendererRegistry::registerBuilder(
        QStringLiteral(" Table "),
        [](const velmora::OutputBuildContext&, const OutputBlock&) { return new QWidget; });
    EXPECT_TRUE(OutputRendererRegistry::getBuilder(QStringLiteral("table")));
    EXPECT_FALSE(OutputRendererRegistry::getBuilder(QStringLiteral("markdown")));
    EXPECT_EQ(OutputRendererRegistry::_builders().size(), 1);
}

TEST_F(OutputRendererRegistryTest, EveryBlockGetsACardAndUnknownTypesShowTheirJson) {
    // The parser reads the type without regard to case.
    EXPECT_NE(qobject_cast<velmora::TableOutputBlockWidget*>(
                  card(block(Json{{"type", "Table"}, {"columns", {"a"}}})).get()),
              nullptr);
    const Json chart{{"type", "chart"}, {"data", {1, 2}}};
    auto unknown = card(block(chart));
    ASSERT_NE(qobject_cast<velmora::UnknownOutputBlockWidget*>(unknown.get()), nullptr);
    EXPECT_EQ(unknown->titleLabel()->text(), QStringLiteral("未识别: chart"));
    const QString json = QString::fromStdString(chart.dump(2));
    EXPECT_EQ(unknown->findChild<QLabel*>(QStringLiteral("outputUnknownJson"))->text(), json);
    EXPECT_EQ(unknown->copyButton()->copyText(), json);
    EXPECT_EQ(card(block(Json{{"content", "x"}}))->titleLabel()->text(),
              QStringLiteral("未识别: unknown"));
    auto markdown = card(block(Json{{"type", "markdown"}, {"content", "**b**"}}));
    EXPECT_EQ(markdown->titleLabel(), nullptr);
    EXPECT_EQ(markdown->copyButton(), nullptr);
}

TEST(OutputBlockTextsTest, CopyTextsAndTitlesFollowTheBlock) {
    struct Case {
        Json json;
        QString title;
        QString copy;
    };
    const Case cases[] = {
        {Json{{"type", "table"},
              {"columns", {"a", "b"}},
              {"rows", {Json{{"a", 1}}, Json{{"a", "x"}, {"b", nullptr}, {"c", 3}}}}},
         "数据表格", "a\tb\n1\t\nx\t"},
        {Json{{"type", "table"}, {"columns", {"a", "b"}}}, "数据表格", "a\tb"},
        {Json{{"type", "citation"}, {"content", "A"}, {"sourceRefs", {"r1", "r2"}}}, "证据来源",
         "A\n\n来源：r1, r2"},
        {Json{{"type", "citation"}, {"content", "A"}}, "证据来源", "A"},
        {Json{{"type", "tag"}, {"label", ""}}, "追问方向", ""},
        {Json{{"type", "tag"}, {"label", "L"}, {"items", {"p", "q"}}}, "L", "p, q"},
        {Json{{"type", "field"}, {"value", 3}}, "字段", "3"},
        {Json{{"type", "field"}, {"key", "k"}, {"value", nullptr}}, "k", ""},
        {Json{{"type", "text"}, {"content", "t"}}, "文本内容", "t"},
        {Json{{"type", "mermaid"}, {"content", "graph TD"}}, "Mermaid 图表", "graph TD"},
    };
    for (const Case& c : cases) {
        auto shown = card(block(c.json));
        ASSERT_NE(shown, nullptr) << c.json.dump();
        EXPECT_EQ(shown->titleLabel()->text(), c.title) << c.json.dump();
        EXPECT_EQ(shown->copyButton()->copyText(), c.copy) << c.json.dump();
        EXPECT_EQ(shown->titleLabel()->textFormat(), Qt::PlainText);
    }
    auto tag = card(block(Json{{"type", "tag"}, {"items", {"p", "q"}}}));
    EXPECT_EQ(static_cast<velmora::TagOutputBlockWidget*>(tag.get())->chips().size(), 2);
    QTest::mouseClick(tag->copyButton(), Qt::LeftButton);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("p, q"));
    EXPECT_EQ(tag->copyButton()->toolTip(), QStringLiteral("Copy"));
}

TEST(OutputBlockWidgetsTest, TablesShowOnlyTheirColumnsAndAnEmptyBodyWithoutAny) {
    auto table = card(block(
        Json{{"type", "table"}, {"columns", {"a", "b"}}, {"rows", {Json{{"a", "x"}, {"c", 3}}}}}));
    QTableWidget* grid = static_cast<velmora::TableOutputBlockWidget*>(table.get())->table();
    ASSERT_NE(grid, nullptr);
    EXPECT_EQ(grid->columnCount(), 2);
    EXPECT_EQ(grid->item(0, 0)->text(), QStringLiteral("x"));
    EXPECT_EQ(grid->item(0, 1)->text(), QString());
    auto empty = card(block(Json{{"type", "table"}}));
    EXPECT_EQ(static_cast<velmora::TableOutputBlockWidget*>(empty.get())->table(), nullptr);
    EXPECT_EQ(empty->titleLabel()->text(), QStringLiteral("数据表格"));
}

TEST(OutputBlockWidgetsTest, AnEditedFieldKeepsItsTextAcrossRebuildsButCopiesTheValue) {
    velmora::ChatItemViewState state;
    const OutputBlock editable =
        block(Json{{"type", "field"}, {"label", "L"}, {"value", "v"}, {"editable", true}});
    {
        auto first = card(editable, &state);
        QLineEdit* field = static_cast<velmora::FieldOutputBlockWidget*>(first.get())->field();
        EXPECT_FALSE(field->isReadOnly());
        field->setFocus();
        QTest::keyClicks(field, QStringLiteral("2"));
    }
    auto again = card(editable, &state);
    EXPECT_EQ(static_cast<velmora::FieldOutputBlockWidget*>(again.get())->field()->text(),
              QStringLiteral("v2"));
    EXPECT_EQ(again->copyButton()->copyText(), QStringLiteral("v"));
    auto locked = card(block(Json{{"type", "field"}, {"value", "v"}}), &state);
    EXPECT_TRUE(static_cast<velmora::FieldOutputBlockWidget*>(locked.get())->field()->isReadOnly());
}

TEST(AttachmentMetadataViewTest, EmptyDescriptionAndPathShowNothing) {
    velmora::AttachmentMetadataView shown({.title = "t",
                                           .subtitle = "PDF",
                                           .statusLabel = QStringLiteral("已落盘"),
                                           .description = QString(),
                                           .path = QString(),
                                           .icon = "article"});
    EXPECT_EQ(shown.shownTexts(), (QStringList{"t", "PDF", "已落盘"}));
    velmora::AttachmentMetadataView full({.title = "t",
                                          .subtitle = "PDF",
                                          .sizeLabel = QStringLiteral("1.0KB"),
                                          .description = QStringLiteral("d"),
                                          .path = QStringLiteral("/p"),
                                          .icon = "article"});
    EXPECT_EQ(full.shownTexts(), (QStringList{"t", "PDF", "1.0KB", "d", "/p"}));
}

}  // namespace
