#include <gtest/gtest.h>

#include <QLabel>
#include <QTest>
#include <QToolButton>

#include "support/run_task.h"
#include "velmora/core/session/session_manager.h"
#include "velmora/services/sandbox/sandbox_manager.h"
#include "velmora/stores/message_store.h"
#include "velmora/support/sandbox_fixture.h"
#include "velmora/widgets/chat_panel/chat_panel.h"

namespace {

// A panel given no session manager uses the active sandbox's, looked up at each use.
using ChatPanelSandboxTest = velmora_testing::SandboxTest;

TEST_F(ChatPanelSandboxTest, WithoutAManagerThePanelUsesTheActiveSandboxs) {
    const velmora::Sandbox chat = openChat({});
    velmora::ChatPanelServices services;
    services.sandboxes = sandboxes;
    velmora::ChatPanel panel(*chat.messageStore(), *chat.agentExecutionStore(), services, {});
    panel.resize(800, 600);
    panel.show();
    EXPECT_FALSE(panel.stateErrorLabel()->isVisible());
    EXPECT_EQ(panel.titleText(), chat.sessionManager()->currentSession()->title);

    const QString before = chat.sessionManager()->currentSession()->id;
    QTest::mouseClick(panel.newSessionButton(), Qt::LeftButton);
    ASSERT_TRUE(testing_support::waitUntil(
        [&] { return chat.sessionManager()->currentSession()->id != before; }));
}

}  // namespace
