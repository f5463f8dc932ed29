#include "quintarel/widgets/murn_input_box.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QInputMethodEvent>
#include <QPlainTextEdit>
#include <QTest>
#include <QToolButton>

#include "framework/data/auth_repository.h"
#include "framework/stores/auth_store.h"
#include "support/network_fixture.h"
#include "support/print_to.h"
#include "support/run_task.h"

namespace quintarel {
namespace {

class MurnInputBoxTest : public testing_support::NetworkTest {
protected:
    void TearDown() override {
        box.reset();
        NetworkTest::TearDown();
    }
    MurnInputBox& open(std::shared_ptr<framework::AuthStore> auth) {
        box = std::make_unique<MurnInputBox>(
            MurnInputBox::Options{
                QStringLiteral("今天需要我做什么？"),
                QStringLiteral("输入你的问题或指令，发送后进入科研助理专属对话..."),
                [this] { ++sends; },
                {}},
            std::move(auth));
        box->resize(800, 300);
        box->show();
        box->textField()->setFocus();
        return *box;
    }
    void compose(const QString& preedit) {
        QInputMethodEvent event(preedit, {});
        QApplication::sendEvent(box->textField(), &event);
    }

    std::unique_ptr<MurnInputBox> box;
    int sends = 0;
};

TEST_F(MurnInputBoxTest, TheGreetingUsesTheNicknameOrDoctor) {
    MurnInputBox& anonymous = open(nullptr);
    EXPECT_EQ(anonymous.greeting(), "你好，医生。今天需要我做什么？");
    auto auth = std::make_shared<framework::AuthStore>(std::make_shared<framework::AuthRepository>(
        std::make_shared<framework::AuthApi>(dioClient), prefs));
    MurnInputBox& named = open(auth);
    EXPECT_EQ(named.greeting(), "你好，医生。今天需要我做什么？");
    framework::UserInfo info;
    info.nickName = QStringLiteral("王医生");
    testing_support::runTask(auth->setUserInfo(info));
    EXPECT_EQ(named.greeting(), "你好，王医生。今天需要我做什么？");
}

TEST_F(MurnInputBoxTest, EnterAndTheButtonSendAlikeButNotWhileComposing) {
    MurnInputBox& shown = open(nullptr);
    QTest::keyClick(shown.textField(), Qt::Key_Return);
    EXPECT_EQ(sends, 1) << "an empty field still sends";
    QTest::mouseClick(shown.sendButton(), Qt::LeftButton);
    EXPECT_EQ(sends, 2);
    QTest::keyClick(shown.textField(), Qt::Key_Enter, Qt::KeypadModifier);
    EXPECT_EQ(sends, 3);

    QTest::keyClicks(shown.textField(), QStringLiteral("a"));
    QTest::keyClick(shown.textField(), Qt::Key_Return, Qt::ShiftModifier);
    EXPECT_EQ(sends, 3);
    EXPECT_EQ(shown.textField()->toPlainText(), "a\n") << "a modifier inserts a line break";

    compose(QStringLiteral("ni"));
    ASSERT_TRUE(shown.isComposing());
    QTest::keyClick(shown.textField(), Qt::Key_Return);
    QTest::mouseClick(shown.sendButton(), Qt::LeftButton);
    EXPECT_EQ(sends, 3);
    compose(QString());
    QTest::keyClick(shown.textField(), Qt::Key_Return);
    EXPECT_EQ(sends, 4);
}

TEST_F(MurnInputBoxTest, TabLeavesTheFieldForTheBoxsButtonsWithoutTypingATab) {
    MurnInputBox& shown = open(nullptr);
    shown.activateWindow();
    ASSERT_TRUE(testing_support::waitUntil([&] { return shown.textField()->hasFocus(); }));
    QTest::keyClicks(shown.textField(), QStringLiteral("a"));
    QTest::keyClick(shown.textField(), Qt::Key_Tab);
    EXPECT_EQ(shown.textField()->toPlainText(), "a");
    QWidget* next = QApplication::focusWidget();
    EXPECT_NE(next, shown.textField());
    EXPECT_TRUE(qobject_cast<QToolButton*>(next) && shown.isAncestorOf(next));
    QTest::keyClick(next, Qt::Key_Backtab);
    EXPECT_EQ(QApplication::focusWidget(), shown.textField());
}

// The field is as tall as its text (or hint) at the width it is shown at, from the first frame:
// one line of hint in a wide box, more when a narrow box wraps it, never above three.
TEST_F(MurnInputBoxTest, TheFieldFitsItsHintAtTheWidthItIsShownAt) {
    MurnInputBox& shown = open(nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&shown));
    QPlainTextEdit* field = shown.textField();
    const int line = field->fontMetrics().lineSpacing();
    const int margins = 2 * int(field->document()->documentMargin()) + 4;
    EXPECT_EQ(field->height(), line + margins) << "the hint fits one line at 800 px";

    shown.resize(240, 300);
    QApplication::processEvents();
    EXPECT_GT(field->height(), line + margins) << "a narrow box wraps the hint";
    shown.resize(800, 300);
    QApplication::processEvents();
    EXPECT_EQ(field->height(), line + margins);
}

}  // namespace
}  // namespace quintarel
