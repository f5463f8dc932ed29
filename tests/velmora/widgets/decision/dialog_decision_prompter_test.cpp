#include "velmora/widgets/decision/dialog_decision_prompter.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QPushButton>

#include "framework/platform/confirm_dialog.h"
#include "support/print_to.h"
#include "support/run_task.h"
#include "velmora/support/answer_dialog.h"
#include "velmora/widgets/decision/doom_loop_dialog.h"

namespace {

using testing_support::runTask;
using velmora_testing::answerDialog;

// The application's prompter puts the stores' questions to the user in its dialogs.
TEST(DialogDecisionPrompterTest, ThePermissionAndDoomLoopDialogsGiveTheAnswers) {
    velmora::DialogDecisionPrompter prompter;
    const velmora::PermissionRequest request{
        QStringLiteral("write"), {QStringLiteral("a.txt")}, QStringLiteral("write_file")};
    answerDialog<framework::ConfirmDialog>([](framework::ConfirmDialog* d) {
        EXPECT_EQ(d->windowTitle(), QStringLiteral("需要确认"));
        EXPECT_TRUE(
            d->messageLabel()->text().startsWith(QStringLiteral("工具 \"write_file\" 请求")));
        return d->cancelButton();
    });
    EXPECT_EQ(runTask(prompter.askPermission(request)), velmora::PermissionAnswer::deny);
    answerDialog<framework::ConfirmDialog>(
        [](framework::ConfirmDialog* d) { return d->confirmButton(); });
    EXPECT_EQ(runTask(prompter.askPermission(request)), velmora::PermissionAnswer::allowOnce);

    const velmora::DoomLoopResult loop{QStringLiteral("todoread"), 3, 3};
    answerDialog<velmora::DoomLoopDialog>(
        [](velmora::DoomLoopDialog* d) { return d->stopButton(); });
    EXPECT_FALSE(runTask(prompter.askDoomLoop(loop)));
    answerDialog<velmora::DoomLoopDialog>(
        [](velmora::DoomLoopDialog* d) { return d->continueButton(); });
    EXPECT_TRUE(runTask(prompter.askDoomLoop(loop)));
}

}  // namespace
