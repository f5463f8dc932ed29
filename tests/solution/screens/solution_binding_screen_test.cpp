#include "solution/screens/solution_binding_screen.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <cstdlib>

#include "solution_test_host.h"
#include "support/app_look.h"
#include "support/drawn_frame.h"
#include "support/network_fixture.h"

namespace {

using solution::SolutionBindingScreen;
using solution::SolutionCapability;

class SolutionBindingScreenTest : public testing_support::NetworkTest {
protected:
    void SetUp() override {
        NetworkTest::SetUp();
        login();
        host = std::make_unique<solution_testing::TestHost>(dioClient);
        host->context->project =
            solution::SolutionProjectContext{1, QStringLiteral("睡眠与情绪队列研究")};
        host->context->group = solution::SolutionGroupContext{7, QStringLiteral("干预组")};
    }

    std::unique_ptr<SolutionBindingScreen> open(
        const char* id = "sol-att", std::optional<QString> version = QStringLiteral("1.2.0")) {
        auto screen = std::make_unique<SolutionBindingScreen>(host->host, QString::fromLatin1(id),
                                                              version, QList<qint64>{});
        screen->resize(1280, 800);
        screen->show();
        EXPECT_TRUE(QTest::qWaitFor([&] { return button(*screen, "next") != nullptr; }, 10000));
        return screen;
    }

    static QPushButton* button(const QWidget& screen, const char* name) {
        return screen.findChild<QPushButton*>(QStringLiteral("solution-binding-") +
                                              QLatin1String(name));
    }
    static QComboBox* combo(const QWidget& screen, const char* name) {
        return screen.findChild<QComboBox*>(QStringLiteral("solution-binding-") +
                                            QLatin1String(name));
    }
    static QStringList texts(const QWidget& screen) {
        QStringList out;
        for (const QLabel* label : screen.findChildren<QLabel*>()) {
            if (label->isVisibleTo(&screen) && !label->text().isEmpty()) out << label->text();
        }
        return out;
    }
    static void click(const QWidget& screen, const char* name) {
        QTest::mouseClick(button(screen, name), Qt::LeftButton);
    }
    // Picks the entry with this text by keyboard, as a user would.
    static void choose(QComboBox* box, const QString& text) {
        box->setFocus();
        const int target = box->findText(text);
        ASSERT_GE(target, 0) << text.toStdString();
        while (box->currentIndex() < target) QTest::keyClick(box, Qt::Key_Down);
        while (box->currentIndex() > target) QTest::keyClick(box, Qt::Key_Up);
    }
    // The scope card on show: a rebuilt step leaves its old cards until the event loop runs.
    static QWidget* scopeCard(const QWidget& screen, const char* scope) {
        for (QWidget* w : screen.findChildren<QWidget*>(QStringLiteral("solution-scope-") +
                                                        QLatin1String(scope))) {
            if (w->isVisibleTo(&screen)) return w;
        }
        return nullptr;
    }
    static void clickScope(const QWidget& screen, const char* scope) {
        QWidget* card = scopeCard(screen, scope);
        ASSERT_TRUE(card);
        QTest::mouseClick(card, Qt::LeftButton, {}, QPoint(20, 20));
    }
    std::string lastBody(const char* path) const {
        const auto requests = server->requestsTo(QString::fromLatin1(path));
        return requests.isEmpty() ? std::string() : requests.last().body.dump();
    }

    std::unique_ptr<solution_testing::TestHost> host;
};

TEST_F(SolutionBindingScreenTest, IssuesToTheCurrentGroupAndShowsTheResult) {
    auto screen = open();
    EXPECT_EQ(lastBody("/workbench/queryDigitalSolutionDetail"),
              R"({"solutionId":"sol-att","version":"1.2.0"})");
    EXPECT_TRUE(texts(*screen).contains(QStringLiteral("选择下发范围")));
    EXPECT_FALSE(button(*screen, "back")->isVisible());
    click(*screen, "next");
    EXPECT_EQ(screen->step(), 1);
    for (const char* text :
         {"项目", "睡眠与情绪队列研究", "项目组", "干预组", "下发范围", "分组"}) {
        EXPECT_TRUE(texts(*screen).contains(QString::fromUtf8(text))) << text;
    }
    click(*screen, "next");
    EXPECT_FALSE(button(*screen, "next")->isEnabled()) << "no timepoint yet";
    EXPECT_EQ(combo(*screen, "timepoint")->currentText(), QString());
    choose(combo(*screen, "timepoint"), QStringLiteral("T0"));
    choose(combo(*screen, "strategy"), QStringLiteral("指定"));
    EXPECT_FALSE(button(*screen, "next")->isEnabled()) << "no profile yet";
    // A profile has no name: it is called by its place among the version's, its id beside.
    EXPECT_EQ(combo(*screen, "profile")->itemText(1), QStringLiteral("常模档案 2 · np-teen"));
    choose(combo(*screen, "profile"), QStringLiteral("常模档案 1 · np-adult"));
    ASSERT_TRUE(button(*screen, "next")->isEnabled());
    click(*screen, "next");
    EXPECT_TRUE(texts(*screen).contains(QStringLiteral("指定（常模档案 1 · np-adult）")));
    // The solution by its name, which the library gives.
    EXPECT_TRUE(texts(*screen).contains(QStringLiteral("注意力评估方案 · 1.2.0")));
    auto* reason = screen->findChild<QPlainTextEdit*>(QStringLiteral("solution-binding-reason"));
    reason->setFocus();
    QTest::keyClicks(reason, QStringLiteral("   "));
    EXPECT_FALSE(button(*screen, "submit")->isEnabled()) << "a blank reason";
    reason->insertPlainText(QStringLiteral("基线评估 "));
    ASSERT_TRUE(button(*screen, "submit")->isEnabled());
    click(*screen, "submit");
    EXPECT_EQ(button(*screen, "submit")->text(), QStringLiteral("下发中…"));
    EXPECT_FALSE(button(*screen, "back")->isEnabled());
    ASSERT_TRUE(QTest::qWaitFor([&] { return texts(*screen).contains(QStringLiteral("下发成功")); },
                                10000));

    EXPECT_EQ(lastBody("/workbench/createDigitalSolutionSnapshot"),
              R"({"solutionVersionId":"sol-att@1.2.0","scope":"group","projectId":1,"groupId":7,)"
              R"("timepoint":"T0","normStrategy":"specified"})");
    const auto snapshot = server->requestsTo("/workbench/bindDigitalSolution").last().body;
    const QString snapshotId = QString::fromStdString(snapshot["snapshotId"].get<std::string>());
    EXPECT_EQ(
        lastBody("/workbench/bindDigitalSolution"),
        QStringLiteral(R"({"snapshotId":"%1","projectId":1,"groupId":7,"memberIds":[],)"
                       R"("timepoint":"T0","normStrategy":"specified","normProfileId":"np-adult",)"
                       R"("auditReason":"基线评估"})")
            .arg(snapshotId)
            .toStdString());
    const QStringList shown = texts(*screen);
    for (const QString& line :
         {QStringLiteral("快照 ID：") + snapshotId, QStringLiteral("快照版本：1.2.0"),
          QStringLiteral("报告模板版本：rt-1@3"), QStringLiteral("质控规则版本：qc-2025.1"),
          QStringLiteral("下发状态：已下发")}) {
        EXPECT_TRUE(shown.contains(line)) << line.toStdString();
    }
    click(*screen, "open-snapshot");
    click(*screen, "done");
    EXPECT_EQ(host->navigation->opened, QStringList({"snapshot:" + snapshotId, "close"}));
}

// Inside a window whose sidebar follows the screen in the focus chain.
TEST_F(SolutionBindingScreenTest, TheReasonIsAFieldBesideItsLabelThatTheKeyboardReaches) {
    testing_support::AppThemeInstalled theme;
    QWidget window;
    auto* layout = new QHBoxLayout(&window);
    auto* screen = new SolutionBindingScreen(host->host, QStringLiteral("sol-att"),
                                             QStringLiteral("1.2.0"), QList<qint64>{}, &window);
    layout->addWidget(screen);
    auto* sidebar = new QPushButton(QStringLiteral("首页"), &window);
    layout->addWidget(sidebar);
    window.resize(1280, 800);
    window.show();
    QApplication::setActiveWindow(&window);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    ASSERT_TRUE(QTest::qWaitFor([&] { return button(*screen, "next") != nullptr; }, 10000));
    click(*screen, "next");
    click(*screen, "next");
    choose(combo(*screen, "timepoint"), QStringLiteral("T0"));
    click(*screen, "next");
    ASSERT_EQ(screen->step(), 3);

    auto* reason = screen->findChild<QPlainTextEdit*>(QStringLiteral("solution-binding-reason"));
    ASSERT_TRUE(reason);
    QLabel* caption = nullptr;
    for (QLabel* label : screen->findChildren<QLabel*>())
        if (label->text() == QStringLiteral("下发原因（必填）")) caption = label;
    ASSERT_TRUE(caption);
    EXPECT_EQ(caption->buddy(), reason);
    const QRect field(reason->mapTo(screen, QPoint()), reason->size());
    const QRect label(caption->mapTo(screen, QPoint()), caption->size());
    EXPECT_LT(label.right(), field.left()) << "the label stands beside its field";
    EXPECT_LE(std::abs(label.top() - field.top()), 12) << "on the field's first line";
    EXPECT_NE(reason->frameShape(), QFrame::NoFrame);

    // The click that opened the step leaves the keyboard in the field, and Tab goes on to the
    // wizard's own buttons before the sidebar.
    EXPECT_EQ(QApplication::focusWidget(), reason);
    const auto hint = [&] {
        auto* label = screen->findChild<QLabel*>(QStringLiteral("solution-binding-missing"));
        return label && label->isVisibleTo(screen) ? label->text() : QString();
    };
    EXPECT_FALSE(button(*screen, "submit")->isEnabled());
    EXPECT_EQ(hint(), QStringLiteral("请填写下发原因"));
    reason->insertPlainText(QStringLiteral("基线评估"));
    EXPECT_TRUE(button(*screen, "submit")->isEnabled());
    EXPECT_EQ(hint(), QString());
    QTest::keyClick(reason, Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), button(*screen, "back"));
    QTest::qWait(20);  // the page settles under its scroll bar
    EXPECT_GE(testing_support::frameContrast(reason), 40) << "the field's frame shows";
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), button(*screen, "submit"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab, Qt::ShiftModifier);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab, Qt::ShiftModifier);
    EXPECT_EQ(QApplication::focusWidget(), reason);
}

// By keyboard alone, in a window whose sidebar follows the screen in the focus chain: where a
// button the keyboard pressed turns disabled, the focus stays in the wizard.
TEST_F(SolutionBindingScreenTest, TheKeyboardStaysInTheWizardWhenItsButtonWaits) {
    QWidget window;
    auto* layout = new QHBoxLayout(&window);
    auto* screen = new SolutionBindingScreen(host->host, QStringLiteral("sol-att"),
                                             QStringLiteral("1.2.0"), QList<qint64>{}, &window);
    layout->addWidget(screen);
    layout->addWidget(new QPushButton(QStringLiteral("首页"), &window));
    window.resize(1280, 800);
    window.show();
    QApplication::setActiveWindow(&window);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    ASSERT_TRUE(QTest::qWaitFor([&] { return button(*screen, "next") != nullptr; }, 10000));
    const auto press = [] { QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space); };
    button(*screen, "next")->setFocus();
    press();
    press();
    ASSERT_EQ(screen->step(), 2);
    EXPECT_FALSE(button(*screen, "next")->isEnabled());
    EXPECT_EQ(QApplication::focusWidget(), combo(*screen, "timepoint")) << "a timepoint is asked";
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
    button(*screen, "next")->setFocus();
    press();
    ASSERT_EQ(screen->step(), 3);
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("retest"));
    button(*screen, "submit")->setFocus();
    // A failed issue gives the keyboard back to the button that asks again, a success to the
    // result's first button.
    server->injectFault("/workbench/bindDigitalSolution", {.body = QByteArray("[]")});
    press();
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return texts(*screen).contains(QStringLiteral("方案下发失败，可重试")); }, 10000));
    EXPECT_EQ(QApplication::focusWidget(), button(*screen, "submit"));
    press();
    ASSERT_TRUE(QTest::qWaitFor([&] { return texts(*screen).contains(QStringLiteral("下发成功")); },
                                10000));
    EXPECT_EQ(QApplication::focusWidget(), button(*screen, "open-snapshot"));
}

TEST_F(SolutionBindingScreenTest, ItsBackArrowOnTheOnlyPageClosesTheFeature) {
    auto screen = open();
    auto* back = screen->findChild<QToolButton*>(QStringLiteral("solution-binding-back"));
    ASSERT_TRUE(back);
    EXPECT_EQ(back->accessibleName(), QStringLiteral("返回"));
    QTest::mouseClick(back, Qt::LeftButton);
    EXPECT_EQ(host->navigation->opened, QStringList{"close"});
}

TEST_F(SolutionBindingScreenTest, WithoutAGroupOnlyProjectScopeGoesOn) {
    host->context->group.reset();
    auto screen = open();
    EXPECT_FALSE(scopeCard(*screen, "group")->isEnabled());
    EXPECT_FALSE(scopeCard(*screen, "member")->isEnabled());
    EXPECT_FALSE(button(*screen, "next")->isEnabled());
    clickScope(*screen, "member");
    EXPECT_EQ(screen->scope(), solution::SolutionBindingScope::group) << "a disabled card";
    clickScope(*screen, "project");
    ASSERT_TRUE(button(*screen, "next")->isEnabled());

    // A group chosen meanwhile is not sent in project scope.
    host->context->group = solution::SolutionGroupContext{7, QStringLiteral("干预组")};
    Q_EMIT host->context->contextChanged();
    click(*screen, "next");
    EXPECT_TRUE(texts(*screen).contains(QStringLiteral("（向项目下全部有效分组成员下发）")));
    click(*screen, "next");
    choose(combo(*screen, "timepoint"), QStringLiteral("T2"));
    click(*screen, "next");
    EXPECT_FALSE(texts(*screen).contains(QStringLiteral("项目组")));
    EXPECT_TRUE(texts(*screen).contains(QStringLiteral("自动")));
    screen->findChild<QPlainTextEdit*>()->setPlainText(QStringLiteral("全项目"));
    click(*screen, "submit");
    ASSERT_TRUE(QTest::qWaitFor([&] { return texts(*screen).contains(QStringLiteral("下发成功")); },
                                10000));
    EXPECT_EQ(lastBody("/workbench/createDigitalSolutionSnapshot"),
              R"({"solutionVersionId":"sol-att@1.2.0","scope":"project","projectId":1,)"
              R"("timepoint":"T2","normStrategy":"automatic"})");
    const std::string binding = lastBody("/workbench/bindDigitalSolution");
    EXPECT_EQ(binding.find("groupId"), std::string::npos) << binding;
    EXPECT_EQ(binding.find("normProfileId"), std::string::npos) << binding;
}

TEST_F(SolutionBindingScreenTest, WithoutAProjectOrTheRightNothingGoesOn) {
    host->context->project.reset();
    {
        auto screen = open();
        EXPECT_TRUE(texts(*screen).contains(QStringLiteral("缺少当前项目/分组上下文，无法下发")));
        EXPECT_FALSE(button(*screen, "next")->isEnabled());
    }
    host->context->project =
        solution::SolutionProjectContext{1, QStringLiteral("睡眠与情绪队列研究")};
    host->rights->refused = {int(SolutionCapability::bindSolution)};
    auto screen = open();
    EXPECT_TRUE(texts(*screen).contains(QStringLiteral("无下发权限")));
    EXPECT_FALSE(button(*screen, "next")->isEnabled());
    click(*screen, "next");
    EXPECT_EQ(screen->step(), 0);
}

// Without the library's record the confirmation names the solution by its id.
TEST_F(SolutionBindingScreenTest, WithoutItsLibraryRecordTheSolutionGoesByItsId) {
    server->injectFault("/workbench/queryDigitalSolutionPage", {.httpStatus = 503});
    auto screen = open();
    click(*screen, "next");
    click(*screen, "next");
    choose(combo(*screen, "timepoint"), QStringLiteral("T0"));
    click(*screen, "next");
    EXPECT_TRUE(texts(*screen).contains(QStringLiteral("sol-att · 1.2.0")));
    EXPECT_TRUE(texts(*screen).contains(QStringLiteral("自动")));
}

TEST_F(SolutionBindingScreenTest, AFailedBindingKeepsEveryChoiceAndAsksForANewSnapshot) {
    auto screen = open();
    click(*screen, "next");
    click(*screen, "next");
    choose(combo(*screen, "timepoint"), QStringLiteral("T1"));
    choose(combo(*screen, "strategy"), QStringLiteral("指定"));
    choose(combo(*screen, "profile"), QStringLiteral("常模档案 2 · np-teen"));
    choose(combo(*screen, "strategy"), QStringLiteral("自动"));
    ASSERT_TRUE(button(*screen, "next")->isEnabled());
    click(*screen, "next");
    EXPECT_TRUE(texts(*screen).contains(QStringLiteral("自动")));
    screen->findChild<QPlainTextEdit*>()->setPlainText(QStringLiteral("复测"));
    server->injectFault("/workbench/bindDigitalSolution", {.body = QByteArray("[]")});
    click(*screen, "submit");
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return texts(*screen).contains(QStringLiteral("方案下发失败，可重试")); }, 10000));
    EXPECT_TRUE(button(*screen, "submit")->isEnabled());
    EXPECT_EQ(screen->findChild<QPlainTextEdit*>()->toPlainText(), QStringLiteral("复测"));
    click(*screen, "back");
    choose(combo(*screen, "strategy"), QStringLiteral("指定"));
    EXPECT_EQ(combo(*screen, "profile")->currentText(), QStringLiteral("常模档案 2 · np-teen"));
    choose(combo(*screen, "strategy"), QStringLiteral("自动"));
    click(*screen, "next");
    click(*screen, "submit");
    ASSERT_TRUE(QTest::qWaitFor([&] { return texts(*screen).contains(QStringLiteral("下发成功")); },
                                10000));
    EXPECT_EQ(server->requestsTo("/workbench/createDigitalSolutionSnapshot").size(), 2);
    EXPECT_EQ(lastBody("/workbench/bindDigitalSolution").find("normProfileId"), std::string::npos);
}

TEST_F(SolutionBindingScreenTest, TheVersionDecidesWhatMayBeChosen) {
    {
        auto screen = open("sol-03", QStringLiteral("1.0.0"));  // no norm profiles
        click(*screen, "next");
        click(*screen, "next");
        EXPECT_EQ(combo(*screen, "strategy")->count(), 1);
        EXPECT_EQ(combo(*screen, "strategy")->itemText(0), QStringLiteral("自动"));
    }
    auto screen = open("sol-04", std::nullopt);  // no timepoints
    EXPECT_EQ(lastBody("/workbench/queryDigitalSolutionDetail"), R"({"solutionId":"sol-04"})");
    click(*screen, "next");
    click(*screen, "next");
    EXPECT_EQ(combo(*screen, "timepoint")->count(), 0);
    EXPECT_FALSE(button(*screen, "next")->isEnabled());
}

TEST_F(SolutionBindingScreenTest, TheLabelsFollowTheApplicationsSelection) {
    auto screen = open();
    click(*screen, "next");
    ASSERT_TRUE(texts(*screen).contains(QStringLiteral("干预组")));
    host->context->group = solution::SolutionGroupContext{10, QStringLiteral("随访组")};
    Q_EMIT host->context->contextChanged();
    EXPECT_TRUE(texts(*screen).contains(QStringLiteral("随访组")));
    EXPECT_FALSE(texts(*screen).contains(QStringLiteral("干预组")));
    host->context->group.reset();
    Q_EMIT host->context->contextChanged();
    EXPECT_TRUE(texts(*screen).contains(QStringLiteral("—")));
    click(*screen, "back");
    EXPECT_FALSE(button(*screen, "next")->isEnabled()) << "group scope without a group";
    EXPECT_FALSE(scopeCard(*screen, "group")->isEnabled());
}

TEST_F(SolutionBindingScreenTest, AFailedDetailOffersARetry) {
    server->injectFault("/workbench/queryDigitalSolutionDetail",
                        {.envelopeCode = 406, .errorMsg = QStringLiteral("方案版本不存在")});
    auto screen = std::make_unique<SolutionBindingScreen>(host->host, QStringLiteral("sol-att"),
                                                          std::nullopt, QList<qint64>{});
    screen->show();
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return texts(*screen).contains(QStringLiteral("方案详情加载失败")); }, 10000));
    QTest::mouseClick(screen->findChild<QPushButton*>(QStringLiteral("solution-retry")),
                      Qt::LeftButton);
    EXPECT_TRUE(QTest::qWaitFor([&] { return button(*screen, "next") != nullptr; }, 10000));
}

TEST_F(SolutionBindingScreenTest, AClosedScreenIgnoresItsLateReply) {
    auto screen = open();
    click(*screen, "next");
    click(*screen, "next");
    choose(combo(*screen, "timepoint"), QStringLiteral("T0"));
    click(*screen, "next");
    screen->findChild<QPlainTextEdit*>()->setPlainText(QStringLiteral("晚到"));
    server->injectFault("/workbench/bindDigitalSolution", {.delayMs = 300});
    click(*screen, "submit");
    screen.reset();
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return server->requestsTo("/workbench/bindDigitalSolution").size() == 1; }, 10000));
    QTest::qWait(400);
    EXPECT_TRUE(host->navigation->opened.isEmpty());
}

}  // namespace
