#include "quintarel/widgets/hub/install_button.h"

#include <gtest/gtest.h>

#include <QTest>

#include "framework/platform/circular_spinner.h"

namespace quintarel {
namespace {

struct InstallButtonCase {
    InstallState state;
    QString text;
    bool enabled;
    int installs;    // after one click
    int uninstalls;  // after one click
};

class InstallButtonTest : public ::testing::TestWithParam<InstallButtonCase> {};

TEST_P(InstallButtonTest, LookAndPressFollowTheState) {
    const InstallButtonCase& c = GetParam();
    int installs = 0;
    int uninstalls = 0;
    InstallButton button(
        c.state, [&] { ++installs; }, [&] { ++uninstalls; });
    button.resize(button.sizeHint());
    button.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&button));

    EXPECT_EQ(button.text(), c.text);
    EXPECT_EQ(button.isEnabled(), c.enabled);
    EXPECT_EQ(button.spinner() != nullptr && button.spinner()->isVisible(), !c.enabled);

    QTest::mouseClick(&button, Qt::LeftButton);
    EXPECT_EQ(installs, c.installs);
    EXPECT_EQ(uninstalls, c.uninstalls);
}

INSTANTIATE_TEST_SUITE_P(
    States, InstallButtonTest,
    ::testing::Values(InstallButtonCase{InstallState::notInstalled, "+ 安装", true, 1, 0},
                      InstallButtonCase{InstallState::installing, "", false, 0, 0},
                      InstallButtonCase{InstallState::installed, "已安装", true, 0, 1},
                      InstallButtonCase{InstallState::uninstalling, "", false, 0, 0},
                      InstallButtonCase{InstallState::error, "重试", true, 1, 0}));

// A recycled card changes the state of its button in place; the next press follows the new state.
TEST(InstallButtonStateChange, ARecycledButtonFollowsItsNewStateFromTheKeyboard) {
    int installs = 0;
    int uninstalls = 0;
    InstallButton button(
        InstallState::notInstalled, [&] { ++installs; }, [&] { ++uninstalls; }, /*compact=*/true);
    button.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&button));
    button.setFocus();

    button.setState(InstallState::installing);
    QTest::keyClick(&button, Qt::Key_Space);
    EXPECT_EQ(installs, 0);
    ASSERT_NE(button.spinner(), nullptr);
    EXPECT_TRUE(button.spinner()->isVisible());

    button.setState(InstallState::installed);
    EXPECT_EQ(button.spinner(), nullptr);
    button.setFocus();
    QTest::keyClick(&button, Qt::Key_Space);
    EXPECT_EQ(uninstalls, 1);
    EXPECT_EQ(installs, 0);

    button.setState(InstallState::error);
    button.setFocus();
    QTest::keyClick(&button, Qt::Key_Space);
    EXPECT_EQ(installs, 1);
}

// A double click on "+ 安装": the first click installs and the button turns into what the
// install left under the pointer; the second press of the double click runs nothing. A later
// click on "已安装" still asks to remove.
TEST(InstallButtonDoubleClick, TheSecondPressAfterAnInstallRunsNothing) {
    struct Case {
        InstallState before;
        InstallState afterInstall;  // by the time the second press arrives
    };
    for (const Case& c : {Case{InstallState::notInstalled, InstallState::installed},
                          Case{InstallState::error, InstallState::installed},
                          Case{InstallState::notInstalled, InstallState::notInstalled},
                          Case{InstallState::notInstalled, InstallState::error}}) {
        int installs = 0;
        int uninstalls = 0;
        InstallButton* self = nullptr;
        InstallButton button(
            c.before,
            [&] {
                ++installs;
                self->setState(c.afterInstall);
            },
            [&] { ++uninstalls; });
        self = &button;
        button.resize(button.sizeHint());
        button.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&button));

        QTest::mouseClick(&button, Qt::LeftButton);
        QTest::mouseDClick(&button, Qt::LeftButton);
        QTest::mouseRelease(&button, Qt::LeftButton);
        EXPECT_EQ(installs, 1) << int(c.before) << "→" << int(c.afterInstall);
        EXPECT_EQ(uninstalls, 0) << int(c.before) << "→" << int(c.afterInstall);

        button.setState(InstallState::installed);
        QTest::mouseClick(&button, Qt::LeftButton);
        EXPECT_EQ(uninstalls, 1);
    }
}

TEST(InstallButtonStateChange, CompactButtonsAreSmaller) {
    const InstallButton compact(InstallState::installed, {}, {}, true);
    const InstallButton full(InstallState::installed, {}, {}, false);
    EXPECT_EQ(compact.minimumSizeHint(), QSize(80, 34));
    EXPECT_EQ(full.minimumSizeHint(), QSize(88, 36));
    EXPECT_GE(full.sizeHint().height(), 36);
}

}  // namespace
}  // namespace quintarel
