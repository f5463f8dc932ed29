#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <tuple>

#include "framework/components/nav_content_item_card.h"
#include "framework/components/quiz_percent_indicator.h"
#include "framework/components/user_task_card.h"
#include "framework/core/clock.h"
#include "framework/platform/elided_label.h"
#include "framework/utils/date_utils.h"
#include "framework/widgets/common_image_view.h"
#include "framework/widgets/preview.h"
#include "support/print_to.h"

namespace {

using framework::NavContentItemCard;
using framework::UserTaskCard;
using Start = std::tuple<int, int, int, int>;

QStringList tagTexts(const QList<QLabel*>& tags) {
    QStringList texts;
    for (QLabel* tag : tags) texts << tag->text();
    return texts;
}

class ContentCardsTest : public ::testing::Test {
protected:
    void SetUp() override { framework::Clock::setFixed(now); }
    void TearDown() override { framework::Clock::setFixed(std::nullopt); }

    static framework::NavContentNodeData entry(const char* json) {
        return framework::NavContentNodeData::fromJson(framework::json::parse(QString::fromUtf8(
            R"({"nodeId":1,"fixedNodeId":1,"text":"焦虑自评量表","nodeType":3,"navType":1,)"
            R"("img":"","stars":3,)" +
            QByteArray(json) + "}")));
    }
    static framework::UserTask task(const char* json) {
        return framework::UserTask::fromJson(framework::json::parse(QString::fromUtf8(json)));
    }

    const QDateTime now{QDate(2024, 5, 1), QTime(12, 0)};
};

TEST_F(ContentCardsTest, NavCardShowsTagsLastDoneAndStartsWithTheEntrysNumbers) {
    QList<Start> starts;
    int taps = 0;
    framework::UserData record;
    record.createTime = now.addSecs(-44 * 60).toMSecsSinceEpoch();
    NavContentItemCard card(
        entry(R"("modeType":2,"tableType":10,"jsonId":7,"contentType":5,"minutes":"15")"),
        {.onStart =
             [&](int a, int b, int c, int d) {
                 starts.append({a, b, c, d});
             },
         .onTap = [&] { ++taps; },
         .buttonText = QStringLiteral("查看记录"),
         .showButton = true,
         .width = 360,
         .records = {record}});
    card.show();
    EXPECT_EQ(card.title()->fullText(), QStringLiteral("焦虑自评量表"));
    EXPECT_EQ(tagTexts(card.tags()), (QStringList{"问卷", "15分钟"}));
    ASSERT_NE(card.lastDone(), nullptr);
    EXPECT_EQ(card.lastDone()->fullText(), QStringLiteral("约44分钟前"));
    ASSERT_NE(card.startButton(), nullptr);
    EXPECT_EQ(card.startButton()->text(), QStringLiteral("立即开始"));
    EXPECT_EQ(card.actionButton()->text(), QStringLiteral("查看记录"));
    QTest::mouseClick(card.startButton(), Qt::LeftButton);
    QTest::mouseClick(card.actionButton(), Qt::LeftButton);
    EXPECT_EQ(starts, (QList<Start>{{10, 7, 5, 2}}));
    EXPECT_EQ(taps, 1);
    testing_support::savePreview(&card, QStringLiteral("nav_content_item_card"), 380);
}

TEST_F(ContentCardsTest, NavCardWithoutContentTypeOrButtons) {
    QList<Start> starts;
    NavContentItemCard card(entry(R"("modeType":4)"), {.onStart = [&](int a, int b, int c, int d) {
                                starts.append({a, b, c, d});
                            }});
    card.show();
    // An absent content type is labelled as a conversation but started as 11.
    EXPECT_EQ(card.tags().first()->text(), QStringLiteral("对话"));
    EXPECT_EQ(card.lastDone()->fullText(), QStringLiteral("未完成"));
    QTest::mouseClick(card.startButton(), Qt::LeftButton);
    EXPECT_EQ(starts, (QList<Start>{{15, 0, 11, 4}}));

    NavContentItemCard plain(entry(R"("modeType":0)"));
    EXPECT_EQ(plain.startButton(), nullptr);
    EXPECT_EQ(plain.actionButton(), nullptr);
    ASSERT_NE(plain.footer(), nullptr);
    EXPECT_GE(plain.footer()->sizeHint().height(), 48);  // two blanks keep the footer's height

    NavContentItemCard hidden(entry(R"("modeType":0)"), {.hideFooter = true});
    EXPECT_EQ(hidden.footer(), nullptr);
    EXPECT_EQ(hidden.lastDone(), nullptr);
}

// An entry without a picture shows the placeholder, as one whose picture fails to load does.
TEST_F(ContentCardsTest, NavCardWithoutAPictureShowsThePlaceholder) {
    NavContentItemCard card(entry(R"("modeType":0)"));
    auto* picture = card.findChild<framework::CommonImageView*>();
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->source(), framework::CommonImageView::Source::asset);
    EXPECT_TRUE(picture->hasPicture());
}

struct TaskCase {
    const char* json;
    const char* timeText;
    const char* actionIcon;  // "" for none
    int actionCode;
};

TEST_F(ContentCardsTest, TaskCardShowsTimesTagsAndTheActionOfItsStatus) {
    const qint64 finished = QDateTime(QDate(2024, 4, 30), QTime(9, 5)).toMSecsSinceEpoch();
    const qint64 created = QDateTime(QDate(2024, 4, 1), QTime(8, 0)).toMSecsSinceEpoch();
    const qint64 deadline = QDateTime(QDate(2024, 5, 31), QTime(18, 0)).toMSecsSinceEpoch();
    const QByteArray times = QStringLiteral(R"("latelyFinishTime":%1,"createTime":%2,)"
                                            R"("deadlineTime":%3,)")
                                 .arg(finished)
                                 .arg(created)
                                 .arg(deadline)
                                 .toUtf8();
    const TaskCase cases[] = {
        {R"("status":3,"timer":2,"finishTimer":2)", "2024-04-30 09:05", "", -1},
        {R"("status":0,"timer":0,"finishTimer":1)", "24-04-01 08:00 - 24-05-31 18:00", "lock_open",
         2},
        {R"("status":4,"timer":3,"finishTimer":0)", "24-04-01 08:00 - 24-05-31 18:00", "delete", 0},
    };
    for (const TaskCase& c : cases) {
        QList<int> actions;
        const QByteArray json = "{" + times + R"("text":"每日情绪记录","contentType":13,)" +
                                R"("parentType":5,"img":"",)" + c.json + "}";
        UserTaskCard card(
            task(json.constData()), {}, [&](int code) { actions << code; },
            QStringLiteral("进行中"), false);
        card.show();
        SCOPED_TRACE(c.json);
        EXPECT_TRUE(card.showsPlaceholder());
        EXPECT_EQ(card.timeText()->fullText(), QString::fromUtf8(c.timeText));
        EXPECT_EQ(card.tags()[0]->text(), QStringLiteral("心情"));
        EXPECT_EQ(card.tags()[1]->text(), QStringLiteral("问卷"));
        EXPECT_EQ(card.actionIcon(), QString::fromLatin1(c.actionIcon));
        if (c.actionCode >= 0) {
            ASSERT_NE(card.actionButton(), nullptr);
            QTest::mouseClick(card.actionButton(), Qt::LeftButton);
            EXPECT_EQ(actions, QList<int>{c.actionCode});
        } else {
            EXPECT_EQ(card.actionButton(), nullptr);
        }
    }
    UserTaskCard unlimited(task(R"({"text":"t","timer":0,"finishTimer":4,"status":1})"), {}, {},
                           QStringLiteral("已完成"), true);
    EXPECT_EQ(unlimited.tags()[2]->text(), QStringLiteral("4/∞"));
    ASSERT_NE(unlimited.labelTag(), nullptr);
    EXPECT_EQ(unlimited.labelTag()->text(), QStringLiteral("已完成"));
    EXPECT_EQ(unlimited.labelButton(), nullptr);
    UserTaskCard pictured(task(R"({"text":"t","img":"https://127.0.0.1:1/a.png"})"), {}, {},
                          QString(), true);
    EXPECT_FALSE(pictured.showsPlaceholder());
}

TEST_F(ContentCardsTest, TaskCardLabelButtonTapsAndPreview) {
    int taps = 0;
    UserTaskCard card(
        task(R"({"text":"睡眠日记","timer":7,"finishTimer":3,"status":1,)"
             R"("contentType":14,"parentType":1,"img":""})"),
        [&] { ++taps; }, {}, QStringLiteral("进行中"), false);
    card.show();
    ASSERT_NE(card.labelButton(), nullptr);
    QTest::mouseClick(card.labelButton(), Qt::LeftButton);
    EXPECT_EQ(taps, 1);
    EXPECT_EQ(card.size(), QSize(320, 185));
    testing_support::savePreview(&card, QStringLiteral("user_task_card"));
}

TEST(QuizPercentIndicatorTest, FractionIsClampedAndZeroWithoutATotal) {
    EXPECT_DOUBLE_EQ(framework::QuizPercentIndicator::fraction(30, 60), 0.5);
    EXPECT_DOUBLE_EQ(framework::QuizPercentIndicator(80, 60).percent(), 1.0);
    EXPECT_DOUBLE_EQ(framework::QuizPercentIndicator(5, 0).percent(), 0.0);
    EXPECT_DOUBLE_EQ(framework::QuizPercentIndicator(-5, 10).percent(), 0.0);
    const framework::QuizPercentIndicator ring(3, 4);
    EXPECT_NEAR(ring.progressColor().alphaF(), 0.7, 0.01);
    EXPECT_EQ(ring.size(), QSize(29, 29));
}

}  // namespace
