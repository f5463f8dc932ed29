#include "solution/screens/solution_detail_screen.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QLabel>
#include <QPushButton>
#include <QStackedWidget>
#include <QTest>
#include <QToolButton>
#include <QVariantAnimation>

#include "solution_test_host.h"
#include "support/network_fixture.h"

namespace {

using solution::SolutionCapability;
using solution::SolutionDetailScreen;

class SolutionDetailScreenTest : public testing_support::NetworkTest {
protected:
    void SetUp() override {
        NetworkTest::SetUp();
        login();
        host = std::make_unique<solution_testing::TestHost>(dioClient);
    }

    std::unique_ptr<SolutionDetailScreen> open(const QString& id) {
        auto screen = std::make_unique<SolutionDetailScreen>(host->host, id);
        screen->resize(1280, 800);
        screen->show();
        return screen;
    }

    // The texts of the visible part of the screen (the shown section only).
    static QStringList texts(const QWidget& screen) {
        QStringList out;
        for (const QLabel* label : screen.findChildren<QLabel*>()) {
            if (label->isVisibleTo(&screen) && !label->text().isEmpty()) out << label->text();
        }
        return out;
    }
    static bool waitForText(const QWidget& screen, const QString& text) {
        return QTest::qWaitFor([&] { return texts(screen).contains(text); }, 10000);
    }
    static QPushButton* dispatch(const QWidget& screen) {
        return screen.findChild<QPushButton*>(QStringLiteral("solution-detail-dispatch"));
    }
    static void openSection(const QWidget& screen, int index) {
        QTest::mouseClick(
            screen.findChild<QWidget*>(QStringLiteral("solution-detail-tab-%1").arg(index)),
            Qt::LeftButton);
    }

    std::unique_ptr<solution_testing::TestHost> host;
};

TEST_F(SolutionDetailScreenTest, ShowsTheVersionsFiguresAndSections) {
    auto screen = open(QStringLiteral("sol-att"));
    EXPECT_FALSE(dispatch(*screen)->isEnabled()) << "disabled while loading";
    ASSERT_TRUE(waitForText(*screen, QStringLiteral("注意力评估方案")));
    EXPECT_EQ(server->requestsTo("/workbench/queryDigitalSolutionDetail").last().body.dump(),
              R"({"solutionId":"sol-att"})");
    EXPECT_EQ(server->requestsTo("/workbench/queryDigitalSolutionPage").last().body.dump(),
              R"({"current":1,"size":50})");
    const QStringList shown = texts(*screen);
    for (const char* text :
         {"方案详情", "ATT-001", "评估 · 问卷 · 训练", "v1.2.0", "● 已发布", "3", "1 小时 15 分",
          "执行步骤", "预计时长", "评估时间点", "可用常模", "执行规则", "横屏", "需要", "tablet-10",
          "60 Hz", "报告模板：rt-1", "权限：项目"}) {
        EXPECT_TRUE(shown.contains(QString::fromUtf8(text))) << text;
    }
    openSection(*screen, 1);
    EXPECT_EQ(screen->selectedTab(), 1);
    EXPECT_TRUE(waitForText(*screen, QStringLiteral("共 3 个步骤 · 预计 1 小时 15 分")));
    EXPECT_TRUE(texts(*screen).contains(QStringLiteral("反应时测验")));
    EXPECT_TRUE(texts(*screen).contains(QStringLiteral("可选")));
    EXPECT_TRUE(texts(*screen).contains(QStringLiteral("45 分钟")));
    openSection(*screen, 2);
    // Each profile under a name of its place in the list, with its id beneath.
    EXPECT_TRUE(waitForText(*screen, QStringLiteral("常模档案 2")));
    for (const char* text : {"常模档案 1", "np-adult", "np-teen", "2 套"})
        EXPECT_TRUE(texts(*screen).contains(QString::fromUtf8(text))) << text;
    openSection(*screen, 3);
    EXPECT_TRUE(waitForText(*screen, QStringLiteral("sol-att@1.2.0")));
    EXPECT_TRUE(texts(*screen).contains(QStringLiteral("首个发布版本")));

    ASSERT_TRUE(dispatch(*screen)->isEnabled());
    QTest::mouseClick(dispatch(*screen), Qt::LeftButton);
    EXPECT_EQ(host->navigation->opened, QStringList{"binding:sol-att:1.2.0"});
}

TEST_F(SolutionDetailScreenTest, WithoutTheIssueRightTheActionStaysDisabled) {
    host->rights->refused = {int(SolutionCapability::bindSolution)};
    auto screen = open(QStringLiteral("sol-att"));
    ASSERT_TRUE(waitForText(*screen, QStringLiteral("注意力评估方案")));
    EXPECT_FALSE(dispatch(*screen)->isEnabled());
}

TEST_F(SolutionDetailScreenTest, AFailedDetailOffersARetry) {
    server->injectFault("/workbench/queryDigitalSolutionDetail",
                        {.envelopeCode = 406, .errorMsg = QStringLiteral("方案不存在")});
    auto screen = open(QStringLiteral("sol-att"));
    ASSERT_TRUE(waitForText(*screen, QStringLiteral("方案详情加载失败")));
    EXPECT_FALSE(texts(*screen).contains(QStringLiteral("方案不存在")));
    EXPECT_FALSE(dispatch(*screen)->isEnabled());
    QTest::mouseClick(screen->findChild<QPushButton*>(QStringLiteral("solution-retry")),
                      Qt::LeftButton);
    EXPECT_TRUE(waitForText(*screen, QStringLiteral("注意力评估方案")));
}

TEST_F(SolutionDetailScreenTest, AVersionWithoutStepsOrOptionalParts) {
    // A version without steps, rules or device requirements and a record past the first 50.
    server->injectFault(
        "/workbench/queryDigitalSolutionDetail",
        {.body = QByteArray(
             R"({"code":200,"data":{"solutionVersionId":"x@V2","solutionId":"x","version":"V2",)"
             R"("steps":[],"deviceRequirements":{"orientation":"auto","minimumRefreshRate":0},)"
             R"("releaseNote":"  ","publishedAt":"2025-03-07T01:05:00Z"}})")});
    server->injectFault(
        "/workbench/queryDigitalSolutionPage",
        {.body =
             QByteArray(R"({"code":200,"data":{"records":[{"solutionId":"x","solutionCode":"X",)"
                        R"("name":"三工具","toolTypes":["questionnaire","assessment","training"],)"
                        R"("permissionScope":[]}]}})")});
    auto screen = open(QStringLiteral("x"));
    ASSERT_TRUE(waitForText(*screen, QStringLiteral("三工具")));
    const QStringList shown = texts(*screen);
    EXPECT_TRUE(shown.contains(QStringLiteral("vV2")));
    EXPECT_TRUE(shown.contains(QStringLiteral("3")));
    EXPECT_TRUE(shown.contains(QStringLiteral("-")));
    EXPECT_TRUE(shown.contains(QStringLiteral("auto")));
    EXPECT_TRUE(shown.contains(QStringLiteral("未要求")));
    EXPECT_TRUE(shown.contains(QStringLiteral("未限定")));
    for (const QString& text : shown) {
        EXPECT_FALSE(text.startsWith(QStringLiteral("更新于"))) << text.toStdString();
        EXPECT_FALSE(text.startsWith(QStringLiteral("权限："))) << text.toStdString();
    }
    openSection(*screen, 1);
    EXPECT_TRUE(waitForText(*screen, QStringLiteral("共 0 个步骤")));
    EXPECT_TRUE(texts(*screen).contains(QStringLiteral("该方案暂无执行步骤")));
}

TEST_F(SolutionDetailScreenTest, ARecordMissingFromTheLibraryShowsThePlaceholder) {
    server->injectFault("/workbench/queryDigitalSolutionPage",
                        {.envelopeCode = 500, .errorMsg = QStringLiteral("忙")});
    auto screen = open(QStringLiteral("sol-att"));
    ASSERT_TRUE(waitForText(*screen, QStringLiteral("通用方案")));
    const QStringList shown = texts(*screen);
    EXPECT_TRUE(shown.contains(QStringLiteral("● 状态未知")));
    EXPECT_GE(shown.count(QStringLiteral("sol-att")), 2) << "code and name show the id";
    EXPECT_TRUE(dispatch(*screen)->isEnabled());
}

TEST_F(SolutionDetailScreenTest, ThePillsSwitchByKeyboardAndTheirHighlightEnds) {
    auto screen = open(QStringLiteral("sol-att"));
    ASSERT_TRUE(waitForText(*screen, QStringLiteral("注意力评估方案")));
    auto* pill = qobject_cast<QAbstractButton*>(
        screen->findChild<QWidget*>(QStringLiteral("solution-detail-tab-3")));
    ASSERT_TRUE(pill);
    pill->setFocus();
    QTest::keyClick(pill, Qt::Key_Space);
    EXPECT_EQ(screen->selectedTab(), 3);
    EXPECT_TRUE(pill->isChecked());
    auto* animation = pill->findChild<QVariantAnimation*>();
    ASSERT_TRUE(animation);
    EXPECT_EQ(animation->duration(), 160);
    EXPECT_TRUE(
        QTest::qWaitFor([&] { return animation->state() == QAbstractAnimation::Stopped; }, 2000));
    EXPECT_TRUE(texts(*screen).contains(QStringLiteral("sol-att@1.2.0")));
}

TEST_F(SolutionDetailScreenTest, BackOnTheOnlyPageClosesTheFeature) {
    auto screen = open(QStringLiteral("sol-att"));
    QTest::mouseClick(screen->findChild<QToolButton*>(QStringLiteral("solution-detail-back")),
                      Qt::LeftButton);
    EXPECT_EQ(host->navigation->opened, QStringList{"close"});
}

}  // namespace
