#include "velmora/widgets/dialog_decision_prompter.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <functional>

#include "framework/platform/confirm_dialog.h"
#include "support/print_to.h"
#include "support/run_task.h"
#include "velmora/widgets/doom_loop_dialog.h"

namespace {

using testing_support::runTask;

// Clicks the button `pick` chooses in the first visible dialog of type D, once one shows.
template <class D>
void answerDialog(std::function<QPushButton*(D*)> pick) {
    auto* timer = new QTimer(qApp);
    QObject::connect(timer, &QTimer::timeout, timer, [timer, pick] {
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            auto* dialog = qobject_cast<D*>(widget);
            if (!dialog || !dialog->isVisible()) continue;
            timer->stop();
            timer->deleteLater();
            pick(dialog)->click();
            return;
        }
    });
    timer->start(5);
}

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
