#include <gtest/gtest.h>

#include <QFlags>
#include <QScrollArea>
#include <QSignalSpy>
#include <QTest>

#include "card_probe.h"
#include "framework/platform/flow_layout.h"
#include "framework/platform/timeline_tile.h"
#include "models/agent/page/page_component_convert.h"
#include "models/agent/page/timeline_component.h"
#include "support/print_to.h"
#include "widgets/agent/charts/multi_series_chart.h"
#include "widgets/agent/page/data_component_widgets.h"
#include "widgets/agent/page/mermaid_component_widget.h"
#include "widgets/agent/page/page_component_widget.h"
#include "widgets/agent/page/static_component_widgets.h"
#include "widgets/agent/page/table_component_widget.h"
#include "widgets/markdown/custom/mermaid_diagrams.h"

namespace {

using agent_cards_test::layOut;
using agent_cards_test::shownTexts;

std::unique_ptr<QWidget> page(const char* json, double width = 600) {
    const auto component = models::convertPageComponent(framework::Json::parse(json));
    return std::unique_ptr<QWidget>(widgets::buildPageComponent(component.get(), width));
}

bool takesNoSpace(const QWidget* widget) { return widget->maximumSize() == QSize(0, 0); }

TEST(PageComponentsTest, EmptyContentAndContainersTakeNoSpace) {
    for (const char* json :
         {R"({"schemaName":"ROW"})", R"({"schemaName":"COLUMN","children":[]})",
          R"({"schemaName":"LAYOUT","layout":3})", R"({"schemaName":"PAGE","text":"隐藏"})",
          R"({"schemaName":"MARKDOWN","content":""})", R"({"schemaName":"MERMAID"})",
          R"({"schemaName":"TAG","tags":[]})", R"({"schemaName":"TABLE","tableHeaders":[]})",
          R"({"schemaName":"TIMELINE","items":[]})"}) {
        EXPECT_TRUE(takesNoSpace(page(json).get())) << json;
    }
    // A kind the decoder does not know is an empty text line.
    const auto unknown = page(R"({"schemaName":"HOLOGRAM"})");
    EXPECT_TRUE(dynamic_cast<widgets::TextComponentWidget*>(unknown.get()));
    EXPECT_FALSE(takesNoSpace(unknown.get()));
}

TEST(PageComponentsTest, LayoutKindsArrangeTheirChildren) {
    const char* child = R"({"schemaName":"TEXT","text":"甲"},{"schemaName":"TEXT","text":"乙"})";
    const auto layoutOf = [&](const char* layout) {
        return page(QStringLiteral(R"({"schemaName":"LAYOUT"%1,"children":[%2]})")
                        .arg(QString::fromUtf8(layout), QString::fromUtf8(child))
                        .toUtf8()
                        .constData());
    };
    EXPECT_TRUE(layoutOf("")->findChild<widgets::RowComponentWidget*>());
    EXPECT_TRUE(layoutOf(R"(,"layout":2)")->findChild<widgets::ColumnComponentWidget*>());
    const auto wrap = layoutOf(R"(,"layout":3)");
    EXPECT_FALSE(wrap->findChild<widgets::RowComponentWidget*>());
    EXPECT_FALSE(wrap->findChild<widgets::ColumnComponentWidget*>());
    EXPECT_EQ(shownTexts(wrap.get()), (QStringList{QStringLiteral("甲"), QStringLiteral("乙")}));
}

TEST(PageComponentsTest, TitleLevelsAndTextStyles) {
    EXPECT_DOUBLE_EQ(widgets::TitleComponentWidget::levelStyle(2).size, 24);
    for (qint64 level : {0, 7}) {
        EXPECT_DOUBLE_EQ(widgets::TitleComponentWidget::levelStyle(level).size, 14);
        EXPECT_EQ(widgets::TitleComponentWidget::levelStyle(level).color, QColor(0, 0, 0, 138));
    }
    const auto noLevel = page(R"({"schemaName":"TITLE","text":"概览"})");
    const auto levelOne = page(R"({"schemaName":"TITLE","text":"概览","level":1})");
    EXPECT_GT(noLevel->findChildren<QWidget*>().size(), levelOne->findChildren<QWidget*>().size())
        << "level 2 carries the divider";

    const struct {
        const char* style;
        double size;
        int weight;
    } cases[] = {{"BoLd", 14, 700}, {"MUTED", 13, 400}, {"italic", 14, 400}, {nullptr, 14, 400}};
    for (const auto& c : cases) {
        const auto style = widgets::TextComponentWidget::_resolveStyle(
            c.style ? std::optional(QString::fromUtf8(c.style)) : std::nullopt);
        EXPECT_EQ(style.size, c.size) << (c.style ? c.style : "absent");
        EXPECT_EQ(style.weight, c.weight);
    }
}

TEST(PageComponentsTest, TagColoursMetricValueAndTrend) {
    EXPECT_EQ(widgets::TagComponentWidget::_resolveColors(QStringLiteral("SuCcEsS")).second,
              QColor(0x38, 0x8E, 0x3C));
    EXPECT_EQ(widgets::TagComponentWidget::_resolveColors(QStringLiteral("teal")).second,
              QColor(0x75, 0x75, 0x75));
    const auto metric = page(R"({"schemaName":"METRIC","metricLabel":"睡眠","metricTrend":"up"})");
    EXPECT_EQ(shownTexts(metric.get()), (QStringList{QStringLiteral("睡眠"), QStringLiteral("-")}));
    const auto trend = widgets::MetricComponentWidget::_buildTrendIcon(QStringLiteral("up"));
    ASSERT_TRUE(trend);
    EXPECT_EQ(trend->first, QStringLiteral("arrow_upward"));
    EXPECT_EQ(trend->second, QColor(0xF4, 0x43, 0x36));
    EXPECT_FALSE(widgets::MetricComponentWidget::_buildTrendIcon(QStringLiteral("sideways")));
}

TEST(PageComponentsTest, NestingBeyondTheCapShowsAnEmptyBox) {
    QString json = QStringLiteral(R"({"schemaName":"TEXT","text":"最深"})");
    for (int i = 0; i < 40; ++i) {
        json = QStringLiteral(R"({"schemaName":"COLUMN","children":[%1]})").arg(json);
    }
    const auto deep = page(json.toUtf8().constData());
    EXPECT_TRUE(shownTexts(deep.get()).isEmpty());
    QString shallow = QStringLiteral(R"({"schemaName":"TEXT","text":"可见"})");
    for (int i = 0; i < 10; ++i) {
        shallow = QStringLiteral(R"({"schemaName":"ROW","children":[%1]})").arg(shallow);
    }
    EXPECT_EQ(shownTexts(page(shallow.toUtf8().constData()).get()),
              QStringList{QStringLiteral("可见")});
}

TEST(TableComponentTest, ColumnsShareTheWidthAndRaggedRowsAreEvened) {
    models::TableComponent table;
    table.tableHeaders = {QStringLiteral("项目"), QStringLiteral("得分"), QStringLiteral("等级")};
    widgets::TableComponentWidget headerOnly(table, 0);
    EXPECT_EQ(headerOnly.rowCount(), 1);
    EXPECT_DOUBLE_EQ(headerOnly.columnWidth(0), 100);  // no offered width, card width 0: 300

    table.tableRows = {{QStringLiteral("PHQ-9")},
                       {QStringLiteral("GAD-7"), QStringLiteral("8"), QStringLiteral("轻度"),
                        QStringLiteral("多余")}};
    widgets::TableComponentWidget ragged(table, 600);
    EXPECT_EQ(ragged.rowCount(), 3);
    EXPECT_EQ(ragged.cellText(1, 2), QString());
    EXPECT_EQ(ragged.cellText(2, 2), QStringLiteral("轻度"));
    EXPECT_EQ(ragged.cellText(2, 3), QString());
    EXPECT_DOUBLE_EQ(ragged.columnWidth(0), 200);

    // A long cell wraps and makes its row taller at a narrow width.
    table.tableRows = {{QString(200, QChar(u'长')), QStringLiteral("1"), QStringLiteral("2")}};
    widgets::TableComponentWidget wrapping(table, 0);
    EXPECT_GT(wrapping.heightForWidth(300), wrapping.heightForWidth(900));
    layOut(&wrapping, 300);
    EXPECT_FALSE(wrapping.grab().toImage().isNull());
}

TEST(TimelineComponentTest, OrientationFromTheItemsText) {
    const auto items = [](int count, int characters) {
        QList<models::TimelineItem> list;
        for (int i = 0; i < count; ++i) {
            models::TimelineItem item;
            item.title = QString(characters, QChar(u'字'));
            list.append(item);
        }
        return list;
    };
    EXPECT_FALSE(widgets::TimelineComponentWidget::_shouldUseHorizontal(items(7, 2)));
    EXPECT_TRUE(widgets::TimelineComponentWidget::_shouldUseHorizontal(items(3, 11)));
    EXPECT_FALSE(widgets::TimelineComponentWidget::_shouldUseHorizontal(items(3, 12)));
    EXPECT_FALSE(widgets::TimelineComponentWidget::_shouldUseHorizontal({}));

    EXPECT_EQ(widgets::TimelineComponentWidget::_statusColor(QStringLiteral("ERROR")),
              QColor(0xD3, 0x2F, 0x2F));
    EXPECT_EQ(widgets::TimelineComponentWidget::_statusColor(QStringLiteral("done")),
              QColor(0x19, 0x76, 0xD2));

    for (const int count : {1, 3}) {
        models::TimelineComponent timeline;
        timeline.items = items(count, 20);
        widgets::TimelineComponentWidget view(timeline);
        EXPECT_FALSE(view.isHorizontal());
        const auto tiles = view.findChildren<framework::TimelineTile*>();
        ASSERT_EQ(tiles.size(), count);
        EXPECT_TRUE(tiles.front()->options().isFirst);
        EXPECT_TRUE(tiles.back()->options().isLast);
        if (count > 1) {
            EXPECT_FALSE(tiles[1]->options().isFirst || tiles[1]->options().isLast);
        }
    }
}

TEST(ChartComponentTest, KindFromChartTypeAndFallbackForUnreadableOptions) {
    const char* option = R"({"xAxis":{"data":["一","二"]},"series":[{"data":[1,2]}]})";
    const auto chart = [&](std::optional<QString> type, std::optional<QString> ec) {
        models::ChartComponent c;
        c.chartType = std::move(type);
        c.chartTitle = QStringLiteral("趋势");
        c.ecOption = std::move(ec);
        return std::make_unique<widgets::ChartComponentWidget>(c);
    };
    EXPECT_TRUE(qobject_cast<widgets::MultiBarChart*>(
        chart(QStringLiteral("BaR"), QString::fromUtf8(option))->chart()));
    EXPECT_TRUE(qobject_cast<widgets::MultiLineChart*>(
        chart(QStringLiteral("pie"), QString::fromUtf8(option))->chart()));
    EXPECT_TRUE(qobject_cast<widgets::MultiLineChart*>(
        chart(std::nullopt, QString::fromUtf8(option))->chart()));
    const auto broken = chart(QStringLiteral("bar"), QStringLiteral("[1,2]"));
    EXPECT_EQ(broken->chart(), nullptr);
    EXPECT_EQ(shownTexts(broken.get()),
              (QStringList{QStringLiteral("趋势"), QStringLiteral("图表数据解析失败")}));
}

TEST(ChartComponentTest, EveryFifthOfTheRangeIsLabelledWhateverItsRounding) {
    // 1.1 × the largest value rarely divides into fifths exactly; ticks arrive as the axis sums
    // them, with rounding error.
    for (const double largest : {19.0, 7.0, 93.0, 3.0, 1000.0}) {
        const double maxY = 1.1 * largest;
        double tick = 0;
        for (int k = 0; k <= 5; ++k, tick += maxY / 5) {
            EXPECT_EQ(widgets::MultiSeriesChart::leftLabel(tick, maxY),
                      QString::number(qint64(tick)))
                << "largest " << largest << ", tick " << k;
        }
        EXPECT_EQ(widgets::MultiSeriesChart::leftLabel(maxY / 10, maxY), QString())
            << "half a fifth has no label";
    }
}

TEST(MermaidComponentTest, FlowchartsAreDrawnAndOtherDiagramsShowTheirSource) {
    models::MermaidComponent flow;
    flow.code = QStringLiteral("flowchart TD\n  A[评估] --> B[干预]");
    flow.title = QString();
    widgets::MermaidComponentWidget drawn(flow);
    ASSERT_TRUE(QTest::qWaitFor([&] { return drawn.diagramView() != nullptr; }, 10000));
    EXPECT_EQ(drawn.sourceView(), nullptr);
    EXPECT_TRUE(shownTexts(&drawn).isEmpty());  // an empty title is not shown
    EXPECT_GT(drawn.diagramView()->heightForWidth(600), 40);

    models::MermaidComponent sequence;
    sequence.code = QStringLiteral("sequenceDiagram\n  医生->>患者: 问诊");
    sequence.title = QStringLiteral("流程");
    widgets::MermaidComponentWidget source(sequence);
    ASSERT_TRUE(QTest::qWaitFor([&] { return source.sourceView() != nullptr; }, 10000));
    EXPECT_EQ(source.diagramView(), nullptr);
    EXPECT_TRUE(
        shownTexts(&source).join(QLatin1Char('\n')).contains(QStringLiteral("医生->>患者")));
}

}  // namespace
