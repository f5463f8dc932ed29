#include "widgets/agent/page/page_layout_card.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QScopeGuard>
#include <QTest>
#include <QToolButton>

#include "agent_run_test_events.h"
#include "card_probe.h"
#include "framework/core/clock.h"
#include "framework/platform/file_picker.h"
#include "framework/platform/service_locator.h"
#include "support/folder_picker_double.h"
#include "support/print_to.h"
#include "support/temp_dir_fixture.h"
#include "widgets/agent/agent_card_title.h"
#include "widgets/agent/agent_result_card.h"
#include "widgets/agent/page/static_component_widgets.h"

namespace {

using agent_cards_test::EventRecorder;
using agent_cards_test::layOut;
using agent_cards_test::shownTexts;

using testing_support::FolderPickerDouble;

template <class Layout>
Layout layoutOf(const char* json) {
    return Layout::fromJson(framework::Json::parse(json));
}

class PageLayoutCardTest : public testing_support::TempDirTest {
protected:
    void SetUp() override {
        picker = std::make_shared<FolderPickerDouble>();
        framework::Clock::setFixed(QDateTime::fromMSecsSinceEpoch(1700000000123));
    }
    void TearDown() override { framework::Clock::setFixed(std::nullopt); }
    std::shared_ptr<FolderPickerDouble> picker;
};

constexpr const char* kPage =
    R"({"title":"周报","summary":"情绪平稳","sections":[)"
    R"({"components":[{"schemaName":"TITLE","text":"只有标题"}]},)"
    R"({"components":[{"schemaName":"METRIC","metricLabel":"A"},{"schemaName":"METRIC","metricLabel":"B"},)"
    R"({"schemaName":"TEXT","text":"说明"},{"schemaName":"METRIC","metricLabel":"C"}]}]})";

TEST_F(PageLayoutCardTest, TitlesDefaultsAndHiddenTitleOnlySections) {
    widgets::PageLayoutCard untitled(layoutOf<models::PageLayout>(R"({"sections":[]})"), 600,
                                     picker);
    EXPECT_EQ(untitled.titleRow()->titleLabel()->fullText(), QStringLiteral("智能报告"));
    widgets::ProfileLayoutCard profile(layoutOf<models::ProfileLayout>(R"({"title":""})"), 600,
                                       picker);
    EXPECT_EQ(profile.titleRow()->titleLabel()->fullText(), QString());
    widgets::ProfileLayoutCard defaulted(layoutOf<models::ProfileLayout>(R"({"subtitle":""})"), 600,
                                         picker);
    EXPECT_EQ(defaulted.titleRow()->titleLabel()->fullText(), QStringLiteral("用户画像"));

    widgets::PageLayoutCard card(layoutOf<models::PageLayout>(kPage), 600, picker);
    EXPECT_EQ(shownTexts(card.capturedArea()),
              (QStringList{QStringLiteral("情绪平稳"), QStringLiteral("A"), QStringLiteral("-"),
                           QStringLiteral("B"), QStringLiteral("-"), QStringLiteral("说明"),
                           QStringLiteral("C"), QStringLiteral("-")}));
    // Metrics A and B share one flow, C has a flow of its own.
    const auto metrics = card.capturedArea()->findChildren<widgets::MetricComponentWidget*>();
    ASSERT_EQ(metrics.size(), 3);
    EXPECT_EQ(metrics[0]->parentWidget()->parentWidget(),
              metrics[1]->parentWidget()->parentWidget());
    EXPECT_NE(metrics[1]->parentWidget()->parentWidget(),
              metrics[2]->parentWidget()->parentWidget());
}

TEST_F(PageLayoutCardTest, CaptureWritesTheAreaAtTwiceItsSize) {
    EventRecorder toasts(framework::EventType::toast);
    picker->answer = path();
    widgets::ProfileLayoutCard card(layoutOf<models::ProfileLayout>(kPage), 600, picker);
    layOut(&card, 600);
    const QSize area = card.capturedArea()->size();
    ASSERT_TRUE(card.titleRow()->actionButton());
    QTest::mouseClick(card.titleRow()->actionButton(), Qt::LeftButton);
    EXPECT_TRUE(card.isCapturing());
    card._captureAndSave();  // a second tap while capturing does nothing
    ASSERT_TRUE(QTest::qWaitFor([&] { return !card.isCapturing(); }, 10000));
    EXPECT_EQ(picker->asked, 1);
    EXPECT_EQ(picker->lastTitle, QStringLiteral("选择保存目录"));
    const QString name = QStringLiteral("profile_1700000000123.png");
    EXPECT_EQ(toasts.values, QVariantList{QStringLiteral("截图已保存：") + name});
    const QImage saved(QDir(path()).filePath(name));
    ASSERT_FALSE(saved.isNull());
    EXPECT_EQ(saved.size(), area * 2);
    EXPECT_EQ(saved.pixelColor(1, saved.height() - 2), QColor(Qt::white));
}

TEST_F(PageLayoutCardTest, CancelWritesNothingAndAFailedWriteToastsTheError) {
    EventRecorder toasts(framework::EventType::toast);
    widgets::PageLayoutCard card(layoutOf<models::PageLayout>(kPage), 600, picker);
    layOut(&card, 600);
    picker->answer = std::nullopt;
    card._captureAndSave();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !card.isCapturing(); }, 10000));
    EXPECT_TRUE(QDir(path()).entryList(QDir::Files).isEmpty());
    EXPECT_TRUE(toasts.values.isEmpty());

    // A folder that is a file: the write fails and says so.
    QFile blocker(path(QStringLiteral("blocker")));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    picker->answer = path(QStringLiteral("blocker"));
    card._captureAndSave();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !card.isCapturing(); }, 10000));
    ASSERT_EQ(toasts.values.size(), 1);
    EXPECT_TRUE(toasts.values[0].toString().startsWith(QStringLiteral("截图失败：")))
        << toasts.values[0].toString().toStdString();
}

TEST_F(PageLayoutCardTest, ACardRemovedDuringTheCaptureStillToastsTheOutcome) {
    EventRecorder toasts(framework::EventType::toast);
    picker->answer = path();
    auto* card = new widgets::PageLayoutCard(layoutOf<models::PageLayout>(kPage), 600, picker);
    layOut(card, 600);
    card->_captureAndSave();
    delete card;
    ASSERT_TRUE(QTest::qWaitFor([&] { return !toasts.values.isEmpty(); }, 10000));
    EXPECT_EQ(toasts.values[0].toString(), QStringLiteral("截图已保存：report_1700000000123.png"));
}

TEST_F(PageLayoutCardTest, AnAreaNotOnScreenCannotBeCaptured) {
    EventRecorder toasts(framework::EventType::toast);
    widgets::PageLayoutCard card(layoutOf<models::PageLayout>(kPage), 600, picker);
    card._captureAndSave();
    EXPECT_EQ(toasts.values, QVariantList{QStringLiteral("截图失败：无法获取组件")});
    EXPECT_FALSE(card.isCapturing());
    EXPECT_EQ(picker->asked, 0);
}

// The card reaches only for the picker it was given: one registered in the locator stays unasked,
// and a card given none says the capture failed.
TEST_F(PageLayoutCardTest, TheCaptureAsksThePickerTheCardWasGivenNeverTheLocators) {
    auto located = std::make_shared<FolderPickerDouble>();
    located->answer = path();
    framework::getIt().registerSingleton<framework::FilePicker>(located);
    const auto unregister =
        qScopeGuard([] { framework::getIt().unregister<framework::FilePicker>(); });
    EventRecorder toasts(framework::EventType::toast);
    picker->answer = path();
    widgets::PageLayoutCard given(layoutOf<models::PageLayout>(kPage), 600, picker);
    widgets::PageLayoutCard without(layoutOf<models::PageLayout>(kPage), 600, nullptr);
    for (widgets::PageLayoutCard* card : {&given, &without}) {
        layOut(card, 600);
        card->_captureAndSave();
        ASSERT_TRUE(QTest::qWaitFor([&] { return !card->isCapturing(); }, 10000));
    }
    EXPECT_EQ(picker->asked, 1);
    EXPECT_EQ(located->asked, 0);
    ASSERT_EQ(toasts.values.size(), 2);
    EXPECT_EQ(toasts.values[0].toString(), QStringLiteral("截图已保存：report_1700000000123.png"));
    EXPECT_TRUE(toasts.values[1].toString().startsWith(QStringLiteral("截图失败：")))
        << toasts.values[1].toString().toStdString();
}

// A finished run's page and profile outputs capture with the picker its result card was given.
TEST_F(PageLayoutCardTest, AResultCardHandsItsPickerToItsLayoutCards) {
    EventRecorder toasts(framework::EventType::toast);
    picker->answer = path();
    const framework::Json page = framework::Json::parse(kPage);
    widgets::AgentResultCard run(
        {agent_cards_test::processEvent("ObjectBoundEvent", {{"response", page}}, "PAGE_LAYOUT"),
         agent_cards_test::processEvent("ObjectBoundEvent", {{"response", page}},
                                        "PROFILE_LAYOUT")},
        600, picker);
    layOut(&run, 600);
    const auto cards = run.findChildren<widgets::SectionedLayoutCard*>();
    ASSERT_EQ(cards.size(), 2);
    for (widgets::SectionedLayoutCard* card : cards) {
        card->_captureAndSave();
        ASSERT_TRUE(QTest::qWaitFor([&] { return !card->isCapturing(); }, 10000));
    }
    EXPECT_EQ(picker->asked, 2);
    EXPECT_EQ(toasts.values,
              (QVariantList{QStringLiteral("截图已保存：report_1700000000123.png"),
                            QStringLiteral("截图已保存：profile_1700000000123.png")}));
    for (const char* name : {"report_1700000000123.png", "profile_1700000000123.png"})
        EXPECT_TRUE(QFileInfo::exists(path(QString::fromLatin1(name)))) << name << " in the folder";
}

}  // namespace
