#include "framework/widgets/nav/list_nav_widget.h"

#include <gtest/gtest.h>

#include <QGraphicsOpacityEffect>
#include <QLabel>
#include <QTest>
#include <tuple>

#include "framework/platform/elided_label.h"
#include "framework/widgets/preview.h"
#include "support/print_to.h"

namespace {

using framework::ListNavItemWidget;
using framework::navTableTypeLabel;
using Tap = std::tuple<int, int, int, int>;

TEST(NavTableTypeLabelTest, NamesKnownTypesAndCallsTheRestNone) {
    const std::pair<std::optional<qint64>, const char*> cases[] = {{std::nullopt, "none"},
                                                                   {0, "none"},
                                                                   {-3, "none"},
                                                                   {6, "none"},
                                                                   {11, "none"},
                                                                   {12, "none"},
                                                                   {15, "none"},
                                                                   {20, "none"},
                                                                   {48, "none"},
                                                                   {5, "控制"},
                                                                   {9, "控制"},
                                                                   {26, "控制"},
                                                                   {1, "启动器"},
                                                                   {10, "问卷"},
                                                                   {25, "工作流"},
                                                                   {29, "代理"},
                                                                   {47, "质控"}};
    for (const auto& [type, label] : cases) {
        EXPECT_EQ(navTableTypeLabel(type), QString::fromUtf8(label)) << type.value_or(-999);
    }
}

framework::NavCategory category() {
    return framework::NavCategory::fromJson(framework::json::parse(QStringLiteral(
        R"({"nodeId":1,"text":"推荐量表","index":0,"nodeType":1,"showList":[],"options":[],"list":[)"
        R"({"nodeId":11,"fixedNodeId":1,"text":"抑郁自评量表","nodeType":3,"navType":1,"modeType":2,)"
        R"("img":"","stars":5,"tableType":10,"jsonId":301,"contentType":1,)"
        R"("intro":"二十个条目，评估最近一周的抑郁症状"},)"
        R"({"nodeId":12,"fixedNodeId":2,"text":"没有类型的条目","nodeType":3,"navType":1,)"
        R"("modeType":4,"img":"","stars":0,"intro":""},)"
        R"({"nodeId":13,"fixedNodeId":3,"text":"星数超出","nodeType":3,"navType":1,"modeType":0,)"
        R"("img":"","stars":9,"tableType":26}]})")));
}

TEST(ListNavWidgetTest, ShowsTheHeadingAndOneCardPerEntryAndReportsTaps) {
    QList<Tap> taps;
    framework::ListNavWidget list(category(), [&](int t, int j, int c, int m) {
        taps.append({t, j, c, m});
    });
    list.resize(480, 400);
    list.show();
    EXPECT_EQ(list.heading()->fullText(), QStringLiteral("推荐量表"));
    ASSERT_EQ(list.items().size(), 3);

    ListNavItemWidget* first = list.items()[0];
    EXPECT_EQ(first->title()->fullText(), QStringLiteral("抑郁自评量表"));
    ASSERT_NE(first->intro(), nullptr);
    EXPECT_EQ(first->intro()->maxLines(), 2);
    EXPECT_EQ(first->tag()->text(), QStringLiteral("问卷"));
    EXPECT_EQ(first->starCount()->text(), QStringLiteral("5"));
    EXPECT_DOUBLE_EQ(first->starOpacity(), 1.0);

    ListNavItemWidget* bare = list.items()[1];
    EXPECT_EQ(bare->intro(), nullptr);
    EXPECT_EQ(bare->tag()->text(), QStringLiteral("none"));
    EXPECT_DOUBLE_EQ(bare->starOpacity(), 0.0);
    EXPECT_EQ(bare->starCount()->text(), QStringLiteral("0"));

    // More than five stars: a full star, and the count as given.
    ListNavItemWidget* many = list.items()[2];
    EXPECT_DOUBLE_EQ(many->starOpacity(), 1.0);
    EXPECT_DOUBLE_EQ(
        qobject_cast<QGraphicsOpacityEffect*>(many->star()->graphicsEffect())->opacity(), 1.0);
    EXPECT_EQ(many->starCount()->text(), QStringLiteral("9"));
    EXPECT_EQ(many->tag()->text(), QStringLiteral("控制"));

    QTest::mouseClick(first->card(), Qt::LeftButton);
    QTest::mouseClick(bare->card(), Qt::LeftButton);
    EXPECT_EQ(taps, (QList<Tap>{{10, 301, 1, 2}, {15, 0, 11, 4}}));
    const QImage picture =
        testing_support::savePreview(&list, QStringLiteral("list_nav_widget"), 480);
    EXPECT_GE(picture.height(), 3 * 48);
}

TEST(ListNavWidgetTest, AnEmptyCategoryShowsItsHeadingAlone) {
    framework::NavCategory empty;
    empty.text = QStringLiteral("空分类");
    framework::ListNavWidget list(empty, {});
    EXPECT_TRUE(list.items().isEmpty());
    EXPECT_EQ(list.heading()->fullText(), QStringLiteral("空分类"));
}

}  // namespace
