#include "widgets/agent/page/page_layout_card.h"

#include <gtest/gtest.h>

#include <QCoroTimer>
#include <QDir>
#include <QImage>
#include <QTest>
#include <QToolButton>

#include "card_probe.h"
#include "framework/core/clock.h"
#include "framework/platform/file_picker.h"
#include "framework/platform/service_locator.h"
#include "support/print_to.h"
#include "support/temp_dir_fixture.h"
#include "widgets/agent/agent_card_title.h"
#include "widgets/agent/page/static_component_widgets.h"

namespace {

using agent_cards_test::EventRecorder;
using agent_cards_test::layOut;
using agent_cards_test::shownTexts;

// Answers a folder (or cancels) when released, counting the dialogs it was asked for.
class FakeFilePicker : public framework::FilePicker {
public:
    QCoro::Task<std::optional<QString>> pickFolder(QWidget*, QString title, QString) override {
        ++asked;
        lastTitle = title;
        co_await QCoro::sleepFor(std::chrono::milliseconds(20));
        co_return answer;
    }
    // The cards only ask for folders.
    QCoro::Task<std::optional<QString>> pickOpenFile(QWidget*, QString, QString) override {
        ADD_FAILURE() << "a file was asked for";
        co_return std::nullopt;
    }
    QCoro::Task<QStringList> pickOpenFiles(QWidget*, QString, QString) override {
        ADD_FAILURE() << "files were asked for";
        co_return QStringList();
    }
    QCoro::Task<std::optional<QString>> pickSaveFile(QWidget*, QString, QString, QString) override {
        ADD_FAILURE() << "a save path was asked for";
        co_return std::nullopt;
    }
    int asked = 0;
    QString lastTitle;
    std::optional<QString> answer;
};

template <class Layout>
Layout layoutOf(const char* json) {
    return Layout::fromJson(framework::Json::parse(json));
}

class PageLayoutCardTest : public testing_support::TempDirTest {
protected:
    void SetUp() override {
        picker = std::make_shared<FakeFilePicker>();
        framework::getIt().registerSingleton<framework::FilePicker>(picker);
        framework::Clock::setFixed(QDateTime::fromMSecsSinceEpoch(1700000000123));
    }
    void TearDown() override {
        framework::getIt().unregister<framework::FilePicker>();
        framework::Clock::setFixed(std::nullopt);
    }
    std::shared_ptr<FakeFilePicker> picker;
};

constexpr const char* kPage =
    R"({"title":"周报","summary":"情绪平稳","sections":[)"
    R"({"components":[{"schemaName":"TITLE","text":"只有标题"}]},)"
    R"({"components":[{"schemaName":"METRIC","metricLabel":"A"},{"schemaName":"METRIC","metricLabel":"B"},)"
    R"({"schemaName":"TEXT","text":"说明"},{"schemaName":"METRIC","metricLabel":"C"}]}]})";

TEST_F(PageLayoutCardTest, TitlesDefaultsAndHiddenTitleOnlySections) {
    widgets::PageLayoutCard untitled(layoutOf<models::PageLayout>(R"({"sections":[]})"), 600);
    EXPECT_EQ(untitled.titleRow()->titleLabel()->fullText(), QStringLiteral("智能报告"));
    widgets::ProfileLayoutCard profile(layoutOf<models::ProfileLayout>(R"({"title":""})"), 600);
    EXPECT_EQ(profile.titleRow()->titleLabel()->fullText(), QString());
    widgets::ProfileLayoutCard defaulted(layoutOf<models::ProfileLayout>(R"({"subtitle":""})"),
                                         600);
    EXPECT_EQ(defaulted.titleRow()->titleLabel()->fullText(), QStringLiteral("用户画像"));

    widgets::PageLayoutCard card(layoutOf<models::PageLayout>(kPage), 600);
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
    widgets::ProfileLayoutCard card(layoutOf<models::ProfileLayout>(kPage), 600);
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
    widgets::PageLayoutCard card(layoutOf<models::PageLayout>(kPage), 600);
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
    auto* card = new widgets::PageLayoutCard(layoutOf<models::PageLayout>(kPage), 600);
    layOut(card, 600);
    card->_captureAndSave();
    delete card;
    ASSERT_TRUE(QTest::qWaitFor([&] { return !toasts.values.isEmpty(); }, 10000));
    EXPECT_EQ(toasts.values[0].toString(), QStringLiteral("截图已保存：report_1700000000123.png"));
}

TEST_F(PageLayoutCardTest, AnAreaNotOnScreenCannotBeCaptured) {
    EventRecorder toasts(framework::EventType::toast);
    widgets::PageLayoutCard card(layoutOf<models::PageLayout>(kPage), 600);
    card._captureAndSave();
    EXPECT_EQ(toasts.values, QVariantList{QStringLiteral("截图失败：无法获取组件")});
    EXPECT_FALSE(card.isCapturing());
    EXPECT_EQ(picker->asked, 0);
}

}  // namespace
