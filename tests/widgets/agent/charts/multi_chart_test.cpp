#include "widgets/agent/charts/multi_chart.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QTest>
#include <QToolButton>

#include "framework/config/application.h"
#include "framework/core/event/event_type.h"
#include "widgets/agent/charts/multi_series_chart.h"

namespace {

namespace w = widgets;

models::VisualChart chartOf(const char* title, const char* type, int series = 1) {
    models::VisualChart c;
    c.title = QString::fromUtf8(title);
    c.type = QString::fromUtf8(type);
    c.option.xAxis.data = {QStringLiteral("一"), QStringLiteral("二")};
    c.option.xAxis.dataIds = {11, 12};
    for (int s = 0; s < series; ++s) {
        models::ChartOptionSeries one;
        one.title = QStringLiteral("系列") + QString::number(s);
        one.data = {1.0 + s, 10.0};
        c.option.series.append(one);
    }
    return c;
}

QToolButton* tool(const w::MultiChart& panel, int card, const char* name) {
    return panel.cards().at(card)->findChild<QToolButton*>(QLatin1String(name));
}

class MultiChartTest : public testing::Test {
protected:
    void SetUp() override {
        handle = framework::Application::on(
            framework::EventType::chartDetailRequest,
            [this](const QVariant& v) { requests << v.toMap(); }, true);
    }
    void TearDown() override {
        framework::Application::off(framework::EventType::chartDetailRequest, handle);
    }
    framework::EventBus::Handle handle = 0;
    QList<QVariantMap> requests;
};

TEST_F(MultiChartTest, CardsMoveWidenAndShowTheDrillDownThatArrives) {
    models::VisualCharts output;
    output.charts = {chartOf("睡眠", "line"), chartOf("情绪", "bar"), chartOf("其他", "pie")};
    w::MultiChart panel(output, 1000);
    ASSERT_EQ(panel.cards().size(), 3);
    EXPECT_EQ(panel.getWidth(0), 490);
    EXPECT_FALSE(tool(panel, 0, "moveUp")->isEnabled());
    EXPECT_TRUE(tool(panel, 0, "moveDown")->isEnabled());
    EXPECT_FALSE(tool(panel, 2, "moveDown")->isEnabled());

    tool(panel, 0, "widthToggle")->click();
    EXPECT_TRUE(panel.isWide(0));
    EXPECT_EQ(panel.getWidth(0), 990);

    // Asking for a drill-down sends the chart's ids; nothing changes until an answer comes.
    tool(panel, 1, "detailToggle")->click();
    ASSERT_EQ(requests.size(), 1);
    EXPECT_EQ(requests[0].value("chartIndex").toInt(), 1);
    EXPECT_EQ(requests[0].value("chartType").toString(), "bar");
    EXPECT_EQ(requests[0].value("tableName").toString(), "user_quiz");
    EXPECT_EQ(requests[0].value("dataIds").toList(), (QVariantList{11, 12}));
    EXPECT_FALSE(panel.showsDetail(1));

    // Answers that do not fit change nothing.
    for (const QVariant& bad :
         {QVariant(QStringLiteral("x")), QVariant(QVariantMap{{"chartIndex", 1}}),
          QVariant(
              QVariantMap{{"chartIndex", 9}, {"detailChart", QVariant()}, {"showDetail", true}}),
          QVariant(QVariantMap{{"chartIndex", 1},
                               {"detailChart", QStringLiteral("chart")},
                               {"showDetail", true}})}) {
        framework::Application::emit(framework::EventType::chartDetailResponse, bad);
    }
    EXPECT_FALSE(panel.showsDetail(1));
    framework::Application::emit(
        framework::EventType::chartDetailResponse,
        QVariantMap{{"chartIndex", 1},
                    {"detailChart", QVariant::fromValue(chartOf("明细", "bar", 2))},
                    {"showDetail", true}});
    ASSERT_TRUE(panel.showsDetail(1));
    EXPECT_EQ(panel.cards().at(1)->findChild<w::MultiBarChart*>()->option().series.size(), 2);

    // Moving it up takes its drill-down along; the widened slot stays first.
    tool(panel, 1, "moveUp")->click();
    EXPECT_EQ(panel.charts().charts[0].title, "情绪");
    EXPECT_TRUE(panel.showsDetail(0));
    EXPECT_FALSE(panel.showsDetail(1));
    EXPECT_TRUE(panel.isWide(0));

    // Closing it says so; an answer without a chart closes it too.
    tool(panel, 0, "detailToggle")->click();
    EXPECT_FALSE(panel.showsDetail(0));
    EXPECT_EQ(requests.back(), (QVariantMap{{"chartIndex", 0}, {"showDetail", false}}));
    EXPECT_TRUE(panel.cards().at(2)->findChildren<w::MultiSeriesChart*>().isEmpty());  // "pie"

    // Another output of another size starts the modes again.
    models::VisualCharts one;
    one.charts = {chartOf("单个", "line")};
    panel.setOutput(one);
    EXPECT_FALSE(panel.isWide(0));
    EXPECT_FALSE(tool(panel, 0, "moveUp")->isEnabled());
    EXPECT_FALSE(tool(panel, 0, "moveDown")->isEnabled());
}

// A tool under the pointer keeps its white icon readable: the header's blue shows through.
TEST_F(MultiChartTest, AToolUnderThePointerKeepsItsIconReadable) {
    models::VisualCharts output;
    output.charts = {chartOf("睡眠", "line"), chartOf("情绪", "bar")};
    w::MultiChart panel(output, 1000);
    panel.resize(1000, 400);
    panel.show();
    for (const char* name : {"detailToggle", "widthToggle", "moveDown"}) {
        QToolButton* button = tool(panel, 0, name);
        ASSERT_NE(button, nullptr) << name;
        button->setAttribute(Qt::WA_UnderMouse, true);
        button->update();
        const QImage card = panel.cards().at(0)->grab().toImage();
        const QRect box(button->mapTo(panel.cards().at(0), QPoint()), button->size());
        int white = 0;
        for (int y = box.top(); y <= box.bottom(); ++y) {
            for (int x = box.left(); x <= box.right(); ++x) {
                const QColor c = card.pixelColor(x, y);
                white += c.red() > 235 && c.green() > 235 && c.blue() > 235;
            }
        }
        EXPECT_LT(white, box.width() * box.height() / 3)
            << name << ": a white panel hides the icon";
        button->setAttribute(Qt::WA_UnderMouse, false);
    }
}

// The keyboard sees which tool it is on, and a tool pressed with it keeps it: the moved card's
// tool in the card's new place, the width toggle in its card, or the other move when the one
// pressed can no longer move that way.
TEST_F(MultiChartTest, AToolPressedFromTheKeyboardShowsAndKeepsTheFocus) {
    models::VisualCharts output;
    output.charts = {chartOf("睡眠", "line"), chartOf("情绪", "bar"), chartOf("其他", "line")};
    w::MultiChart panel(output, 1000);
    panel.resize(1000, 800);
    panel.show();
    panel.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&panel));

    QToolButton* down = tool(panel, 0, "moveDown");
    const QImage plain = down->grab().toImage();
    down->setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(down->hasFocus());
    EXPECT_NE(down->grab().toImage(), plain) << "the focus shows";

    const struct {
        int card;
        const char* press;
        int focusCard;
        const char* focusTool;
    } steps[] = {
        {0, "moveDown", 1, "moveDown"},
        {1, "moveDown", 2, "moveUp"},
        {2, "widthToggle", 2, "widthToggle"},
    };
    for (const auto& s : steps) {
        QToolButton* pressed = tool(panel, s.card, s.press);
        pressed->setFocus(Qt::TabFocusReason);
        QTest::keyClick(pressed, Qt::Key_Space);
        EXPECT_EQ(QApplication::focusWidget(), tool(panel, s.focusCard, s.focusTool))
            << s.card << " " << s.press;
    }
    EXPECT_EQ(panel.charts().charts[2].title, "睡眠");
}

TEST(MultiSeriesChartTest, ValueLabelsAndFreshBarColours) {
    // Largest 10: maxY 11, labels every 2.2; 4.4 reads 4.
    EXPECT_EQ(w::MultiSeriesChart::leftLabel(4.4, 11), "4");
    EXPECT_EQ(w::MultiSeriesChart::leftLabel(0, 3.3), "0");
    EXPECT_EQ(w::MultiSeriesChart::leftLabel(1, 3.3), "");  // not a multiple of 0.66
    EXPECT_EQ(w::MultiSeriesChart::leftLabel(1, 0), "");
    w::MultiBarChart bars(chartOf("", "bar", 3).option, QStringLiteral("时间"),
                          QStringLiteral("分数"));
    EXPECT_DOUBLE_EQ(bars.maxY(), 11);
    const QList<QColor> expected{QColor::fromRgba(0xFF1E88E5), QColor::fromRgba(0xFF26A69A),
                                 QColor::fromRgba(0xFF66BB6A)};
    for (int i = 0; i < 3; ++i) EXPECT_EQ(bars.option().series[i].chartColor(), expected[i]) << i;
}

}  // namespace
