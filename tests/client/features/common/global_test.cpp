#include "client/features/common/global.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QVBoxLayout>

#include "client/app/navigation_events.h"
#include "client/app/router.h"
#include "framework/config/application.h"
#include "framework/core/clock.h"
#include "framework/core/event/event_type.h"
#include "framework/platform/confirm_dialog.h"
#include "framework/platform/toast_overlay.h"
#include "support/log_capture.h"
#include "support/print_to.h"
#include "support/run_task.h"

namespace {

using client::Global;
using framework::Application;

std::vector<framework::Route> simpleRoutes() {
    auto label = [](const framework::RouteState& state) { return new QLabel(state.fullPath); };
    return {
        {.path = "/", .builder = label},
        {.path = "/login", .builder = label, .routes = {{.path = "register", .builder = label}}},
        {.path = "/dashboard", .builder = label}};
}

TEST(GlobalWithoutWindow, NavigationAndToastsDoNothing) {
    ASSERT_EQ(client::rootNavigatorKey().currentNavigator(), nullptr);
    testing_support::LogCapture log;
    Global::go("/login/code/13800001234");
    EXPECT_TRUE(log.contains(QStringLiteral("path: /login/code/*******1234")));
    EXPECT_FALSE(log.contains(QStringLiteral("13800001234")));
    Global::go("/login");
    EXPECT_FALSE(testing_support::runTask(Global::push("/login")).isValid());
    Global::showSnackBar(QStringLiteral("无窗口"));
}

// The app's root key on a router of its own, shown in a window.
class GlobalTest : public ::testing::Test {
protected:
    GlobalTest()
        : _router(framework::RouterConfig{.navigatorKey = &client::rootNavigatorKey(),
                                          .routes = simpleRoutes()}) {
        client::registerNavigationEvents(
            [this](const QString& name, framework::EventBus::Listener listener) {
                _handles.emplace_back(name, Application::on(name, std::move(listener)));
            });
        _window.resize(1280, 800);
        (new QVBoxLayout(&_window))->addWidget(_router.navigator());
        _window.show();
    }
    ~GlobalTest() override {
        for (const auto& [name, handle] : _handles) Application::off(name, handle);
        framework::Clock::setFixed(std::nullopt);
    }

    int toastCount(const QString& text) {
        int n = 0;
        for (auto* toast : framework::ToastOverlay::of(&_window)->toasts()) {
            if (toast->text() == text) ++n;
        }
        return n;
    }

    std::vector<std::pair<QString, framework::EventBus::Handle>> _handles;
    framework::Router _router;
    QWidget _window;
};

TEST_F(GlobalTest, RouterEventsNavigate) {
    Application::emit(framework::EventType::routerGo, QStringLiteral("/dashboard"));
    EXPECT_EQ(_router.location(), "/dashboard");
    Application::emit(framework::EventType::routerPush, QStringLiteral("/login/register"));
    EXPECT_EQ(_router.location(), "/login/register");
    ASSERT_TRUE(_router.canPop());
    _router.pop();
    EXPECT_EQ(_router.location(), "/dashboard");

    auto pushed = Global::push("/login", 5);
    EXPECT_EQ(_router.state().extra.toInt(), 5);
    _router.pop(QStringLiteral("back"));
    EXPECT_EQ(testing_support::runTask(std::move(pushed)).toString(), "back");
}

TEST_F(GlobalTest, ToastEventsRepeatOnlyAfterThreeSeconds) {
    const QDateTime start = QDateTime::fromMSecsSinceEpoch(1'800'000'000'000);
    framework::Clock::setFixed(start);
    const QString text = QStringLiteral("连接超时");
    Application::emit(framework::EventType::toast, text);
    Application::emit(framework::EventType::toast, text);
    framework::Clock::setFixed(start.addMSecs(2999));
    Global::showSnackBar(text);
    EXPECT_EQ(toastCount(text), 1);
    Global::showSnackBar(QStringLiteral("已保存"));
    EXPECT_EQ(toastCount(QStringLiteral("已保存")), 1);
    framework::Clock::setFixed(start.addMSecs(3000));
    Global::showSnackBar(text);
    EXPECT_EQ(toastCount(text), 2);
}

TEST_F(GlobalTest, AToastShowsAnErrorWithoutItsExceptionPrefix) {
    Application::emit(framework::EventType::toast, QStringLiteral("导出失败 Exception: 连接超时"));
    EXPECT_EQ(toastCount(QStringLiteral("导出失败 连接超时")), 1);
}

TEST_F(GlobalTest, AHeldBackRepeatRenewsTheToastStillShowingIt) {
    // Apart from the other tests' times: the filter lives as long as the process.
    const QDateTime start = QDateTime::fromMSecsSinceEpoch(1'900'000'000'000);
    framework::Clock::setFixed(start);
    const QString text = QStringLiteral("暂无可用科研助理，请先创建或初始化助理");
    Global::showSnackBar(text);
    Global::showSnackBar(QStringLiteral("已复制到剪贴板"));
    const auto shown = framework::ToastOverlay::of(&_window)->toasts();
    ASSERT_EQ(shown.size(), 2);
    QSignalSpy repeated(shown[0], &framework::ToastCard::renewed);
    QSignalSpy other(shown[1], &framework::ToastCard::renewed);
    framework::Clock::setFixed(start.addMSecs(1500));
    Global::showSnackBar(text);
    EXPECT_EQ(toastCount(text), 1) << "still one card";
    EXPECT_EQ(repeated.count(), 1) << "the repeat is answered by the card";
    EXPECT_EQ(other.count(), 0);
}

TEST_F(GlobalTest, ConfirmRunsTheCallbackOfTheButtonAndNoneWhenDismissed) {
    struct Case {
        const char* name;
        std::function<void(framework::ConfirmDialog*)> answer;
        std::optional<bool> result;
        int confirms, cancels;
    };
    const Case cases[] = {
        {"confirm", [](auto* d) { d->confirmButton()->click(); }, true, 1, 0},
        {"cancel", [](auto* d) { d->cancelButton()->click(); }, false, 0, 1},
        {"dismiss", [](auto* d) { d->reject(); }, std::nullopt, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        int confirms = 0, cancels = 0;
        auto answer = Global::showConfirm(
            QStringLiteral("发现新版本，是否更新？"), [&] { ++confirms; }, [&] { ++cancels; },
            QStringLiteral("更新"));
        auto* dialog = _window.findChild<framework::ConfirmDialog*>();
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->confirmButton()->text(), QStringLiteral("更新"));
        EXPECT_EQ(dialog->cancelButton()->text(), QStringLiteral("取消"));
        c.answer(dialog);
        EXPECT_EQ(testing_support::runTask(std::move(answer)), c.result);
        EXPECT_EQ(confirms, c.confirms);
        EXPECT_EQ(cancels, c.cancels);
        delete dialog;
    }
}

TEST_F(GlobalTest, InfoButtonClosesThenCallsBack) {
    int closed = 0;
    auto answer = Global::showInfo(QStringLiteral("保存成功"), [&] { ++closed; });
    auto* dialog = _window.findChild<framework::CommonAlertDialog*>();
    ASSERT_NE(dialog, nullptr);
    QPushButton* ok = nullptr;
    for (auto* button : dialog->findChildren<QPushButton*>()) {
        if (button->text() == QStringLiteral("确定")) ok = button;
    }
    ASSERT_NE(ok, nullptr);
    ok->click();
    EXPECT_EQ(testing_support::runTask(std::move(answer)), true);
    EXPECT_EQ(closed, 1);
}

}  // namespace
