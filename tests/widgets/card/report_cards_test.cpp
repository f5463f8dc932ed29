#include <gtest/gtest.h>

#include <QApplication>
#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>

#include "framework/platform/elided_label.h"
#include "framework/platform/percent_ring.h"
#include "framework/utils/str_format.h"
#include "support/log_capture.h"
#include "support/print_to.h"
#include "support/toast_recorder.h"
#include "widgets/card/nav_item_cards.h"
#include "widgets/card/result_cards.h"

namespace {

using framework::Json;

QPushButton* buttonNamed(QWidget* root, const QString& text) {
    for (auto* b : root->findChildren<QPushButton*>()) {
        if (b->text() == text) return b;
    }
    return nullptr;
}

QStringList texts(QWidget* root) {
    QStringList out;
    for (auto* l : root->findChildren<QLabel*>()) out << l->text();
    return out;
}

void saveShot(QWidget& w, const QString& name) {
    w.show();
    QApplication::processEvents();
    const QString dir = QCoreApplication::applicationDirPath() + QStringLiteral("/test-output");
    QDir().mkpath(dir);
    EXPECT_TRUE(w.grab().save(dir + QLatin1Char('/') + name));
}

TEST(ResultCardsTest, SummaryLinksAndEdits) {
    models::CategoryItemData both;
    both.label = "焦虑";
    both.value = "轻度";
    models::CategoryItemData same = both;
    same.label = "轻度";
    models::CategoryItemData none;
    none.value = 3;
    EXPECT_EQ(widgets::SummaryCard::linkText(both), "焦虑（轻度）");
    EXPECT_EQ(widgets::SummaryCard::linkText(same), "轻度");
    EXPECT_EQ(widgets::SummaryCard::linkText(none), "3");

    models::UserSummary summary;
    summary.text = "AI 总结";
    summary.summary = QString::fromStdString(Json::array({{{"nodeId", 41},
                                                           {"icon", ""},
                                                           {"key", "mood"},
                                                           {"text", "情绪"},
                                                           {"label", "焦虑"},
                                                           {"value", "轻度"}}})
                                                 .dump());
    QList<qint64> edits;
    widgets::SummaryCard card(summary, [&](qint64 id) { edits << id; });
    saveShot(card, "summary_card.png");
    EXPECT_TRUE(texts(&card).contains("AI 总结"));
    buttonNamed(&card, "焦虑（轻度）")->click();
    buttonNamed(&card, "修改")->click();
    EXPECT_EQ(edits, (QList<qint64>{41, -1}));

    summary.summary.clear();
    widgets::SummaryCard empty(summary);
    EXPECT_TRUE(texts(&empty).contains("AI 总结"));
    EXPECT_EQ(empty.findChildren<QPushButton*>().size(), 0) << "no categories, no 修改";
}

// The categories of an editable summary stand at the top of its 300 high scrolling column, each
// 10 below the one before, however few they are.
TEST(ResultCardsTest, SummaryCategoriesStayTogetherAtTheTopOfTheirColumn) {
    models::UserSummary summary;
    summary.text = "焦虑量表小结";
    summary.summary = QString::fromStdString(Json::array({{{"nodeId", 1},
                                                           {"icon", ""},
                                                           {"key", "total"},
                                                           {"text", ""},
                                                           {"label", "总分"},
                                                           {"value", "12"}},
                                                          {{"nodeId", 2},
                                                           {"icon", ""},
                                                           {"key", "level"},
                                                           {"text", ""},
                                                           {"label", "等级"},
                                                           {"value", "轻度"}}})
                                                 .dump());
    widgets::SummaryCard card(summary, [](qint64) {});
    card.show();
    QApplication::processEvents();
    QPushButton* total = buttonNamed(&card, "总分（12）");
    QPushButton* level = buttonNamed(&card, "等级（轻度）");
    ASSERT_TRUE(total && level);
    const int totalBottom = total->mapTo(&card, QPoint(0, total->height())).y();
    const int levelTop = level->mapTo(&card, QPoint(0, 0)).y();
    // The second row's title (one line of 16 px text) and its gaps lie between the two links.
    EXPECT_LT(levelTop - totalBottom, 60);
}

// A card of natural width, laid out at the size it asks for, shows its whole footer date.
TEST(ResultCardsTest, NaturalWidthCardsShowTheirWholeFooterDate) {
    models::UserSummary summary;
    summary.text = "焦虑量表小结";
    summary.createTime = QDateTime(QDate(2026, 12, 31), QTime(9, 27)).toMSecsSinceEpoch();
    summary.summary = QString::fromStdString(
        Json::array({{{"nodeId", 1}, {"icon", ""}, {"key", "total"}, {"label", "总分"}}}).dump());
    models::StatRecognizeSimple recognition;
    recognition.keyword = "失眠";
    recognition.level = 1;
    recognition.text = "入睡难";
    recognition.createTime = summary.createTime;
    widgets::SummaryCard editable(summary, [](qint64) {});
    widgets::SummaryCard plain(summary);
    widgets::StatRecognizeCard recognized(recognition);
    for (QWidget* card : std::initializer_list<QWidget*>{&editable, &plain, &recognized}) {
        card->resize(card->sizeHint());
        card->show();
        QApplication::processEvents();
        auto* footer = card->findChild<framework::ElidedLabel*>("cardFooter");
        ASSERT_NE(footer, nullptr);
        EXPECT_FALSE(footer->fullText().isEmpty());
        EXPECT_EQ(footer->shownText(), footer->fullText()) << card->metaObject()->className();
    }
}

TEST(ResultCardsTest, SettledDimensionsFillTheirRings) {
    struct Case {
        double original, total, fill;
        QString score;
    };
    for (const Case& c : {Case{18, 24, 0.75, "18.0"}, Case{30, 24, 1, "30.0"}, Case{0, 0, 0, "0.0"},
                          Case{7.5, 10, 0.75, "7.5"}}) {
        EXPECT_DOUBLE_EQ(widgets::QuizSettleCard::fillOf(c.original, c.total), c.fill);
        EXPECT_EQ(framework::decimalText(c.original), c.score);
    }
    models::UserQuiz quiz;
    quiz.text = "焦虑自评量表";
    quiz.results = QString::fromStdString(Json::array({{{"text", "焦虑"},
                                                        {"score", 0},
                                                        {"original", 18},
                                                        {"originalTotal", 24},
                                                        {"result", 1},
                                                        {"explain", "轻度焦虑"},
                                                        {"dimId", 1}}})
                                              .dump());
    int details = 0;
    widgets::QuizSettleCard card(quiz, 300, 10, [&] { ++details; });
    saveShot(card, "quiz_settle_card.png");
    ASSERT_NE(card.findChild<framework::PercentRing*>("settleRing"), nullptr);
    EXPECT_DOUBLE_EQ(card.findChild<framework::PercentRing*>("settleRing")->percent(), 0.75);
    EXPECT_EQ(card.findChild<QLabel*>("settleDetail")->text(), "18.0/24.0 轻度焦虑");
    buttonNamed(&card, "详情")->click();
    EXPECT_EQ(details, 1);
}

TEST(ResultCardsTest, PhysiologicalReportsOpenOnlyWithTheirFolder) {
    QTemporaryDir folder;
    auto report = [](qint64 type, std::optional<QString> contents) {
        models::UserReport r;
        r.type = type;
        r.text = "报告";
        r.contents = std::move(contents);
        return r;
    };
    auto psy = [](const QString& path) {
        return QString::fromStdString(Json{{"localPath", path}, {"cloudPath", ""}}.dump());
    };
    const QString gone = folder.path() + "/deleted";
    struct Case {
        const char* name;
        models::UserReport report;
        bool available;
    };
    testing_support::LogCapture log;
    const Case cases[] = {
        {"type 101, no check", report(101, std::nullopt), true},
        {"folder exists", report(102, psy(folder.path())), true},
        {"folder deleted", report(102, psy(gone)), false},
        {"no contents", report(102, std::nullopt), false},
        {"broken contents", report(102, "{"), false},
    };
    for (const Case& c : cases) {
        testing_support::ToastRecorder toasts;
        QList<QString> viewed;
        widgets::UserReportCard card(c.report, 255, 10,
                                     [&](const models::UserReport& r) { viewed << r.text; });
        EXPECT_EQ(card.available(), c.available) << c.name;
        card.viewButton()->click();
        EXPECT_EQ(viewed.size(), c.available ? 1 : 0) << c.name;
        EXPECT_EQ(toasts.toasts.contains("本地数据不存在,无法查看"), !c.available) << c.name;
    }
    EXPECT_TRUE(log.contains("本地文件夹: " + gone));
    EXPECT_TRUE(log.contains("发生错误 "));
}

TEST(ResultCardsTest, RecognitionShowsItsKeyword) {
    models::StatRecognizeSimple recognition;
    recognition.keyword = "失眠";
    recognition.level = 1;
    recognition.text = "连续三晚入睡困难";
    widgets::StatRecognizeCard card(recognition);
    saveShot(card, "stat_recognize_card.png");
    EXPECT_EQ(card.findChild<QLabel*>("recognitionKeyword")->text(), "失眠");
    EXPECT_TRUE(texts(&card).contains("连续三晚入睡困难"));
}

TEST(NavItemCardsTest, LabelsStarsAndTaps) {
    struct Case {
        std::optional<qint64> contentType;
        qint64 stars;
        QString label;
        double opacity;
    };
    for (const Case& c : {Case{11, 5, "记录", 1.0}, Case{std::nullopt, 0, "对话", 0.0},
                          Case{5, 2, "问卷", 0.4}, Case{21, 9, "记录", 1.0}}) {
        models::NavQuizNodeData quiz;
        quiz.text = "睡眠问卷";
        quiz.contentType = c.contentType;
        quiz.stars = c.stars;
        quiz.minutes = "15";
        int taps = 0;
        widgets::NavQuizItemCard card(quiz, [&] { ++taps; }, {"变更", 300, 4, true, Qt::white});
        QStringList tags;
        for (auto* l : card.findChildren<QLabel*>("navTag")) tags << l->text();
        EXPECT_EQ(tags, (QStringList{c.label, "15分钟"}));
        EXPECT_DOUBLE_EQ(card.findChild<QLabel*>("navStar")->property("opacity").toDouble(),
                         c.opacity);
        EXPECT_TRUE(card.isSelected());
        card.actionButton()->click();
        EXPECT_EQ(taps, 1);
    }
    int added = 0;
    widgets::PlaceholderCard slot([&] { ++added; }, {"新增", 300, 4, false, Qt::white});
    saveShot(slot, "placeholder_card.png");
    EXPECT_EQ(slot.findChild<QLabel*>("navTitle")->text(), "???");
    EXPECT_TRUE(texts(&slot).contains("??分钟"));
    EXPECT_EQ(slot.actionButton()->text(), "新增");
    slot.actionButton()->click();
    EXPECT_EQ(added, 1);
}

}  // namespace
