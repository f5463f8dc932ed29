#include "solution/screens/solution_execution_screen.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include "framework/widgets/page_app_bar.h"
#include "solution_test_host.h"
#include "support/network_fixture.h"

namespace {

using solution::ExecutionWorkbench;
using solution::SolutionCapability;
using solution::SolutionExecutionManagementScreen;

constexpr const char* kExecutions = "/workbench/queryDigitalSolutionExecutions";

class SolutionExecutionScreenTest : public testing_support::NetworkTest {
protected:
    void SetUp() override {
        NetworkTest::SetUp();
        login();
        host = std::make_unique<solution_testing::TestHost>(dioClient);
        host->context->project =
            solution::SolutionProjectContext{1, QStringLiteral("睡眠与情绪队列研究")};
        host->context->group = solution::SolutionGroupContext{7, QStringLiteral("干预组")};
    }

    std::unique_ptr<SolutionExecutionManagementScreen> open(
        bool embedded = true, std::optional<QString> snapshot = std::nullopt) {
        auto screen = std::make_unique<SolutionExecutionManagementScreen>(
            host->host, std::move(snapshot), embedded);
        screen->resize(1280, 800);
        screen->show();
        screen->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(screen.get()));
        return screen;
    }

    static QStringList texts(const QWidget& screen) {
        QStringList out;
        for (const QWidget* w : screen.findChildren<QWidget*>()) {
            if (!w->isVisibleTo(&screen)) continue;
            const auto* label = qobject_cast<const QLabel*>(w);
            const auto* button = qobject_cast<const QPushButton*>(w);
            const QString text = label    ? label->text()
                                 : button ? button->text()
                                          : w->accessibleName();
            if (!text.isEmpty()) out << text;
        }
        return out;
    }
    static bool waitForText(const QWidget& screen, const QString& text) {
        return QTest::qWaitFor([&] { return texts(screen).contains(text); }, 10000);
    }
    static bool settled(const SolutionExecutionManagementScreen& screen) {
        return QTest::qWaitFor([&] { return !screen.workbench()->loading(); }, 10000);
    }
    static QList<QPushButton*> buttons(const QWidget& screen, const QString& text) {
        QList<QPushButton*> out;
        for (QPushButton* b : screen.findChildren<QPushButton*>())
            if (b->text() == text && b->isVisibleTo(&screen)) out << b;
        return out;
    }
    QList<framework::Json> bodies() const {
        QList<framework::Json> out;
        for (const auto& r : server->requestsTo(QString::fromLatin1(kExecutions))) out << r.body;
        return out;
    }

    std::unique_ptr<solution_testing::TestHost> host;
};

TEST_F(SolutionExecutionScreenTest, ShowsTheGroupsSessionsSixAPageAndNarrowsThemOnTheClient) {
    auto screen = open();
    EXPECT_FALSE(screen->findChild<framework::PageAppBar*>());
    ASSERT_TRUE(settled(*screen));
    ASSERT_TRUE(waitForText(*screen, QStringLiteral("共 30 条")));
    const QStringList shown = texts(*screen);
    for (const char* text : {"执行会话", "总会话", "已完成", "进行中", "已中断", "被试", "方案",
                             "时间点", "工具进度", "执行状态", "质控", "操作"}) {
        EXPECT_TRUE(shown.contains(QString::fromUtf8(text))) << text;
    }
    EXPECT_TRUE(shown.contains(QStringLiteral("30"))) << "the total tile";
    EXPECT_EQ(buttons(*screen, QStringLiteral("报告")).size(), 6);
    EXPECT_TRUE(shown.contains(QStringLiteral("第 1 / 5 页 · 每页 6 条")));
    ASSERT_EQ(bodies().size(), 1);
    EXPECT_EQ(bodies().first().dump(), R"({"projectId":1,"groupId":7,"current":1,"size":100})");

    screen->workbench()->nextPage();
    EXPECT_EQ(screen->workbench()->page(), 2);
    auto* status = screen->findChild<QComboBox*>(QStringLiteral("solution-execution-status"));
    ASSERT_TRUE(status);
    status->setFocus();
    const int inProgress = status->findText(QStringLiteral("进行中"));
    ASSERT_GT(inProgress, 0);
    status->setCurrentIndex(inProgress);
    Q_EMIT status->activated(inProgress);
    EXPECT_EQ(screen->workbench()->page(), 1) << "a filter returns to page 1";
    const auto running = screen->workbench()->filtered();
    ASSERT_FALSE(running.isEmpty());
    for (const auto& s : running) EXPECT_EQ(s.status, solution::ExecutionSessionStatus::inProgress);
    EXPECT_TRUE(texts(*screen).contains(QStringLiteral("筛选 %1 / 共 30 条").arg(running.size())));

    // The search is trimmed, ignores case and reads name and code only.
    const QString name = running.first().memberName;
    ASSERT_FALSE(name.isEmpty());
    auto* search = screen->findChild<QLineEdit*>(QStringLiteral("solution-execution-search"));
    ASSERT_TRUE(search);
    search->setFocus();
    QTest::keyClicks(search, QStringLiteral("  "));
    search->insert(name.toUpper());  // QTest types ASCII only
    QTest::keyClick(search, Qt::Key_Space);
    for (const auto& s : screen->workbench()->filtered()) EXPECT_EQ(s.memberName, name);
    EXPECT_EQ(bodies().size(), 1) << "filters need no request";

    // "报告" opens the row's reports.
    const QString sessionId = screen->workbench()->pageSessions().first().sessionId;
    QList<QPushButton*> reports = buttons(*screen, QStringLiteral("报告"));
    ASSERT_FALSE(reports.isEmpty());
    QTest::mouseClick(reports.first(), Qt::LeftButton);
    EXPECT_EQ(host->navigation->opened, QStringList{QStringLiteral("reports:") + sessionId});

    search->clear();
    EXPECT_FALSE(screen->workbench()->hasActiveFilters() && !screen->workbench()->statusFilter());
}

TEST_F(SolutionExecutionScreenTest, StandaloneTheFilterRowStartsAtTheTitlesLeftEdge) {
    auto screen = open(false);
    ASSERT_TRUE(settled(*screen));
    QLabel* title = nullptr;
    for (QLabel* label : screen->findChildren<QLabel*>())
        if (label->text() == QStringLiteral("执行会话")) title = label;
    auto* status = screen->findChild<QComboBox*>(QStringLiteral("solution-execution-status"));
    ASSERT_TRUE(title && status);
    EXPECT_EQ(status->mapTo(screen.get(), QPoint(0, 0)).x(),
              title->mapTo(screen.get(), QPoint(0, 0)).x());
    EXPECT_GT(status->mapTo(screen.get(), QPoint(0, 0)).y(),
              title->mapTo(screen.get(), QPoint(0, 0)).y())
        << "the filters stand under the title";
}

TEST_F(SolutionExecutionScreenTest, LaterPagesAreAskedForAndJoinedInPageOrder) {
    // A first page that claims 250 sessions in pages of 100.
    server->injectFault(
        kExecutions,
        {.body = QByteArray(
             R"({"code":200,"data":{"records":[{"sessionId":"first","bindingId":"b","snapshotId":"s",)"
             R"("memberName":"甲"}],"current":1,"size":100,"total":250}})")});
    auto screen = open(false);
    ASSERT_TRUE(screen->findChild<framework::PageAppBar*>());
    ASSERT_TRUE(settled(*screen));
    const QList<framework::Json> asked = bodies();
    ASSERT_EQ(asked.size(), 3);
    QList<qint64> pages;
    for (const auto& body : asked) pages << body["current"].get<qint64>();
    std::sort(pages.begin(), pages.end());
    EXPECT_EQ(pages, (QList<qint64>{1, 2, 3}));
    // Pages 2 and 3 of the real 30 sessions are empty: only the first page's record stays.
    ASSERT_EQ(screen->workbench()->sessions().size(), 1);
    EXPECT_EQ(screen->workbench()->sessions().first().sessionId, QStringLiteral("first"));
    EXPECT_TRUE(waitForText(*screen, QStringLiteral("执行管理")));
}

TEST_F(SolutionExecutionScreenTest, FailuresShowTheErrorFirstAndTheStaleBannerOverLoadedRows) {
    struct Case {
        const char* name;
        devserver::Fault fault;
    };
    const Case cases[] = {
        {"a refused first page", {.envelopeCode = 500, .errorMsg = QStringLiteral("坏了")}},
        {"a size of 0 with a total",
         {.body = QByteArray(R"({"code":200,"data":{"records":[],"current":1,"size":0,)"
                             R"("total":5}})")}},
        {"a total beyond the page limit",
         {.body = QByteArray(R"({"code":200,"data":{"records":[],"current":1,"size":100,)"
                             R"("total":50001}})")}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        server->injectFault(kExecutions, c.fault);
        auto screen = open();
        ASSERT_TRUE(settled(*screen));
        EXPECT_TRUE(waitForText(*screen, QStringLiteral("执行会话加载失败")));
        EXPECT_TRUE(screen->workbench()->sessions().isEmpty());
    }
    auto screen = open();
    ASSERT_TRUE(settled(*screen));
    ASSERT_EQ(screen->workbench()->sessions().size(), 30);
    server->injectFault(kExecutions, {.envelopeCode = 500, .errorMsg = QStringLiteral("坏了")});
    QTest::mouseClick(screen->findChild<QToolButton*>(QStringLiteral("solution-execution-refresh")),
                      Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return screen->workbench()->error().has_value(); }, 10000));
    EXPECT_TRUE(waitForText(*screen, QStringLiteral("执行会话刷新失败，展示为上次数据")));
    EXPECT_EQ(screen->workbench()->sessions().size(), 30) << "the rows stay";
}

TEST_F(SolutionExecutionScreenTest, OnlyTheLatestLoadIsShownAndANewGroupReloads) {
    // The first load answers late with one session; the refresh's answer comes first.
    server->injectFault(
        kExecutions,
        {.body = QByteArray(
             R"({"code":200,"data":{"records":[{"sessionId":"late","bindingId":"b","snapshotId":"s"}],)"
             R"("current":1,"size":100,"total":1}})"),
         .delayMs = 600});
    auto screen = open();
    ASSERT_TRUE(QTest::qWaitFor([&] { return bodies().size() == 1; }, 10000));
    screen->workbench()->load();
    ASSERT_TRUE(settled(*screen));
    EXPECT_EQ(screen->workbench()->sessions().size(), 30);
    QTest::qWait(900);
    EXPECT_EQ(screen->workbench()->sessions().size(), 30) << "the late reply changed nothing";

    host->context->group.reset();
    Q_EMIT host->context->contextChanged();
    ASSERT_TRUE(settled(*screen));
    EXPECT_EQ(bodies().last().dump(), R"({"projectId":1,"current":1,"size":100})");
}

TEST_F(SolutionExecutionScreenTest, RefusedRightsDisableTheirButtonsAndTheHoveredRowIsMarked) {
    host->rights->refused.insert(int(SolutionCapability::viewQuality));
    auto screen = open();
    ASSERT_TRUE(settled(*screen));
    ASSERT_TRUE(waitForText(*screen, QStringLiteral("共 30 条")));
    for (QPushButton* b : buttons(*screen, QStringLiteral("质控"))) EXPECT_FALSE(b->isEnabled());
    for (QPushButton* b : buttons(*screen, QStringLiteral("报告"))) EXPECT_TRUE(b->isEnabled());
    auto* row = screen->findChild<QWidget*>(QStringLiteral("solution-execution-row-2"));
    ASSERT_TRUE(row);
    QTest::mouseMove(row, QPoint(30, 20));
    EXPECT_TRUE(QTest::qWaitFor([&] { return screen->hoveredRow() == 2; }, 3000));
}

TEST(ExecutionWorkbenchTest, SolutionOptionsKeepFirstPlaceAndTheLastLabel) {
    // Options are built from loaded sessions only; no request is made here.
    const auto session = [](const char* id, const char* name) {
        solution::ExecutionSession s;
        s.solutionId = QString::fromUtf8(id);
        s.solutionName = QString::fromUtf8(name);
        return s;
    };
    const QList<solution::ExecutionSession> sessions{session("a", "甲"), session(" ", " 乙 "),
                                                     session("", ""), session("a", "甲二"),
                                                     session("b", "")};
    QStringList keys;
    for (const auto& s : sessions) keys << ExecutionWorkbench::solutionKeyOf(s);
    EXPECT_EQ(keys, (QStringList{"a", "乙", "", "a", "b"}));
}

}  // namespace
