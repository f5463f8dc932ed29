// The task card page against the stand-in's chat node: the join it sends, the title of the first
// table-info frame only, and the leave and task-list reload when it closes.
#include "client/features/quiz/task_card_screen.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QScopeGuard>
#include <QTest>
#include <QVBoxLayout>

#include "chat/manager/chat_mgr.h"
#include "chat/support/chat_gateway_test.h"
#include "chat/widgets/card/card_view.h"
#include "chat/widgets/card/options_card.h"
#include "chat/widgets/card/quiz_cards.h"
#include "chat/widgets/card/quiz_explain_card.h"
#include "chat/widgets/card/sub_widgets/card_action_bar.h"
#include "chat/widgets/card/sub_widgets/card_option_button.h"
#include "chat/widgets/message/auto_refresh_widget.h"
#include "framework/config/config.h"
#include "framework/core/event/event_type.h"
#include "framework/data/network/dio_client.h"
#include "framework/data/network/network_module.h"
#include "framework/platform/confirm_dialog.h"
#include "framework/platform/keyed_throttle.h"
#include "framework/platform/router.h"
#include "framework/widgets/back_arrow_button.h"
#include "models/api/user_api.h"
#include "support/run_task.h"

namespace {

using framework::Json;
using testing_support::waitUntil;

class TaskCardScreenTest : public chat_testing::ChatGatewayTest {};

TEST_F(TaskCardScreenTest, ParamsComeFromTheExtraMapWithDefaults) {
    const auto plain = client::TaskCardParams::from(15, 9001, QVariant(QStringLiteral("x")));
    EXPECT_EQ(plain.productLine, 1);
    EXPECT_EQ(plain.taskId, -1);
    const auto given = client::TaskCardParams::from(
        15, 9001, QVariantMap{{"productLine", 3}, {"userId", 8}, {"taskId", 35}, {"twinId", "x"}});
    EXPECT_EQ(given.productLine, 3);
    EXPECT_EQ(given.userId, 8);
    EXPECT_EQ(given.taskId, 35);
    EXPECT_EQ(given.twinId, -1);
    const Json data = given.joinData();
    EXPECT_EQ(data["targetId"], 8);
    EXPECT_EQ(data["taskId"], -1);
    EXPECT_TRUE(data["contentType"].is_null());
    EXPECT_EQ(data["params"], Json::object());
}

TEST_F(TaskCardScreenTest, JoinsTakesTheFirstTitleAndLeavesOnClose) {
    connectVerified();
    int refreshes = 0;
    const auto handle = framework::Application::on(
        framework::EventType::needRefreshTask, [&](const QVariant&) { ++refreshes; }, true);
    auto screen = std::make_unique<client::TaskCardScreen>(
        client::TaskCardParams::from(15, 9001, {}), chat::CardServices{.chatMgr = mgr});
    screen->resize(1280, 800);
    screen->show();
    EXPECT_EQ(screen->title(), "问卷填写");
    ASSERT_TRUE(waitForFrame(11110));
    const Json join = body(framesWithCmd(11110).first());
    EXPECT_EQ(join["tplId"], 9001);
    EXPECT_EQ(join["modeType"], 2);
    EXPECT_FALSE(join.contains("taskId"));
    EXPECT_EQ(Json::parse(join["data"].get<std::string>())["productLine"], 1);

    ASSERT_TRUE(waitUntil([&] { return screen->title() == "演示问卷"; }));
    ASSERT_TRUE(waitUntil([&] { return screen->cardView()->model().title == "演示问卷"; }));
    publish("onSocketMsg_11", {{"type", 11}, {"title", "另一个"}, {"widgetId", -1}});
    EXPECT_EQ(screen->title(), "演示问卷");

    screen.reset();
    EXPECT_EQ(refreshes, 1);
    ASSERT_TRUE(waitForFrame(11190));
    framework::Application::off(framework::EventType::needRefreshTask, handle);
}

TEST_F(TaskCardScreenTest, ShowsTheFirstCardOfTheMediaQuestionnaire) {
    connectVerified();
    auto screen = std::make_unique<client::TaskCardScreen>(
        client::TaskCardParams::from(15, 9003, {}), chat::CardServices{.chatMgr = mgr});
    screen->resize(1280, 800);
    screen->show();
    ASSERT_TRUE(waitUntil([&] {
        auto* card = screen->cardView()->model().bottomWidget.data();
        return card && card->metaObject()->className() == QByteArray("chat::DatepickerCard");
    }));
    QWidget* card = screen->cardView()->model().bottomWidget;
    ASSERT_TRUE(waitUntil([&] { return card->isVisible(); }));
    EXPECT_GT(card->height(), 0);
    // Cards size themselves by the view under the app bar, not by the window.
    EXPECT_EQ(chat::cardViewHeight(card), screen->cardView()->height());
    EXPECT_LT(chat::cardViewHeight(card), screen->height());
}

// The open confirmation of the window, or null.
framework::ConfirmDialog* shownConfirm() {
    for (QWidget* widget : QApplication::allWidgets())
        if (auto* dialog = qobject_cast<framework::ConfirmDialog*>(widget);
            dialog && dialog->isVisible())
            return dialog;
    return nullptr;
}

// Leaving the page by Esc or its back arrow: a questionnaire not started (only its welcome card
// shown) or finished (the local engine passed its finish step) is left at once; one answered
// mid-way asks, "取消" keeps the page and its card, "关闭" leaves.
TEST_F(TaskCardScreenTest, LeavingAQuestionnaireMidWayAsksFirst) {
    connectVerified();
    const QString previousBaseUrl = std::exchange(framework::Config::baseUrl, server->apiBaseUrl());
    const auto restore = qScopeGuard([&] { framework::Config::baseUrl = previousBaseUrl; });
    // The local engine settles its answers through the user client.
    auto userApi = std::make_shared<models::UserApi>(std::make_shared<framework::DioClient>(
        framework::NetworkModule::provideDio(preferences, appStore)));
    mgr = std::make_shared<chat::ChatMgr>(chat,
                                          std::make_shared<framework::ChatPreferenceHelper>(store),
                                          userApi, [] { return qint64(3); });
    framework::NavigatorKey rootKey(QStringLiteral("root"));
    qint64 template_ = 9001;
    QPointer<client::TaskCardScreen> screen;
    framework::Router router(
        {.navigatorKey = &rootKey,
         .routes = {framework::Route{.path = QStringLiteral("/home"),
                                     .builder =
                                         [](const framework::RouteState&) {
                                             return new QLabel(QStringLiteral("home"));
                                         }},
                    framework::Route{.path = QStringLiteral("/card"),
                                     .builder =
                                         [&](const framework::RouteState&) {
                                             screen = new client::TaskCardScreen(
                                                 client::TaskCardParams::from(15, template_, {}),
                                                 chat::CardServices{.chatMgr = mgr});
                                             return screen.data();
                                         },
                                     .navBar = framework::NavBar::hidden}},
         .initialLocation = QStringLiteral("/home"),
         .homeLocation = [] { return QStringLiteral("/home"); }});
    QWidget window;
    window.resize(1280, 800);
    (new QVBoxLayout(&window))->addWidget(router.navigator());
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    const auto shown = [&]() -> QWidget* {
        return screen ? screen->cardView()->model().bottomWidget.data() : nullptr;
    };
    const auto open = [&](qint64 tplId) {
        template_ = tplId;
        router.push(QStringLiteral("/card"));
        return waitUntil([&] { return qobject_cast<chat::OptionsCard*>(shown()); });
    };
    const auto start = [&] {
        framework::KeyedThrottle::reset();
        qobject_cast<chat::OptionsCard*>(shown())->singleButtons().first()->click();
        return waitUntil([&] { return qobject_cast<chat::QuizRadioCard*>(shown()); });
    };
    // A closed confirmation hands the activation back to the window, as a window manager does.
    const auto pressEsc = [&] {
        window.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
        QTest::keyClick(window.windowHandle(), Qt::Key_Escape);
        QCoreApplication::processEvents();
    };

    // Not started: Esc leaves without asking.
    ASSERT_TRUE(open(9001));
    pressEsc();
    ASSERT_TRUE(waitUntil([&] { return router.location() == "/home"; }));
    EXPECT_EQ(shownConfirm(), nullptr);

    // Answered mid-way: Esc asks; "取消" stays on the question.
    ASSERT_TRUE(open(9001));
    ASSERT_TRUE(start());
    QWidget* question = shown();
    pressEsc();
    framework::ConfirmDialog* ask = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (ask = shownConfirm()) != nullptr; }));
    EXPECT_EQ(ask->messageLabel()->text(), "是否关闭当前对话？");
    EXPECT_EQ(ask->confirmButton()->text(), "关闭");
    EXPECT_EQ(ask->cancelButton()->text(), "取消");
    QTest::mouseClick(ask->cancelButton(), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return shownConfirm() == nullptr; }));
    QTest::qWait(50);
    EXPECT_EQ(router.location(), "/card");
    EXPECT_EQ(shown(), question);
    // The page's back arrow asks the same; "关闭" leaves.
    auto* arrow = screen->findChild<framework::BackArrowButton*>();
    ASSERT_NE(arrow, nullptr);
    QTest::mouseClick(arrow, Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return (ask = shownConfirm()) != nullptr; }));
    QTest::mouseClick(ask->confirmButton(), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return router.location() == "/home"; }));

    // Finished: the local questionnaire past its finish step shows its closing card; Esc leaves.
    ASSERT_TRUE(open(9002));
    ASSERT_TRUE(start());
    for (int i = 0; i < 3; ++i) {
        auto* radio = qobject_cast<chat::QuizRadioCard*>(shown());
        ASSERT_NE(radio, nullptr) << "question " << i;
        framework::KeyedThrottle::reset();
        radio->choices().first()->click();
        radio->actionBar()->buttons().last()->click();
        ASSERT_TRUE(waitUntil([&] {
            return shown() != radio && shown() != nullptr &&
                   shown() != static_cast<QWidget*>(screen->cardView()->placeholder());
        }));
    }
    auto* scores = qobject_cast<chat::QuizExplainCard*>(shown());
    ASSERT_NE(scores, nullptr);
    framework::KeyedThrottle::reset();
    scores->actionBar()->buttons().last()->click();
    ASSERT_TRUE(waitUntil([&] { return qobject_cast<chat::OptionsCard*>(shown()); }));
    pressEsc();
    ASSERT_TRUE(waitUntil([&] { return router.location() == "/home"; }));
    EXPECT_EQ(shownConfirm(), nullptr);
}

}  // namespace
