#include "solution/screens/solution_library_screen.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include "solution/composer/composer_draft.h"
#include "solution/composer/solution_composer_repository.h"
#include "solution/host/http_solution_transport.h"
#include "solution_test_host.h"
#include "support/network_fixture.h"
#include "support/run_task.h"

namespace {

using solution::SolutionCapability;
using solution::SolutionLibraryScreen;

class SolutionLibraryScreenTest : public testing_support::NetworkTest {
protected:
    void SetUp() override {
        NetworkTest::SetUp();
        login();
        host = std::make_unique<solution_testing::TestHost>(dioClient);
    }

    std::unique_ptr<SolutionLibraryScreen> open(int width = 1280) {
        auto screen = std::make_unique<SolutionLibraryScreen>(host->host, [this] { ++creates; });
        screen->resize(width, 800);
        screen->show();
        screen->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(screen.get()));
        return screen;
    }

    // Labels by their text, painted badges by their accessible name.
    static QStringList texts(const QWidget& screen) {
        QStringList out;
        for (const QWidget* w : screen.findChildren<QWidget*>()) {
            if (!w->isVisibleTo(&screen)) continue;
            const auto* label = qobject_cast<const QLabel*>(w);
            const QString text = label ? label->text() : w->accessibleName();
            if (!text.isEmpty()) out << text;
        }
        return out;
    }
    static bool waitForText(const QWidget& screen, const QString& text) {
        return QTest::qWaitFor([&] { return texts(screen).contains(text); }, 10000);
    }
    static QList<QWidget*> cards(const QWidget& screen) {
        QList<QWidget*> out;
        for (QWidget* w : screen.findChildren<QWidget*>()) {
            if (w->objectName().startsWith(QStringLiteral("solution-card-")) &&
                w->objectName().count(u'-') == 2 && w->isVisibleTo(&screen)) {
                out << w;
            }
        }
        return out;
    }
    static QWidget* card(const QWidget& screen, const QString& id) {
        return screen.findChild<QWidget*>(QStringLiteral("solution-card-") + id);
    }
    QList<framework::Json> bodies() const {
        QList<framework::Json> out;
        for (const auto& r : server->requestsTo("/workbench/queryDigitalSolutionPage")) {
            out << r.body;
        }
        return out;
    }
    bool waitForRequests(qsizetype count) const {
        return QTest::qWaitFor([&] { return bodies().size() >= count; }, 10000);
    }

    std::unique_ptr<solution_testing::TestHost> host;
    int creates = 0;
};

TEST_F(SolutionLibraryScreenTest, ShowsTwelveCardsAPageAndPagesOn) {
    auto screen = open();
    ASSERT_TRUE(waitForText(*screen, QStringLiteral("第 1 / 3 页 · 每页 12 条")));
    EXPECT_EQ(cards(*screen).size(), 12);
    EXPECT_EQ(bodies().first().dump(), R"({"current":1,"size":12})");
    auto* previous = screen->findChild<QToolButton*>(QStringLiteral("solution-page-previous"));
    EXPECT_FALSE(previous->isEnabled());
    QTest::mouseClick(screen->findChild<QToolButton*>(QStringLiteral("solution-page-next")),
                      Qt::LeftButton);
    ASSERT_TRUE(waitForText(*screen, QStringLiteral("第 2 / 3 页 · 每页 12 条")));
    EXPECT_EQ(bodies().last().dump(), R"({"current":2,"size":12})");
    EXPECT_EQ(screen->page(), 2);
}

// A solution or version published while another page stood above the library (the composer)
// shows once the library is shown again, on the page and with the filters it had.
TEST_F(SolutionLibraryScreenTest, ShownAgainAfterAPublishItShowsThePublishedSolution) {
    auto screen = open();
    ASSERT_TRUE(waitForText(*screen, QStringLiteral("第 1 / 3 页 · 每页 12 条")));
    ASSERT_TRUE(waitForRequests(1));
    screen->hide();

    const auto publish = [this](const char* version) {
        solution::ComposerDraft draft;
        draft.code = QStringLiteral("NEW-1");
        draft.name = QStringLiteral("新发布方案");
        draft.scenes = {"research"};
        solution::SolutionComposerRepository composer(
            std::make_shared<solution::HttpSolutionTransport>(dioClient));
        return testing_support::runTask(
            composer.publish(solution::PublishSolutionDraftRequest::fromDraft(draft, version, "")));
    };
    const qsizetype before = bodies().size();
    loginAs(server->settings().adminPhone, server->settings().adminPassword);
    const QString id = publish("1.0.0").solutionId;
    ASSERT_FALSE(id.isEmpty());
    screen->show();
    ASSERT_TRUE(QTest::qWaitFor([&] { return card(*screen, id) != nullptr; }, 10000))
        << "the new solution leads the library";
    EXPECT_TRUE(waitForText(*screen, QStringLiteral("当前版本 1.0.0")));
    EXPECT_EQ(bodies().size(), before + 1);
    EXPECT_EQ(bodies().last().dump(), R"({"current":1,"size":12})");

    // A new version of it, published while the library was hidden, replaces the shown one.
    screen->hide();
    publish("1.1.0");
    screen->show();
    EXPECT_TRUE(waitForText(*screen, QStringLiteral("当前版本 1.1.0")));
}

TEST_F(SolutionLibraryScreenTest, SearchAndSceneGoBackToTheFirstPage) {
    auto screen = open();
    ASSERT_TRUE(waitForText(*screen, QStringLiteral("第 1 / 3 页 · 每页 12 条")));
    QTest::mouseClick(screen->findChild<QToolButton*>(QStringLiteral("solution-page-next")),
                      Qt::LeftButton);
    ASSERT_TRUE(waitForText(*screen, QStringLiteral("第 2 / 3 页 · 每页 12 条")));
    auto* search = screen->findChild<QLineEdit*>(QStringLiteral("solution-library-search"));
    EXPECT_EQ(search->placeholderText(), QStringLiteral("搜索方案名称或编号"));
    search->insert(QStringLiteral("注意力"));
    EXPECT_EQ(bodies().size(), 2) << "typing alone sends nothing";
    QTest::keyClick(search, Qt::Key_Return);
    ASSERT_TRUE(waitForText(*screen, QStringLiteral("注意力评估方案")));
    EXPECT_EQ(bodies().last().dump(), R"({"current":1,"size":12,"keyword":"注意力"})");
    EXPECT_EQ(cards(*screen).size(), 1);
    EXPECT_FALSE(texts(*screen).contains(QStringLiteral("第 1 / 1 页 · 每页 12 条")));

    search->clear();
    QTest::keyClick(search, Qt::Key_Return);
    auto* scene = screen->findChild<QComboBox*>(QStringLiteral("solution-library-scene"));
    EXPECT_EQ(scene->currentText(), QStringLiteral("场景：全部"));
    scene->setFocus();
    // One key at a time, each answered, so the requests arrive in the order they were sent.
    const auto press = [&](Qt::Key key) {
        const qsizetype before = bodies().size();
        QTest::keyClick(scene, key);
        ASSERT_TRUE(waitForRequests(before + 1));
    };
    for (int i = 0; i < 3; ++i) press(Qt::Key_Down);
    EXPECT_EQ(scene->currentText(), QStringLiteral("学校"));
    EXPECT_EQ(bodies().last().dump(), R"({"current":1,"size":12,"scene":"school"})");
    for (int i = 0; i < 3; ++i) press(Qt::Key_Up);
    EXPECT_EQ(scene->currentText(), QStringLiteral("场景：全部"));
    EXPECT_EQ(bodies().last().dump(), R"({"current":1,"size":12})");
}

TEST_F(SolutionLibraryScreenTest, IssuesOnlyAPublishedVersion) {
    auto screen = open();
    ASSERT_TRUE(waitForText(*screen, QStringLiteral("第 1 / 3 页 · 每页 12 条")));
    struct Case {
        const char* id;
        bool enabled;
    };
    // sol-02 offline, sol-06 published without a version, sol-11 published with "", sol-05
    // published, sol-03 unauthorized.
    for (const Case c : {Case{"sol-att", true}, Case{"sol-02", false}, Case{"sol-03", false},
                         Case{"sol-05", true}, Case{"sol-06", false}, Case{"sol-11", false}}) {
        SCOPED_TRACE(c.id);
        QWidget* target = card(*screen, QString::fromLatin1(c.id));
        ASSERT_TRUE(target);
        auto* dispatch = target->findChild<QPushButton*>(QStringLiteral("solution-card-dispatch"));
        EXPECT_EQ(dispatch->isEnabled(), c.enabled);
        EXPECT_EQ(dispatch->toolTip(),
                  c.enabled ? QStringLiteral("下发方案") : QStringLiteral("方案发布后可下发"));
    }
    QTest::mouseClick(card(*screen, QStringLiteral("sol-att"))
                          ->findChild<QPushButton*>(QStringLiteral("solution-card-dispatch")),
                      Qt::LeftButton);
    EXPECT_EQ(host->navigation->opened, QStringList{"binding:sol-att:1.2.0"});
    EXPECT_TRUE(texts(*card(*screen, QStringLiteral("sol-06"))).contains("暂无发布版本"));
    EXPECT_TRUE(texts(*card(*screen, QStringLiteral("sol-att"))).contains("当前版本 1.2.0"));
}

TEST_F(SolutionLibraryScreenTest, ACardOpensByClickOrEnterOnlyWithTheRight) {
    auto screen = open();
    ASSERT_TRUE(waitForText(*screen, QStringLiteral("第 1 / 3 页 · 每页 12 条")));
    QWidget* attention = card(*screen, QStringLiteral("sol-att"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return attention->width() > 200; }, 5000));
    EXPECT_EQ(attention->cursor().shape(), Qt::PointingHandCursor);
    QTest::mouseClick(attention, Qt::LeftButton, {}, QPoint(100, 100));
    EXPECT_EQ(host->navigation->opened, QStringList({"detail:sol-att"}));
    attention->setFocus();
    QTest::keyClick(attention, Qt::Key_Return);
    EXPECT_EQ(host->navigation->opened, QStringList({"detail:sol-att", "detail:sol-att"}));

    host->rights->refused = {int(SolutionCapability::viewSolutionDetail),
                             int(SolutionCapability::bindSolution)};
    QTest::mouseClick(screen->findChild<QToolButton*>(QStringLiteral("solution-library-refresh")),
                      Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            QWidget* c = card(*screen, QStringLiteral("sol-att"));
            return c && c != attention && c->isVisibleTo(screen.get());
        },
        10000));
    attention = card(*screen, QStringLiteral("sol-att"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return attention->width() > 200; }, 5000));
    EXPECT_EQ(attention->cursor().shape(), Qt::ArrowCursor);
    QTest::mouseClick(attention, Qt::LeftButton, {}, QPoint(100, 100));
    EXPECT_EQ(host->navigation->opened.size(), 2);
    EXPECT_FALSE(
        attention->findChild<QPushButton*>(QStringLiteral("solution-card-dispatch"))->isEnabled());
}

TEST_F(SolutionLibraryScreenTest, WithoutTheViewRightNothingIsAsked) {
    host->rights->refused = {int(SolutionCapability::viewSolutions)};
    auto screen = open();
    ASSERT_TRUE(waitForText(*screen, QStringLiteral("无权限访问数字方案")));
    EXPECT_TRUE(bodies().isEmpty());
    host->rights->refused.clear();
    QTest::mouseClick(screen->findChild<QToolButton*>(QStringLiteral("solution-library-refresh")),
                      Qt::LeftButton);
    EXPECT_TRUE(waitForText(*screen, QStringLiteral("第 1 / 3 页 · 每页 12 条")));
}

TEST_F(SolutionLibraryScreenTest, FailuresEmptyPagesAndOddSizes) {
    server->injectFault("/workbench/queryDigitalSolutionPage",
                        {.envelopeCode = 500, .errorMsg = QStringLiteral("服务异常")});
    auto screen = open();
    ASSERT_TRUE(waitForText(*screen, QStringLiteral("数字方案加载失败")));
    EXPECT_FALSE(texts(*screen).contains(QStringLiteral("服务异常")));
    server->injectFault(
        "/workbench/queryDigitalSolutionPage",
        {.body =
             QByteArray(R"({"code":200,"data":{"records":[],"current":1,"size":12,"total":30}})")});
    QTest::mouseClick(screen->findChild<QPushButton*>(QStringLiteral("solution-retry")),
                      Qt::LeftButton);
    ASSERT_TRUE(waitForText(*screen, QStringLiteral("暂无可用数字方案")));
    EXPECT_EQ(screen->findChild<QToolButton*>(QStringLiteral("solution-page-next")), nullptr);

    // A size of 0 with records counts as one page: no bar.
    server->injectFault(
        "/workbench/queryDigitalSolutionPage",
        {.body =
             QByteArray(R"({"code":200,"data":{"records":[{"solutionId":"z","solutionCode":"Z",)"
                        R"("name":"零页方案"}],"current":1,"size":0,"total":30}})")});
    QTest::mouseClick(screen->findChild<QToolButton*>(QStringLiteral("solution-library-refresh")),
                      Qt::LeftButton);
    ASSERT_TRUE(waitForText(*screen, QStringLiteral("零页方案")));
    EXPECT_FALSE(QTest::qWaitFor(
        [&] { return screen->findChild<QToolButton*>(QStringLiteral("solution-page-next")); },
        200));
}

TEST_F(SolutionLibraryScreenTest, ColumnsFollowTheWidth) {
    const solution::SolutionLibraryStyle style;
    struct Case {
        int width;
        int columns;
    };
    for (const Case c : {Case{0, 1}, Case{250, 1}, Case{1000, 3}, Case{2000, 4}}) {
        EXPECT_EQ(SolutionLibraryScreen::columnsFor(c.width, style), c.columns) << c.width;
    }
    auto screen = open(1000);
    ASSERT_TRUE(waitForText(*screen, QStringLiteral("第 1 / 3 页 · 每页 12 条")));
    auto* grid = screen->findChild<QWidget*>(QStringLiteral("solution-library-grid"));
    ASSERT_TRUE(grid);
    EXPECT_EQ(screen->columns(), SolutionLibraryScreen::columnsFor(grid->width(), style));
    EXPECT_EQ(screen->columns(), 3);
    auto* layout = qobject_cast<QGridLayout*>(grid->layout());
    int row = 0, column = 0, rows = 0, columns = 0;
    layout->getItemPosition(3, &row, &column, &rows, &columns);
    EXPECT_EQ(std::pair(row, column), std::pair(1, 0));
    screen->resize(2000, 800);
    EXPECT_TRUE(QTest::qWaitFor([&] { return screen->columns() == 4; }, 5000));
    layout->getItemPosition(3, &row, &column, &rows, &columns);
    EXPECT_EQ(std::pair(row, column), std::pair(0, 3));
}

TEST_F(SolutionLibraryScreenTest, ACardShowsTwoScenesAndTheToolOfAnEmptyList) {
    server->injectFault(
        "/workbench/queryDigitalSolutionPage",
        {.body = QByteArray(
             R"({"code":200,"data":{"records":[{"solutionId":"m","solutionCode":"M-1","name":"<b>多场景</b>",)"
             R"("scenes":["clinical","school","research","lab"],"toolTypes":[],"status":"published",)"
             R"("description":""}],"current":1,"size":12,"total":1}})")});
    auto screen = open();
    ASSERT_TRUE(waitForText(*screen, QStringLiteral("M-1")));
    const QStringList shown = texts(*card(*screen, QStringLiteral("m")));
    EXPECT_TRUE(shown.contains(QStringLiteral("医院")));
    EXPECT_TRUE(shown.contains(QStringLiteral("学校")));
    EXPECT_FALSE(shown.contains(QStringLiteral("科研")));
    EXPECT_TRUE(shown.contains(QStringLiteral("工具")));
    EXPECT_FALSE(shown.contains(QStringLiteral("暂无描述")));
    EXPECT_TRUE(shown.contains(QStringLiteral("<b>多场景</b>")));
    EXPECT_TRUE(screen->findChild<QLabel*>(QStringLiteral("solution-card-icon-extension")));
    QTest::mouseClick(screen->findChild<QToolButton*>(QStringLiteral("solution-library-create")),
                      Qt::LeftButton);
    EXPECT_EQ(creates, 1);
}

}  // namespace
