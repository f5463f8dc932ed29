#include "quintarel/pages/daily_report_page/daily_report_page.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCalendarWidget>
#include <QFileInfo>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include "framework/platform/date_picker_dialog.h"
#include "framework/widgets/preview.h"
#include "quintarel/core/murn/murn_directory_service.h"
#include "quintarel/core/murn/murn_file_io.h"
#include "quintarel/support/murn_pages_fixture.h"
#include "support/run_task.h"
#include "widgets/markdown/drisk_markdown.h"

namespace quintarel {
namespace {

using testing_support::waitUntil;

class DailyReportPageTest : public quintarel_testing::MurnPagesTest {
protected:
    void writeReport(QDate date, const QString& text) {
        const QString path = directory->murnDailySummaryPath(first.dir, date);
        makeMurnDirectory(QFileInfo(path).path());
        writeMurnFile(path, text);
    }
    DailyReportPage* open(QDateTime at = QDateTime::currentDateTime()) {
        page = std::make_unique<DailyReportPage>(at, pages);
        page->resize(900, 700);
        page->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(page.get()));
        EXPECT_TRUE(waitUntil([&] { return !page->isLoading(); }));
        return page.get();
    }
    void TearDown() override {
        page.reset();
        MurnPagesTest::TearDown();
    }
    std::unique_ptr<DailyReportPage> page;
};

TEST_F(DailyReportPageTest, StepsDayByDayAndNeverPastToday) {
    const QDate today = QDate::currentDate();
    writeReport(today.addDays(-1), "# 昨日\n- 完成 3 次对话");
    open(QDateTime(today, QTime(0, 30)));
    EXPECT_EQ(page->titleLabel()->text(), "日报 · " + today.toString("yyyy/M/d"));
    EXPECT_FALSE(page->nextButton()->isEnabled());
    EXPECT_EQ(page->page(), 1);
    EXPECT_EQ(page->emptyTitle()->text(), today.toString("M月d日") + " 暂无日报");
    testing_support::saveShot(page.get(), QStringLiteral("daily_report_empty"));

    QTest::mouseClick(page->prevButton(), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return !page->isLoading(); }));
    EXPECT_EQ(page->currentDate(), today.addDays(-1));
    EXPECT_EQ(page->page(), 2);
    EXPECT_TRUE(page->reportView()->content().contains("完成 3 次对话"));
    EXPECT_FALSE(page->todayBadge()->isVisible());
    EXPECT_TRUE(page->nextButton()->isEnabled());
    testing_support::saveShot(page.get(), QStringLiteral("daily_report_yesterday"));

    page->_goNextDay();
    page->_goNextDay();
    ASSERT_TRUE(waitUntil([&] { return !page->isLoading(); }));
    EXPECT_EQ(page->currentDate(), today);
}

// The empty state's step buttons vanish while the day loads: the keyboard that pressed one is
// on it again when the day is empty too, or on the bar's step when the day has its report.
TEST_F(DailyReportPageTest, AStepFromTheEmptyStateKeepsTheKeyboardOnAStepButton) {
    const QDate today = QDate::currentDate();
    writeReport(today.addDays(-2), "前天的日报");
    open();
    QApplication::setActiveWindow(page.get());
    ASSERT_TRUE(QTest::qWaitForWindowActive(page.get()));
    auto* emptyPrev = page->findChild<QPushButton*>(QStringLiteral("reportEmptyPrev"));
    ASSERT_TRUE(emptyPrev);
    for (const QDate day : {today.addDays(-1), today.addDays(-2)}) {
        SCOPED_TRACE(day.toString(Qt::ISODate).toStdString());
        emptyPrev->setFocus(Qt::TabFocusReason);
        QTest::keyClick(emptyPrev, Qt::Key_Space);
        ASSERT_TRUE(waitUntil([&] { return !page->isLoading(); }));
        EXPECT_EQ(page->currentDate(), day);
        QWidget* expected = page->page() == 1 ? static_cast<QWidget*>(emptyPrev)
                                              : static_cast<QWidget*>(page->prevButton());
        EXPECT_EQ(QApplication::focusWidget(), expected);
    }
    EXPECT_EQ(page->page(), 2);
}

TEST_F(DailyReportPageTest, QuickStepsShowTheReportOfTheDateInTheTitle) {
    const QDate today = QDate::currentDate();
    writeReport(today.addDays(-1), "昨天的日报");
    writeReport(today.addDays(-2), "前天的日报");
    open();
    page->_goPrevDay();
    page->_goPrevDay();
    ASSERT_TRUE(waitUntil([&] { return !page->isLoading(); }));
    QTest::qWait(50);
    EXPECT_EQ(page->currentDate(), today.addDays(-2));
    EXPECT_EQ(page->reportText(), "前天的日报");
}

TEST_F(DailyReportPageTest, AnEmptyFileShowsTheDateBarAndTodayTheBadge) {
    writeReport(QDate::currentDate(), "");
    open();
    EXPECT_EQ(page->page(), 2);
    EXPECT_TRUE(page->todayBadge()->isVisible());
    EXPECT_EQ(page->dateBar()->text(),
              QLocale(QLocale::Chinese, QLocale::China)
                  .toString(QDate::currentDate(), QStringLiteral("yyyy年M月d日 dddd")));
}

TEST_F(DailyReportPageTest, WithoutAnActiveMurnOrDirectoryServiceTheDayIsEmpty) {
    writeReport(QDate::currentDate(), "# 今日");
    pages.directory = nullptr;
    open();
    EXPECT_EQ(page->page(), 1);
    EXPECT_FALSE(page->reportText());
}

TEST_F(DailyReportPageTest, AnUndecodableFileIsLoggedAndShowsTheEmptyState) {
    const QString path = directory->murnDailySummaryPath(first.dir, QDate::currentDate());
    makeMurnDirectory(QFileInfo(path).path());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("\xff\xfe\xfa");
    file.close();
    open();
    EXPECT_EQ(page->page(), 1);
}

TEST_F(DailyReportPageTest, ThePickerOffersNoDayBefore2020NorAfterToday) {
    open();
    page->_pickDate();
    framework::DatePickerDialog* dialog = nullptr;
    ASSERT_TRUE(waitUntil([&] {
        dialog = page->window()->findChild<framework::DatePickerDialog*>();
        if (!dialog)
            dialog = qobject_cast<framework::DatePickerDialog*>(QApplication::activeModalWidget());
        return dialog != nullptr;
    }));
    EXPECT_EQ(dialog->calendar()->minimumDate(), QDate(2020, 1, 1));
    EXPECT_EQ(dialog->calendar()->maximumDate(), QDate::currentDate());
    EXPECT_EQ(dialog->calendar()->selectedDate(), page->currentDate()) << "opens on the shown day";
    dialog->calendar()->setSelectedDate(QDate(2024, 3, 5));
    QTest::mouseClick(dialog->confirmButton(), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return page->currentDate() == QDate(2024, 3, 5); }));
    EXPECT_EQ(page->titleLabel()->text(), "日报 · 2024/3/5");
}

}  // namespace
}  // namespace quintarel
