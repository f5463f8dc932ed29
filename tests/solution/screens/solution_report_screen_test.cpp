#include "solution/screens/solution_report_screen.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include "solution/screens/solution_report_detail.h"
#include "solution_test_host.h"
#include "support/local_time_zone.h"
#include "support/network_fixture.h"

namespace {

using solution::ReportStatus;
using solution::ReportWorkbench;
using solution::SolutionReport;
using solution::SolutionReportScreen;

constexpr const char* kReports = "/workbench/queryDigitalSolutionReports";

QStringList visibleTexts(const QWidget& root) {
    QStringList out;
    for (const QWidget* w : root.findChildren<QWidget*>()) {
        if (!w->isVisibleTo(&root)) continue;
        const auto* label = qobject_cast<const QLabel*>(w);
        const auto* button = qobject_cast<const QPushButton*>(w);
        const QString text = label ? label->text() : button ? button->text() : QString();
        if (!text.isEmpty()) out << text;
    }
    return out;
}

class SolutionReportScreenTest : public testing_support::NetworkTest {
protected:
    void SetUp() override {
        NetworkTest::SetUp();
        login();
        host = std::make_unique<solution_testing::TestHost>(dioClient);
    }

    static solution::ReportQuery groupQuery(qint64 group = 7) {
        solution::ReportQuery query;
        query.projectId = 1;
        query.groupId = group;
        return query;
    }

    std::unique_ptr<SolutionReportScreen> open(solution::ReportQuery query = groupQuery()) {
        auto screen = std::make_unique<SolutionReportScreen>(host->host, std::move(query));
        screen->resize(1280, 800);
        screen->show();
        screen->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(screen.get()));
        return screen;
    }

    static bool waitForText(const QWidget& screen, const QString& text) {
        return QTest::qWaitFor([&] { return visibleTexts(screen).contains(text); }, 10000);
    }
    static bool settled(const SolutionReportScreen& screen) {
        return QTest::qWaitFor(
            [&] { return !screen.workbench()->loading() && !screen.workbench()->searchPending(); },
            10000);
    }
    QStringList bodies() const {
        QStringList out;
        for (const auto& r : server->requestsTo(QString::fromLatin1(kReports)))
            out << QString::fromStdString(r.body.dump());
        return out;
    }
    static QToolButton* pageButton(const QWidget& screen, const char* name) {
        for (auto* b : screen.findChildren<QToolButton*>(QLatin1String(name)))
            if (b->isVisibleTo(&screen)) return b;
        return nullptr;
    }
    static QList<QWidget*> cards(const QWidget& screen) {
        QList<QWidget*> out;
        for (QWidget* w : screen.findChildren<QWidget*>()) {
            if (w->objectName().startsWith(QLatin1String("solution-report-card-")) &&
                w->isVisibleTo(&screen))
                out << w;
        }
        return out;
    }

    std::unique_ptr<solution_testing::TestHost> host;
};

TEST_F(SolutionReportScreenTest, FirstFrameIsEmptyThenPagesOfTwentyWithTheFirstSelected) {
    server->injectFault(kReports, {.delayMs = 300});
    auto screen = open();
    // The first frame, before the zero-delay start, reads as an empty list.
    auto screenBeforeLoad = std::make_unique<SolutionReportScreen>(host->host, groupQuery());
    EXPECT_TRUE(visibleTexts(*screenBeforeLoad).contains(QStringLiteral("当前项目组暂无方案报告")));
    screenBeforeLoad.reset();
    ASSERT_TRUE(QTest::qWaitFor([&] { return screen->workbench()->loading(); }));
    EXPECT_TRUE(screen->findChild<QWidget*>(QStringLiteral("solution-progress")));
    ASSERT_TRUE(settled(*screen));
    ASSERT_TRUE(waitForText(*screen, QStringLiteral("共 41 份")));
    const QStringList shown = visibleTexts(*screen);
    for (const char* text : {"方案报告", "报告列表", "第 1 / 3 页 · 每页 20 条"})
        EXPECT_TRUE(shown.contains(QString::fromUtf8(text))) << text;
    EXPECT_EQ(cards(*screen).size(), 20);
    const auto& w = *screen->workbench();
    ASSERT_TRUE(w.selected());
    EXPECT_EQ(w.selected()->reportId, w.items().first().reportId);
    EXPECT_EQ(bodies(), QStringList{R"({"projectId":1,"groupId":7,"current":1,"size":20})"});
    ASSERT_TRUE(pageButton(*screen, "solution-page-previous"));
    EXPECT_FALSE(pageButton(*screen, "solution-page-previous")->isEnabled());

    for (int page : {2, 3}) {
        QToolButton* next = pageButton(*screen, "solution-page-next");
        ASSERT_TRUE(next && next->isEnabled());
        QTest::mouseClick(next, Qt::LeftButton);
        ASSERT_TRUE(settled(*screen));
        EXPECT_EQ(w.page(), page);
    }
    EXPECT_EQ(cards(*screen).size(), 1);
    EXPECT_FALSE(pageButton(*screen, "solution-page-next")->isEnabled());
    EXPECT_EQ(w.selected()->reportId, QStringLiteral("rep-041")) << "the old one left the page";

    // A status chosen on page 3 asks for page 1 at once; "全部状态" sends no status.
    auto* status = screen->findChild<QComboBox*>(QStringLiteral("solution-report-status"));
    ASSERT_TRUE(status);
    EXPECT_EQ(status->findText(QStringLiteral("未知")), -1);
    const int reviewed = status->findText(QStringLiteral("已审核"));
    Q_EMIT status->activated(reviewed);
    ASSERT_TRUE(settled(*screen));
    EXPECT_EQ(bodies().last(),
              R"({"projectId":1,"groupId":7,"current":1,"size":20,"status":"reviewed"})");
    for (const SolutionReport& r : w.items()) EXPECT_EQ(r.status, ReportStatus::reviewed);
    EXPECT_EQ(status->currentText(), QStringLiteral("已审核"));
    Q_EMIT status->activated(0);
    ASSERT_TRUE(settled(*screen));
    EXPECT_EQ(bodies().last(), R"({"projectId":1,"groupId":7,"current":1,"size":20})");
    EXPECT_FALSE(w.hasActiveFilters());
}

TEST_F(SolutionReportScreenTest, PageCountsFollowTheTotal) {
    const std::pair<qint64, int> cases[] = {{0, 1}, {20, 1}, {21, 2}, {40, 2}, {41, 3}};
    for (const auto& [total, pages] : cases) {
        server->injectFault(
            kReports, {.body = QStringLiteral(R"({"code":200,"data":{"result":[{"reportId":"r"}],)"
                                              R"("page":{"current":1,"size":20,"total":%1}}})")
                                   .arg(total)
                                   .toUtf8()});
        auto screen = open();
        ASSERT_TRUE(settled(*screen));
        EXPECT_EQ(screen->workbench()->pageCount(), pages) << total;
        EXPECT_EQ(bool(pageButton(*screen, "solution-page-next")), pages > 1) << total;
    }
    server->injectFault(kReports, {.body = QByteArray(R"({"code":200,"data":{"result":[],)"
                                                      R"("page":{"current":1,"total":0}}})")});
    auto empty = open();
    ASSERT_TRUE(waitForText(*empty, QStringLiteral("当前项目组暂无方案报告")));
    EXPECT_FALSE(pageButton(*empty, "solution-page-next"));
}

TEST_F(SolutionReportScreenTest, TypingLoadsOnceAfterThePauseAndBlanksAreNoFilter) {
    auto screen = open();
    ASSERT_TRUE(settled(*screen));
    screen->workbench()->nextPage();
    ASSERT_TRUE(settled(*screen));
    const qsizetype before = bodies().size();
    auto* search = screen->findChild<QLineEdit*>(QStringLiteral("solution-report-search"));
    ASSERT_TRUE(search);
    search->setFocus();
    QTest::keyClicks(search, QStringLiteral("rep"));
    EXPECT_EQ(screen->workbench()->page(), 1);
    EXPECT_EQ(bodies().size(), before) << "nothing before the pause";
    ASSERT_TRUE(settled(*screen));
    ASSERT_EQ(bodies().size(), before + 1) << "one request for three keys";
    EXPECT_EQ(bodies().last(),
              R"({"projectId":1,"groupId":7,"current":1,"size":20,"keyword":"rep"})");

    search->setText(QStringLiteral("无此成员"));
    ASSERT_TRUE(settled(*screen));
    EXPECT_TRUE(waitForText(*screen, QStringLiteral("没有符合筛选条件的报告")));

    search->setText(QStringLiteral("   "));
    EXPECT_FALSE(screen->workbench()->hasActiveFilters());
    ASSERT_TRUE(settled(*screen));
    EXPECT_EQ(bodies().last(), R"({"projectId":1,"groupId":7,"current":1,"size":20})");
}

TEST_F(SolutionReportScreenTest, ASessionScopeWithoutReportsIsNoFilter) {
    solution::ReportQuery query = groupQuery();
    query.sessionId = QStringLiteral("no-such-session");
    auto screen = open(query);
    ASSERT_TRUE(waitForText(*screen, QStringLiteral("当前项目组暂无方案报告")));
    EXPECT_EQ(bodies().last(),
              R"({"projectId":1,"groupId":7,"current":1,"size":20,"sessionId":"no-such-session"})");
}

TEST_F(SolutionReportScreenTest, FailuresKeepThePageAndOnlyALaterSuccessClearsTheBanner) {
    server->injectFault(kReports, {.envelopeCode = 406, .errorMsg = QStringLiteral("无权查看")});
    auto screen = open();
    ASSERT_TRUE(waitForText(*screen, QStringLiteral("方案报告加载失败")));
    EXPECT_FALSE(visibleTexts(*screen).contains(QStringLiteral("无权查看")));
    auto* retryLoad = screen->findChild<QPushButton*>(QStringLiteral("solution-retry"));
    ASSERT_TRUE(retryLoad);
    QTest::mouseClick(retryLoad, Qt::LeftButton);
    ASSERT_TRUE(waitForText(*screen, QStringLiteral("共 41 份")));

    const QString selected = screen->workbench()->selected()->reportId;
    server->injectFault(kReports, {.httpStatus = 500});
    QTest::mouseClick(screen->findChild<QToolButton*>(QStringLiteral("solution-report-refresh")),
                      Qt::LeftButton);
    ASSERT_TRUE(waitForText(*screen, QStringLiteral("刷新失败，以下仍显示上一次结果")));
    EXPECT_EQ(cards(*screen).size(), 20);
    EXPECT_EQ(screen->workbench()->selected()->reportId, selected);

    // The banner stays while the retry runs and goes when it succeeds.
    server->injectFault(kReports, {.delayMs = 300});
    QToolButton* retry = nullptr;
    for (auto* b : screen->findChildren<QToolButton*>(QStringLiteral("solution-retry")))
        if (b->isVisibleTo(screen.get())) retry = b;
    ASSERT_TRUE(retry);
    QTest::mouseClick(retry, Qt::LeftButton);
    EXPECT_TRUE(visibleTexts(*screen).contains(QStringLiteral("刷新失败，以下仍显示上一次结果")));
    ASSERT_TRUE(settled(*screen));
    EXPECT_FALSE(visibleTexts(*screen).contains(QStringLiteral("刷新失败，以下仍显示上一次结果")));
}

TEST_F(SolutionReportScreenTest, OnlyTheNewestLoadCountsWhateverOrderRepliesCome) {
    auto screen = open();
    ASSERT_TRUE(settled(*screen));
    // The older load answers last, with a page of its own.
    server->injectFault(kReports,
                        {.body = QByteArray(R"({"code":200,"data":{"result":[{"reportId":"old"}],)"
                                            R"("page":{"current":1,"size":20,"total":1}}})"),
                         .delayMs = 600});
    screen->workbench()->load();
    screen->workbench()->load();
    ASSERT_TRUE(settled(*screen));
    EXPECT_EQ(screen->workbench()->total(), 41);
    QTest::qWait(800);
    EXPECT_EQ(screen->workbench()->total(), 41) << "the late reply changed nothing";
    EXPECT_FALSE(screen->workbench()->loading());
}

TEST_F(SolutionReportScreenTest, ANewGroupReloadsFromPageOneAndANewSessionAsksForNothing) {
    auto screen = open();
    ASSERT_TRUE(settled(*screen));
    screen->workbench()->setStatusFilter(ReportStatus::draft);
    screen->workbench()->load();
    ASSERT_TRUE(settled(*screen));
    screen->workbench()->nextPage();  // one page of drafts only: stays on page 1
    const qsizetype before = bodies().size();

    solution::ReportQuery session = groupQuery();
    session.sessionId = QStringLiteral("sess-1");
    screen->setQuery(session);
    EXPECT_EQ(bodies().size(), before);
    EXPECT_FALSE(screen->workbench()->loading());

    screen->setQuery(groupQuery(8));
    ASSERT_TRUE(settled(*screen));
    EXPECT_EQ(bodies().last(),
              R"({"projectId":1,"groupId":8,"current":1,"size":20,"status":"draft"})");
}

TEST_F(SolutionReportScreenTest, APagePastAShrunkenResultStepsBackOnce) {
    auto screen = open();
    ASSERT_TRUE(settled(*screen));
    screen->workbench()->nextPage();
    ASSERT_TRUE(settled(*screen));
    screen->workbench()->nextPage();
    ASSERT_TRUE(settled(*screen));
    ASSERT_EQ(screen->workbench()->page(), 3);
    // Page 3 of a result that has shrunk to 30 reports.
    server->injectFault(kReports,
                        {.body = QByteArray(R"({"code":200,"data":{"result":[],)"
                                            R"("page":{"current":3,"size":20,"total":30}}})")});
    const qsizetype before = bodies().size();
    screen->workbench()->load();
    ASSERT_TRUE(settled(*screen));
    EXPECT_EQ(screen->workbench()->page(), 2);
    ASSERT_EQ(bodies().size(), before + 2);
    EXPECT_EQ(bodies().last(), R"({"projectId":1,"groupId":7,"current":2,"size":20})");
    EXPECT_FALSE(screen->workbench()->items().isEmpty());
}

TEST_F(SolutionReportScreenTest, ACardTapClearsTheCommentAndARefreshKeepsIt) {
    auto screen = open();
    ASSERT_TRUE(settled(*screen));
    ASSERT_TRUE(waitForText(*screen, QStringLiteral("共 41 份")));
    QPlainTextEdit* comment = screen->reviewComment();
    ASSERT_TRUE(comment->isVisibleTo(screen.get()));
    comment->setPlainText(QStringLiteral("待复核"));
    QTest::mouseClick(screen->findChild<QToolButton*>(QStringLiteral("solution-report-refresh")),
                      Qt::LeftButton);
    ASSERT_TRUE(settled(*screen));
    EXPECT_EQ(comment->toPlainText(), QStringLiteral("待复核"));
    EXPECT_TRUE(comment->isVisibleTo(screen.get()));

    // By keyboard: the second card takes focus and Enter selects it.
    QList<QWidget*> list = cards(*screen);
    ASSERT_GE(list.size(), 2);
    list[1]->setFocus();
    QTest::keyClick(list[1], Qt::Key_Return);
    EXPECT_EQ(screen->workbench()->selected()->reportId, screen->workbench()->items()[1].reportId);
    EXPECT_TRUE(comment->toPlainText().isEmpty());
    QTest::qWait(0);
    QWidget* focused = QApplication::focusWidget();
    ASSERT_TRUE(focused);
    EXPECT_EQ(focused->objectName(),
              QStringLiteral("solution-report-card-") + screen->workbench()->items()[1].reportId);

    comment->setPlainText(QStringLiteral("x"));
    QTest::mouseClick(cards(*screen)[1], Qt::LeftButton);
    EXPECT_TRUE(comment->toPlainText().isEmpty()) << "also on the selected card";
}

TEST_F(SolutionReportScreenTest, ListAndDetailStackBelowNineHundredPixels) {
    auto screen = open();
    ASSERT_TRUE(settled(*screen));
    auto* list = screen->findChild<QWidget*>(QStringLiteral("solution-report-list"));
    auto* detail = screen->findChild<QWidget*>(QStringLiteral("solution-report-detail"));
    ASSERT_TRUE(list && detail);
    QTest::qWait(0);
    EXPECT_LT(list->mapTo(screen.get(), QPoint()).x() + 10,
              detail->mapTo(screen.get(), QPoint()).x());
    screen->resize(860, 800);
    ASSERT_TRUE(QTest::qWaitFor([&] {
        return detail->mapTo(screen.get(), QPoint()).y() > list->mapTo(screen.get(), QPoint()).y();
    }));
}

// Card titles, built from the records the stand-in could send.
TEST(SolutionReportLabels, MemberAndSolutionLabels) {
    SolutionReport r;
    r.timepoint = solution::AssessmentTimepoint::t0;
    r.solutionName = QStringLiteral("  注意力  ");
    r.solutionVersion = QStringLiteral(" v1.2.0 ");
    EXPECT_EQ(solution::reportSolutionLabel(r), QStringLiteral("注意力 vv1.2.0"));
    r.solutionName.clear();
    r.solutionVersion.clear();
    EXPECT_EQ(solution::reportSolutionLabel(r), QStringLiteral("方案信息未提供"));
    const solution::SolutionPalette palette;
    EXPECT_EQ(solution::reportStatusLook(palette, ReportStatus::unknown).label,
              QStringLiteral("未知"));
    EXPECT_EQ(solution::reportStatusLook(palette, ReportStatus::caution).color, palette.warning);
    EXPECT_EQ(solution::reportStatusLook(palette, ReportStatus::reviewed).color, palette.success);
}

}  // namespace
