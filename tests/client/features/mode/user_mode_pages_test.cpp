#include <gtest/gtest.h>

#include <QLabel>
#include <QPdfDocument>
#include <QPushButton>
#include <QTest>

#include "client/app/shell/shell_fixture.h"
#include "client/features/common/research_user_mode_shell.h"
#include "client/features/mode/user_manual_screen.h"
#include "support/print_to.h"
#include "support/unanswering_server.h"

namespace {

using testing_support::waitUntil;

class UserModePagesTest : public testing_support::ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        qputenv("WORKSTATION_FILE_HOST_URL",
                QStringLiteral("http://127.0.0.1:%1").arg(server->httpPort()).toUtf8());
    }
    void TearDown() override {
        qunsetenv("WORKSTATION_FILE_HOST_URL");
        ShellTest::TearDown();
    }
};

TEST_F(UserModePagesTest, TheManualLoadsFromTheFileHost) {
    loginDemo();
    openWindow();
    router->go(QStringLiteral("/manual"));
    auto* manual = page<client::UserManualScreen>();
    ASSERT_NE(manual, nullptr);
    ASSERT_TRUE(
        waitUntil([&] { return manual->document()->status() == QPdfDocument::Status::Ready; }));
    EXPECT_EQ(manual->document()->pageCount(), 1);
    EXPECT_FALSE(manual->status()->isVisible());
    QTest::qWait(300);  // pages render in the background
    savePicture(QStringLiteral("user_manual"));
}

TEST_F(UserModePagesTest, AManualThatCannotBeFetchedSaysSo) {
    qputenv("WORKSTATION_FILE_HOST_URL", "http://127.0.0.1:1");
    loginDemo();
    openWindow();
    router->go(QStringLiteral("/manual"));
    auto* manual = page<client::UserManualScreen>();
    ASSERT_NE(manual, nullptr);
    ASSERT_TRUE(
        waitUntil([&] { return manual->status()->text() == QStringLiteral("用户手册无法加载"); }));
}

// The HTTP layer's own limits end the fetch; the bound is far above them.
TEST_F(UserModePagesTest, AManualWhoseHostNeverAnswersSaysSo) {
    testing_support::UnansweringServer silent;
    qputenv("WORKSTATION_FILE_HOST_URL", silent.url().toUtf8());
    loginDemo();
    openWindow();
    router->go(QStringLiteral("/manual"));
    auto* manual = page<client::UserManualScreen>();
    ASSERT_NE(manual, nullptr);
    ASSERT_TRUE(
        waitUntil([&] { return manual->status()->text() == QStringLiteral("用户手册无法加载"); },
                  std::chrono::seconds(120)));
}

TEST_F(UserModePagesTest, TheUserModeFrameExitsThroughItsAction) {
    int exits = 0;
    client::ResearchUserModeShell frame(
        QStringLiteral("资源库"),
        QStringLiteral("当前处于用户模式，资源库仅提供回到被试详情的入口"),
        new QLabel(QStringLiteral("资源列表")), {}, [&] { ++exits; });
    frame.resize(1280, 800);
    frame.show();
    frame.exitButton()->click();
    EXPECT_EQ(exits, 1);
    QApplication::processEvents();
    const QString dir = QCoreApplication::applicationDirPath() + QStringLiteral("/test-output");
    QDir().mkpath(dir);
    EXPECT_TRUE(frame.grab().save(dir + QStringLiteral("/user_mode_shell.png")));
}

}  // namespace
