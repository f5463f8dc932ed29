#include "framework/widgets/network_switch_dialog.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QPushButton>
#include <QTest>

#include "framework/config/config.h"
#include "framework/data/sharedpref/preference_fixture.h"
#include "framework/data/sharedpref/shared_preference_helper.h"
#include "framework/platform/confirm_dialog.h"
#include "framework/platform/process_exit.h"
#include "framework/screen/screen_test_support.h"
#include "support/print_to.h"

namespace {

using framework::Config;
using framework::ConfirmDialog;

enum class SwitchPress { confirm, cancel, escape };

class NetworkSwitchDialogTest : public testing_support::PreferenceStoreTest {
protected:
    void SetUp() override {
        PreferenceStoreTest::SetUp();
        prefs = std::make_shared<framework::SharedPreferenceHelper>(store);
        framework::ProcessExit::setHandler([this](int code) {
            exitCodes << code;
            // The flags must already be stored when the process ends.
            storedAtExit = {testing_support::runTask(prefs->isInternal()),
                            testing_support::runTask(prefs->isInternalDemo())};
        });
    }
    void TearDown() override {
        framework::ProcessExit::setHandler({});
        useEnvironment(true, false);
        PreferenceStoreTest::TearDown();
    }

    std::shared_ptr<framework::SharedPreferenceHelper> prefs;
    QList<int> exitCodes;
    std::pair<bool, bool> storedAtExit{};
};

TEST_F(NetworkSwitchDialogTest, ButtonsAndOutcomePerEnvironment) {
    struct Case {
        const char* what;
        bool internal, demo;
        SwitchPress press;
        QString confirmText, cancelText;
        bool exits;
        std::pair<bool, bool> flagsAfter;
    } cases[] = {
        {"external, confirm",
         false,
         false,
         SwitchPress::confirm,
         "院内使用",
         "取消",
         true,
         {true, false}},
        {"external, cancel",
         false,
         false,
         SwitchPress::cancel,
         "院内使用",
         "取消",
         false,
         {false, false}},
        {"internal, confirm",
         true,
         false,
         SwitchPress::confirm,
         "院外使用",
         "取消",
         true,
         {false, false}},
        {"internal, cancel",
         true,
         false,
         SwitchPress::cancel,
         "院外使用",
         "取消",
         false,
         {true, false}},
        {"demo, confirm",
         true,
         true,
         SwitchPress::confirm,
         "院外使用",
         "院内使用",
         true,
         {false, false}},
        {"demo, second button",
         true,
         true,
         SwitchPress::cancel,
         "院外使用",
         "院内使用",
         true,
         {true, false}},
        {"demo, dismissed",
         true,
         true,
         SwitchPress::escape,
         "院外使用",
         "院内使用",
         false,
         {true, true}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        useEnvironment(c.internal, c.demo);
        exitCodes.clear();
        storedAtExit = {};
        QWidget window;
        window.resize(1280, 800);
        QString confirmText, cancelText, message;
        testing_support::whenShown<ConfirmDialog>([&](ConfirmDialog* d) {
            message = d->messageLabel()->text();
            confirmText = d->confirmButton()->text();
            cancelText = d->cancelButton()->text();
            if (c.press == SwitchPress::confirm)
                QTest::mouseClick(d->confirmButton(), Qt::LeftButton);
            if (c.press == SwitchPress::cancel)
                QTest::mouseClick(d->cancelButton(), Qt::LeftButton);
            if (c.press == SwitchPress::escape) QTest::keyClick(d, Qt::Key_Escape);
        });
        testing_support::runTask(framework::showNetworkSwitchDialog(&window, prefs));
        EXPECT_EQ(message, QStringLiteral("选择版本，确保网络正常，切换后应用需重新启动！"));
        EXPECT_EQ(confirmText, c.confirmText);
        EXPECT_EQ(cancelText, c.cancelText);
        EXPECT_EQ(exitCodes, c.exits ? QList<int>{0} : QList<int>{});
        EXPECT_EQ(std::make_pair(Config::isInternal, Config::isInternalDemo), c.flagsAfter);
        if (c.exits) {
            EXPECT_EQ(storedAtExit, c.flagsAfter);
        }
    }
}

}  // namespace
