// The alert dialog view inside the kit's dialog, answered against the stand-in's chat node.
#include "chat/widgets/dialog/alert_dialog_view.h"

#include <gtest/gtest.h>

#include <QPointer>
#include <QSignalSpy>
#include <QTest>

#include "chat/manager/chat_mgr.h"
#include "chat/support/chat_gateway_test.h"
#include "framework/core/clock.h"
#include "framework/data/sharedpref/chat_preference_helper.h"
#include "framework/platform/keyed_throttle.h"
#include "framework/widgets/dialogs.h"

namespace {

using framework::Json;

models::AlertDialogMessage dialog(const char* style, int options) {
    Json list = Json::array();
    for (int i = 0; i < options; ++i) {
        list.push_back(
            {{"text", "选项" + std::to_string(i)}, {"type", "answer_" + std::to_string(i)}});
    }
    return models::AlertDialogMessage::fromJson(
        {{"options", list}, {"text", "提交？"}, {"style", style}});
}

class AlertDialogViewTest : public chat_testing::ChatGatewayTest {};

TEST_F(AlertDialogViewTest, TwoQuickPressesSendOneAnswerAndCloseOnce) {
    connectVerified();
    QWidget window;
    window.resize(600, 400);
    window.show();
    auto* view = new chat::AlertDialogView(dialog("row", 3), mgr);
    QSignalSpy closing(view, &chat::AlertDialogView::closeRequested);
    auto shown =
        framework::showCustomAlertDialog(view, &window, QString(), {.barrierDismissible = false});
    QPointer<QWidget> dialogWindow = view->window();
    ASSERT_EQ(view->buttons().size(), 3);
    view->buttons()[1]->click();
    view->buttons()[2]->click();
    ASSERT_TRUE(waitForFrame(11121));
    QTest::qWait(50);
    EXPECT_EQ(framesWithCmd(11121).size(), 1);
    const Json answer = body(framesWithCmd(11121).first());
    EXPECT_EQ(answer["type"], "answer_1");
    EXPECT_EQ(answer["text"], "选项1");
    EXPECT_EQ(Json::parse(answer["data"].get<std::string>())["type"], "answer_1");
    EXPECT_EQ(answer["nodeId"], -1);
    EXPECT_EQ(closing.count(), 1);
    testing_support::runTask(std::move(shown));
}

TEST_F(AlertDialogViewTest, UnknownStylesAreNormalAndEscClosesWithoutSending) {
    connectVerified();
    const struct {
        const char* style;
        QString layout;
    } cases[] = {{"column", "column"}, {"row", "row"}, {"normal", "normal"}, {"fancy", "normal"}};
    for (const auto& c : cases) {
        EXPECT_EQ(chat::AlertDialogView(dialog(c.style, 2), mgr).layoutStyle(), c.layout);
    }
    chat::AlertDialogView empty(dialog("fancy", 0), mgr);
    empty.show();
    QSignalSpy closing(&empty, &chat::AlertDialogView::closeRequested);
    EXPECT_TRUE(empty.buttons().isEmpty());
    empty.activateWindow();
    empty.setFocus();
    QTest::keyClick(&empty, Qt::Key_Escape);
    EXPECT_EQ(closing.count(), 1);
    QTest::qWait(50);
    EXPECT_TRUE(framesWithCmd(11121).isEmpty());
}

}  // namespace
