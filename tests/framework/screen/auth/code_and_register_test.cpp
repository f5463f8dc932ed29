#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include "framework/data/sharedpref/preferences.h"
#include "framework/platform/pin_code_input.h"
#include "framework/screen/auth/code_screen.h"
#include "framework/screen/auth/register_account.h"
#include "framework/screen/background/glow_backdrop.h"
#include "framework/screen/screen_fixture.h"
#include "framework/widgets/form_radio_groups.h"
#include "framework/widgets/form_text_field.h"
#include "support/log_capture.h"
#include "support/print_to.h"

namespace {

using framework::CodeScreen;
using framework::RegisterAccount;
using testing_support::waitUntil;

class CodeScreenTest : public testing_support::ScreenTest {
protected:
    CodeScreen::Services services() const {
        return {.auth = sharedStore(), .app = appStore, .languages = languageStore, .prefs = prefs};
    }
};

void typeCode(CodeScreen& screen, const QString& code) {
    screen.pinInput()->setFocus();
    QTest::keyClicks(screen.pinInput(), code);
}

TEST_F(CodeScreenTest, SmsCodeLogsTheDemoAccountInAndNavigatesOnce) {
    const auto& s = server->settings();
    store->setPhone(s.demoPhone);
    CodeScreen screen(services());
    EXPECT_EQ(screen.phoneLabel()->text(), s.demoPhone);
    typeCode(screen, s.smsCode);
    EXPECT_EQ(store->code(), s.smsCode);
    EXPECT_TRUE(server->requestsTo(QStringLiteral("/auth/verifySms")).isEmpty())
        << "a complete code alone starts nothing";
    testing_support::saveScreenPreview(&screen, QStringLiteral("code"));
    const testing_support::LogCapture log;
    QTest::mouseClick(screen.signInButton(), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return recorder.count("routerGo") > 0; }));
    QTest::qWait(30);
    EXPECT_TRUE(log.contains(QStringLiteral("登录成功用户信息")));
    EXPECT_FALSE(log.contains(s.demoPhone)) << log.lines().join(u'\n').toStdString();
    EXPECT_EQ(recorder.sequence(), (QStringList{"loginSuccess", "routerGo:/dashboard"}));
    const auto sent = server->requestsTo(QStringLiteral("/auth/verifySms"));
    ASSERT_EQ(sent.size(), 1);
    EXPECT_EQ(sent[0].body["phone"], s.demoPhone.toStdString());
    EXPECT_EQ(sent[0].body["code"], s.smsCode.toStdString());
    EXPECT_TRUE(store->isLoggedIn());
}

TEST_F(CodeScreenTest, EmptyCodeWrongCodeAndAnAccountAlreadySignedIn) {
    const auto& s = server->settings();
    store->setPhone(s.demoPhone);
    CodeScreen screen(services());
    QTest::mouseClick(screen.signInButton(), Qt::LeftButton);
    EXPECT_EQ(recorder.sequence(), QStringList{"toast:验证码不能为空"});

    recorder.clear();
    typeCode(screen, QStringLiteral("111"));
    QTest::mouseClick(screen.signInButton(), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return recorder.count("toast") > 0; }));
    EXPECT_EQ(recorder.sequence(), QStringList{"toast:验证码错误"});
    EXPECT_EQ(server->requestsTo(QStringLiteral("/auth/verifySms"))[0].body["code"], "111");

    loginDemo();
    recorder.clear();
    QTest::mouseClick(screen.signInButton(), Qt::LeftButton);
    EXPECT_EQ(recorder.sequence(), QStringList{"toast:用户已登录"});
    ASSERT_TRUE(waitUntil([&] { return recorder.count("routerGo") > 0; }));
    EXPECT_EQ(recorder.texts("routerGo"), QStringList{"/dashboard"});
    EXPECT_EQ(server->requestsTo(QStringLiteral("/auth/verifySms")).size(), 1);
}

TEST_F(CodeScreenTest, OpensOnTheFirstBoxWithAllSixInsideTheCardAndEnterSignsIn) {
    const auto& s = server->settings();
    store->setPhone(s.demoPhone);
    CodeScreen screen(services());
    const QImage picture =
        testing_support::saveScreenPreview(&screen, QStringLiteral("code_boxes"));
    screen.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&screen));
    framework::PinCodeInput* pin = screen.pinInput();
    EXPECT_TRUE(pin->hasFocus());
    EXPECT_EQ(pin->cursorCell(), 0);

    QWidget* card = pin->parentWidget();
    const QRect inside = card->rect().marginsRemoved(
        QMargins(framework::kCenteredCardPadding, 0, framework::kCenteredCardPadding, 0));
    for (int i = 0; i < 6; ++i) {
        SCOPED_TRACE(i);
        const QRect cell = pin->cellRect(i).translated(pin->mapTo(card, QPoint(0, 0)));
        EXPECT_TRUE(inside.contains(cell)) << "box " << i << " is cut by the card's edge";
    }
    EXPECT_LE(card->width(), 520);

    // A wrong code, Enter, then the right one and Enter again: the boxes never lose the focus.
    QTest::keyClicks(pin, QStringLiteral("111111"));
    ASSERT_TRUE(pin->hasFocus()) << "the sixth box keeps the focus";
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    ASSERT_TRUE(waitUntil([&] { return recorder.count("toast") > 0; }));
    EXPECT_EQ(recorder.texts("toast"), QStringList{"验证码错误"});
    ASSERT_TRUE(pin->hasFocus()) << "a refused code leaves the focus in the boxes";
    for (int i = 0; i < 6; ++i) QTest::keyClick(pin, Qt::Key_Backspace);
    QTest::keyClicks(pin, s.smsCode);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Enter, Qt::KeypadModifier);
    ASSERT_TRUE(waitUntil([&] { return recorder.count("routerGo") > 0; }));
    EXPECT_EQ(server->requestsTo(QStringLiteral("/auth/verifySms")).size(), 2);
}

class RegisterAccountTest : public testing_support::ScreenTest {
protected:
    RegisterAccount::Services services() const { return {.auth = sharedStore(), .prefs = prefs}; }
};

void fill(framework::FormTextField* field, const QString& text) {
    QLineEdit* edit = field->input()->lineEdit();
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Backspace);
    testing_support::typeText(edit, text);
}

TEST_F(RegisterAccountTest, ValidationBeforeAnyRequest) {
    RegisterAccount screen(services());
    struct Case {
        const char* what;
        QString phone, password, confirm, name, age, workUnit;
        QString fieldError;  // on the first failing field, or empty
        QString toast;
    } cases[] = {
        {"empty phone", "", "secret123", "secret123", "张三", "30", "研究所", "登录手机号不能为空",
         ""},
        {"short password", "139", "12345", "12345", "张三", "30", "研究所",
         "请输入正确的登录密码（最少 6 位）", ""},
        {"age above 100", "139", "secret123", "secret123", "张三", "101", "研究所",
         "请输入正确的年龄", ""},
        {"different passwords", "139", "secret123", "secret124", "张三", "30", "研究所", "",
         "两次密码输入不一致"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        recorder.clear();
        fill(screen.phoneField(), c.phone);
        fill(screen.passwordField(), c.password);
        fill(screen.confirmField(), c.confirm);
        fill(screen.nameField(), c.name);
        fill(screen.ageField(), c.age);
        fill(screen.workUnitField(), c.workUnit);
        testing_support::runTask(screen.submit());
        QStringList errors;
        for (auto* f : {screen.phoneField(), screen.passwordField(), screen.confirmField(),
                        screen.nameField(), screen.ageField(), screen.workUnitField()}) {
            if (auto e = f->field()->errorText()) errors << *e;
        }
        EXPECT_EQ(errors.value(0), c.fieldError);
        EXPECT_EQ(recorder.texts("toast"),
                  c.toast.isEmpty() ? QStringList{} : QStringList{c.toast});
    }
    EXPECT_TRUE(server->requestsTo(QStringLiteral("/auth/registerByPwd")).isEmpty());
    fill(screen.phoneField(), QStringLiteral("139123456789"));
    EXPECT_EQ(screen.phoneField()->input()->text(), QStringLiteral("13912345678"));
}

TEST_F(RegisterAccountTest, RegistersSignsInAndNavigatesOnce) {
    RegisterAccount screen(services());
    screen.resize(1280, 800);
    screen.show();
    fill(screen.phoneField(), QStringLiteral("13912345678"));
    fill(screen.passwordField(), QStringLiteral("secret123"));
    fill(screen.confirmField(), QStringLiteral("secret123"));
    fill(screen.nameField(), QStringLiteral("张三"));
    fill(screen.ageField(), QStringLiteral("30"));
    QTest::mouseClick(screen.genderField()->buttons().at(1), Qt::LeftButton);
    fill(screen.workUnitField(), QStringLiteral("研究所"));
    testing_support::saveScreenPreview(&screen, QStringLiteral("register"));
    const testing_support::LogCapture log;
    QTest::mouseClick(screen.registerButton(), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return recorder.count("routerGo") > 0; }));
    QTest::qWait(30);
    EXPECT_TRUE(log.contains(QStringLiteral("登录成功用户信息")));
    EXPECT_FALSE(log.contains(QStringLiteral("13912345678")))
        << log.lines().join(u'\n').toStdString();
    EXPECT_EQ(recorder.sequence(), (QStringList{"loginSuccess", "routerGo:/dashboard"}));
    const auto sent = server->requestsTo(QStringLiteral("/auth/registerByPwd"));
    ASSERT_EQ(sent.size(), 1);
    EXPECT_EQ(sent[0].body["phone"], "13912345678");
    EXPECT_EQ(sent[0].body["nickName"], "张三");
    EXPECT_EQ(sent[0].body["age"], 30);
    EXPECT_EQ(sent[0].body["gender"], 2);
    EXPECT_EQ(sent[0].body["workUnit"], "研究所");
    EXPECT_EQ(sent[0].body["channel"], "drisklab");
    EXPECT_TRUE(store->isLoggedIn());
    EXPECT_EQ(store->phone(), QStringLiteral("13912345678"));
}

TEST_F(RegisterAccountTest, EnterInAFieldRegisters) {
    RegisterAccount screen(services());
    screen.show();
    fill(screen.phoneField(), QStringLiteral("13912345679"));
    fill(screen.passwordField(), QStringLiteral("secret123"));
    fill(screen.confirmField(), QStringLiteral("secret123"));
    fill(screen.nameField(), QStringLiteral("李四"));
    fill(screen.ageField(), QStringLiteral("41"));
    fill(screen.workUnitField(), QStringLiteral("研究所"));
    QTest::keyClick(screen.workUnitField()->input()->lineEdit(), Qt::Key_Return);
    EXPECT_TRUE(waitUntil(
        [&] { return server->requestsTo(QStringLiteral("/auth/registerByPwd")).size() == 1; }));
    EXPECT_TRUE(waitUntil([&] { return recorder.count("routerGo") > 0; }))
        << "the answer routes the new account on";
}

TEST_F(RegisterAccountTest, AnAlreadyRegisteredNumberShowsTheServersMessage) {
    RegisterAccount screen(services());
    fill(screen.phoneField(), server->settings().demoPhone);
    fill(screen.passwordField(), QStringLiteral("secret123"));
    fill(screen.confirmField(), QStringLiteral("secret123"));
    fill(screen.nameField(), QStringLiteral("张三"));
    fill(screen.ageField(), QStringLiteral("30"));
    fill(screen.workUnitField(), QStringLiteral("研究所"));
    testing_support::runTask(screen.submit());
    EXPECT_EQ(recorder.sequence(), QStringList{"toast:该手机号已注册"});
}

}  // namespace
