#include "client/features/agent/research_platform.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <utility>

#include "client/app/shell/shell_fixture.h"
#include "framework/config/application.h"
#include "framework/core/event/event_type.h"
#include "framework/platform/virtual_masonry_grid.h"
#include "framework/widgets/buttons.h"
#include "framework/widgets/dialogs.h"
#include "support/print_to.h"

namespace {

using testing_support::waitUntil;

class ResearchPlatformTest : public testing_support::ShellTest {
protected:
    client::ResearchPlatform* openHub() {
        loginDemo();
        openWindow();
        router->go(QStringLiteral("/agent"));
        auto* hub = page<client::ResearchPlatform>();
        if (hub) {
            waitUntil([&] {
                return !hub->agents().isEmpty() && !hub->templates().isEmpty() &&
                       !hub->datasets().isEmpty();
            });
        }
        return hub;
    }

    qsizetype requests(const QString& path) const {
        return server->requestsTo(path + QStringLiteral("/-1/1")).size();
    }

    // The form: a layer of the shown window.
    framework::CommonAlertDialog* openForm() const {
        for (QWidget* top : QApplication::topLevelWidgets()) {
            for (auto* dialog : top->findChildren<framework::CommonAlertDialog*>(
                     QStringLiteral("studioCreateDialog"))) {
                if (dialog->isVisible()) return dialog;
            }
        }
        return nullptr;
    }
};

TEST_F(ResearchPlatformTest, OpeningLoadsEveryListIncludingTheAgents) {
    client::ResearchPlatform* hub = openHub();
    ASSERT_NE(hub, nullptr);
    EXPECT_EQ(hub->agents().size(), 3);
    EXPECT_EQ(hub->templates().size(), 3);
    EXPECT_EQ(hub->datasets().size(), 1);
    EXPECT_EQ(hub->addButton()->text(), QStringLiteral(" 新增智能体"));
    savePicture(QStringLiteral("agent_hub"));
}

TEST_F(ResearchPlatformTest, CreatingAKnowledgeBaseReloadsOnlyItsList) {
    client::ResearchPlatform* hub = openHub();
    ASSERT_NE(hub, nullptr);
    hub->setCurrentTab(2);
    EXPECT_EQ(hub->addButton()->text(), QStringLiteral(" 新增知识库"));
    const qsizetype templatesBefore = requests(QStringLiteral("/workbench/queryStudioTemplates"));
    const qsizetype datasetsBefore = requests(QStringLiteral("/workbench/queryStudioDatasets"));

    hub->addButton()->click();
    framework::CommonAlertDialog* form = openForm();
    ASSERT_NE(form, nullptr);
    form->findChild<QLineEdit*>(QStringLiteral("name"))->setText(QStringLiteral("量表知识库"));
    form->findChild<QPlainTextEdit*>(QStringLiteral("description"))
        ->setPlainText(QStringLiteral("量表解读资料"));
    form->findChild<QLineEdit*>(QStringLiteral("code"))->setText(QStringLiteral("kb01"));
    form->findChild<QPushButton*>(QStringLiteral("createConfirm"))->click();
    ASSERT_TRUE(
        waitUntil([&] { return events.back().argument == QStringLiteral("编码已被使用"); }));
    ASSERT_EQ(openForm(), form) << "a used code keeps the form open";

    form->findChild<QLineEdit*>(QStringLiteral("code"))->setText(QStringLiteral("scale_kb"));
    form->findChild<QPushButton*>(QStringLiteral("createConfirm"))->click();
    ASSERT_TRUE(waitUntil([&] { return hub->datasets().size() == 2; }));
    EXPECT_EQ(hub->datasets().last().code, QStringLiteral("scale_kb"));
    EXPECT_EQ(requests(QStringLiteral("/workbench/queryStudioDatasets")), datasetsBefore + 1);
    EXPECT_EQ(requests(QStringLiteral("/workbench/queryStudioTemplates")), templatesBefore);
}

TEST_F(ResearchPlatformTest, AnAgentNeedsATemplate) {
    client::ResearchPlatform* hub = openHub();
    ASSERT_NE(hub, nullptr);
    hub->addButton()->click();
    framework::CommonAlertDialog* form = openForm();
    ASSERT_NE(form, nullptr);
    form->findChild<QLineEdit*>(QStringLiteral("name"))->setText(QStringLiteral("随"));
    form->findChild<QPlainTextEdit*>(QStringLiteral("description"))
        ->setPlainText(QStringLiteral("按时提醒"));
    form->findChild<QPushButton*>(QStringLiteral("createConfirm"))->click();
    EXPECT_TRUE(form->findChild<QLabel*>(QStringLiteral("nameError"))->isVisibleTo(form))
        << "a one-character name is refused";
    form->findChild<QLineEdit*>(QStringLiteral("name"))->setText(QStringLiteral("随访助手"));
    auto* icons = form->findChild<QComboBox*>(QStringLiteral("iconData"));
    ASSERT_EQ(icons->count(), 23);
    EXPECT_EQ(icons->currentData().toLongLong(), 1);
    form->findChild<QPushButton*>(QStringLiteral("createConfirm"))->click();
    EXPECT_EQ(events.back().argument, QStringLiteral("请选择模板"));
    EXPECT_TRUE(server->requestsTo(QStringLiteral("/workbench/addStudioAgent")).isEmpty());
}

// A clicked segment keeps the keyboard, so Right reaches the next segment as after Tab, and Space
// chooses it.
TEST_F(ResearchPlatformTest, AClickedSegmentKeepsTheKeyboardForTheArrows) {
    client::ResearchPlatform* hub = openHub();
    ASSERT_NE(hub, nullptr);
    hub->window()->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(hub->window()));
    const auto segment = [&](int i) {
        return hub->findChild<framework::TabItem*>(QStringLiteral("studioTab%1").arg(i));
    };
    ASSERT_NE(segment(1), nullptr);
    QTest::mouseClick(segment(1), Qt::LeftButton);
    EXPECT_EQ(hub->currentTab(), 1);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_EQ(QApplication::focusWidget(), segment(1));
    EXPECT_TRUE(segment(1)->isSelected());
    EXPECT_FALSE(segment(0)->isSelected());

    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Right);
    ASSERT_EQ(QApplication::focusWidget(), segment(2));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
    EXPECT_EQ(hub->currentTab(), 2);
    EXPECT_EQ(hub->addButton()->text(), QStringLiteral(" 新增知识库"));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(QApplication::focusWidget(), segment(2));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Left);
    EXPECT_EQ(QApplication::focusWidget(), segment(1));
}

TEST_F(ResearchPlatformTest, TappingACardOpensItsDetailRoute) {
    client::ResearchPlatform* hub = openHub();
    ASSERT_NE(hub, nullptr);
    QStringList pushed;
    const auto handle = framework::Application::on(
        framework::EventType::routerPush, [&](const QVariant& v) { pushed.append(v.toString()); },
        true);
    // The template and knowledge-base tabs show the shared studio card; its button pushes the
    // item's route.
    const std::pair<int, QString> tabs[] = {
        {1, QStringLiteral("/agent/template/") + QString::number(hub->templates().first().id)},
        {2, QStringLiteral("/agent/datarow/") + QString::number(hub->datasets().first().id)}};
    for (const auto& [tab, route] : tabs) {
        pushed.clear();
        hub->setCurrentTab(tab);
        QPushButton* details = nullptr;
        const int shown = tab;       // clang 14 cannot capture a structured binding
        ASSERT_TRUE(waitUntil([&] {  // the cards in view are made on the next layout pass
            details = hub->tabPage(shown)->findChild<QPushButton*>(QStringLiteral("cardDetails"));
            return details != nullptr;
        })) << tab;
        EXPECT_EQ(details->text(), QStringLiteral("详情"));
        details->click();
        EXPECT_EQ(pushed, QStringList({route})) << tab;
    }
    framework::Application::off(framework::EventType::routerPush, handle);

    hub->setCurrentTab(0);
    QPushButton* agentDetails = nullptr;
    ASSERT_TRUE(waitUntil([&] {
        agentDetails = hub->tabPage(0)->findChild<QPushButton*>(QStringLiteral("cardDetails"));
        return agentDetails != nullptr;
    }));
    agentDetails->click();
    ASSERT_TRUE(waitUntil([&] { return router->location().startsWith("/agent/detail/"); }));
    EXPECT_TRUE(showsNotFound()) << "the studio pages are not part of this build";
}

TEST_F(ResearchPlatformTest, ALongListMakesOnlyTheCardsNearTheViewAndTheLastOneOpens) {
    client::ResearchPlatform* hub = openHub();
    ASSERT_NE(hub, nullptr);
    QList<models::StudioTemplate> many;
    for (int i = 0; i < 300; ++i) {
        models::StudioTemplate t;
        t.id = 5000 + i;
        t.name = QStringLiteral("模板%1").arg(i);
        t.description = QStringLiteral("说明");
        many.append(t);
    }
    hub->setTemplates(many);
    hub->setCurrentTab(1);
    auto* grid = hub->tabPage(1)->findChild<framework::VirtualMasonryGrid*>();
    ASSERT_NE(grid, nullptr);
    grid->relayout();
    ASSERT_EQ(grid->itemCount(), 300);
    EXPECT_LT(grid->liveCount(), 60) << "not one widget per card";

    QStringList pushed;
    const auto handle = framework::Application::on(
        framework::EventType::routerPush, [&](const QVariant& v) { pushed.append(v.toString()); },
        true);
    const QString last = QString::number(many.last().id);
    grid->scrollToItem(grid->itemOfKey(last));
    QWidget* card = grid->liveWidget(last);
    ASSERT_NE(card, nullptr);
    auto* details = card->findChild<QPushButton*>(QStringLiteral("cardDetails"));
    ASSERT_NE(details, nullptr);
    QTest::mouseClick(details, Qt::LeftButton);
    framework::Application::off(framework::EventType::routerPush, handle);
    EXPECT_EQ(pushed, QStringList({QStringLiteral("/agent/template/") + last}));
}

}  // namespace
