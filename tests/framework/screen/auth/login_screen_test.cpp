#include "framework/screen/auth/login_screen.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "framework/screen/auth/agreement_consent.h"
#include "framework/screen/auth/text_field_widget.h"
#include "framework/screen/screen_fixture.h"
#include "framework/widgets/screen_furniture.h"
#include "support/print_to.h"

namespace {

using framework::AgreementDialog;
using framework::Config;
using framework::LoginScreen;
using testing_support::runTask;
using testing_support::waitUntil;

class LoginScreenTest : public testing_support::ScreenTest {
protected:
    // The deployment every case starts from, whatever a test before it applied (the config
    // tests apply an outside deployment, which turns password sign-in off).
    static void internalDeployment() {
        Config::enablePwdLogin = true;
        Config::showNetwork = false;
        Config::showMerchants = false;
        Config::merchants = {};
    }
    void SetUp() override {
        ScreenTest::SetUp();
        internalDeployment();
    }
    void TearDown() override {
        screen.reset();
        internalDeployment();
        ScreenTest::TearDown();
    }

    // Builds and shows the screen and answers the consent notice it opens.
    void open(bool acceptNotice = true) {
        screen = std::make_unique<LoginScreen>(sharedStore());
        screen->resize(1280, 800);
        screen->show();
        ASSERT_TRUE(waitUntil([&] { return screen->agreementDialog() != nullptr; }));
        ASSERT_TRUE(waitUntil([&] { return screen->agreementDialog()->isVisible(); }));
        if (acceptNotice) {
            QTest::mouseClick(screen->agreementDialog()->acceptButton(), Qt::LeftButton);
        }
    }
    static void type(framework::TextFieldWidget* field, const QString& text) {
        QLineEdit* edit = field->input()->lineEdit();
        edit->setFocus();
        edit->selectAll();
        QTest::keyClick(edit, Qt::Key_Backspace);
        QTest::keyClicks(edit, text);
    }
    void press() { QTest::mouseClick(screen->signInButton(), Qt::LeftButton); }
    bool requestsSettled() {
        QTest::qWait(50);
        return true;
    }

    std::unique_ptr<LoginScreen> screen;
};

TEST_F(LoginScreenTest, DemoAccountLogsInWithPasswordAndGoesHome) {
    const auto& s = server->settings();
    open();
    EXPECT_TRUE(store->checked()) << "accepting the notice records consent";
    EXPECT_TRUE(screen->agreementRow()->checkBox()->isChecked());
    EXPECT_EQ(screen->mode(), LoginScreen::LoginMode::password);
    EXPECT_TRUE(screen->accountField()->isVisible());
    EXPECT_FALSE(screen->phoneField()->isVisible());
    EXPECT_EQ(screen->signInButton()->text(), QStringLiteral("登录"));

    type(screen->accountField(), s.demoPhone);
    type(screen->passwordField(), s.demoPassword);
    testing_support::saveScreenPreview(screen.get(), QStringLiteral("login_password"));
    press();
    ASSERT_TRUE(waitUntil([&] { return recorder.count("routerGo") > 0; }));

    EXPECT_EQ(recorder.sequence(), (QStringList{"loginSuccess", "routerGo:/dashboard"}));
    const auto sent = server->requestsTo(QStringLiteral("/auth/loginByPwd"));
    ASSERT_EQ(sent.size(), 1);
    EXPECT_EQ(sent[0].body["phone"], s.demoPhone.toStdString());
    EXPECT_EQ(sent[0].body["pwd"], s.demoPassword.toStdString());
    EXPECT_EQ(sent[0].body["merchant"], s.demoTenantCode.toStdString());
    EXPECT_TRUE(store->isLoggedIn());
    EXPECT_EQ(store->userId(), server->database().demoAccountId());
}

TEST_F(LoginScreenTest, OutcomesOfAPasswordSignIn) {
    const auto& s = server->settings();
    struct Case {
        const char* what;
        QString identity, password;
        QString endpoint;
        QStringList events;
    } cases[] = {
        {"held account",
         s.reviewPhone,
         s.reviewPassword,
         "/auth/loginByPwd",
         {"toast:审核中", "routerGo:/login/review/0"}},
        {"wrong password",
         s.demoPhone,
         "wrong-password",
         "/auth/loginByPwd",
         {"toast:账号或密码错误"}},
        {"account name",
         "hospital-admin",
         "secret123",
         "/workbench/hospital/loginByAccount",
         {"toast:账号或密码错误"}},
    };
    open();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        recorder.clear();
        const auto before = server->requestsTo(c.endpoint).size();
        type(screen->accountField(), c.identity);
        type(screen->passwordField(), c.password);
        press();
        ASSERT_TRUE(waitUntil([&] { return recorder.sequence().size() >= c.events.size(); }));
        QTest::qWait(20);
        EXPECT_EQ(recorder.sequence(), c.events);
        EXPECT_EQ(server->requestsTo(c.endpoint).size(), before + 1);
    }
    EXPECT_EQ(store->userStatus(), 0) << "the held account's session is the last one";
}

TEST_F(LoginScreenTest, ChecksBeforeAnyRequest) {
    struct Case {
        const char* what;
        QString identity, password;
        bool consent;
        QString toast;
    } cases[] = {
        {"no identity", "", "secret123", true, "请输入账号"},
        {"short password", "13800000000", "12345", true, "请填写正确的密码"},
        {"no consent", "13800000000", "secret123", false, "请阅读并同意用户协议和隐私协议"},
    };
    open();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        recorder.clear();
        type(screen->accountField(), c.identity);
        type(screen->passwordField(), c.password);
        store->setChecked(c.consent);
        press();
        EXPECT_EQ(recorder.sequence(), QStringList{"toast:" + c.toast});
    }
    EXPECT_TRUE(server->requestsTo(QStringLiteral("/auth/loginByPwd")).isEmpty());
    // The password field refuses what it may not hold.
    type(screen->passwordField(), QStringLiteral("abc def~1234567890123"));
    EXPECT_EQ(screen->passwordField()->input()->text(), QStringLiteral("abcdef123456789"));
}

TEST_F(LoginScreenTest, CodeModeSendsTheNumberTheFieldShowsNow) {
    const auto& s = server->settings();
    Config::isInternal = false;
    Config::enablePwdLogin = false;
    Config::needRegister = true;
    open();
    EXPECT_EQ(screen->mode(), LoginScreen::LoginMode::code);
    EXPECT_TRUE(screen->phoneField()->isVisible());
    EXPECT_FALSE(screen->passwordField()->isVisible());
    EXPECT_EQ(screen->signInButton()->text(), QStringLiteral("获取验证码"));
    EXPECT_TRUE(screen->registerRow()->isVisible());

    // A complete number typed and then shortened: the field shows no complete number.
    type(screen->phoneField(), s.demoPhone);
    QTest::keyClick(screen->phoneField()->input()->lineEdit(), Qt::Key_Backspace);
    press();
    EXPECT_EQ(recorder.sequence(), QStringList{"toast:请输入手机号"});
    EXPECT_TRUE(server->requestsTo(QStringLiteral("/auth/sendSms")).isEmpty());

    recorder.clear();
    type(screen->phoneField(), QStringLiteral("13800000003"));
    testing_support::saveScreenPreview(screen.get(), QStringLiteral("login_code"));
    press();
    ASSERT_TRUE(waitUntil([&] { return recorder.count("routerGo") > 0; }));
    EXPECT_EQ(recorder.sequence(),
              (QStringList{"toast:验证码已发送", "routerGo:/login/code/13800000003"}));
    const auto sent = server->requestsTo(QStringLiteral("/auth/sendSms"));
    ASSERT_EQ(sent.size(), 1);
    EXPECT_EQ(sent[0].body["phone"], "13800000003");
    EXPECT_EQ(sent[0].body["needRegister"], true);
    EXPECT_EQ(store->phone(), QStringLiteral("13800000003"));
}

TEST_F(LoginScreenTest, AFreshFormShowsNoErrorUntilTypedOrSubmitted) {
    // A logout clears the store's number, which validates it.
    store->setPhone(server->settings().demoPhone);
    store->setPhone(QString());
    ASSERT_TRUE(store->errorStore().phone().has_value());
    open();
    QLabel* error = screen->accountField()->errorLabel();
    EXPECT_FALSE(error->isVisible()) << "nothing typed, nothing submitted";
    testing_support::saveScreenPreview(screen.get(), QStringLiteral("login_fresh"));

    type(screen->accountField(), QStringLiteral("a"));
    QTest::keyClick(screen->accountField()->input()->lineEdit(), Qt::Key_Backspace);
    EXPECT_TRUE(error->isVisible()) << "typed and cleared again";
    EXPECT_EQ(error->text(), QStringLiteral("请输入账号"));

    screen.reset();
    open();
    EXPECT_FALSE(screen->accountField()->errorLabel()->isVisible());
    press();
    EXPECT_TRUE(screen->accountField()->errorLabel()->isVisible()) << "submitted empty";
}

TEST_F(LoginScreenTest, ALogoutUnderTheScreenLeavesAnEmptyFormWithoutErrors) {
    // The review account signs in from this screen; the review screen opens above it and logs
    // out, and the router shows this same screen again.
    const auto& s = server->settings();
    open();
    type(screen->accountField(), s.reviewPhone);
    type(screen->passwordField(), s.reviewPassword);
    store->setChecked(true);
    runTask(store->loginByPwd(s.reviewPhone, s.reviewPassword));
    runTask(store->logout());
    EXPECT_EQ(screen->accountField()->input()->text(), QString());
    EXPECT_EQ(screen->passwordField()->input()->text(), QString());
    EXPECT_FALSE(screen->accountField()->errorLabel()->isVisible())
        << "no complaint under a field the user has not touched since";
    // The form works as a fresh one: typing and clearing shows the error again.
    type(screen->accountField(), QStringLiteral("a"));
    QTest::keyClick(screen->accountField()->input()->lineEdit(), Qt::Key_Backspace);
    EXPECT_TRUE(screen->accountField()->errorLabel()->isVisible());
}

TEST_F(LoginScreenTest, EachEnvironmentChosenOnTheScreenBringsItsOwnForm) {
    // Opened after a logout in the external environment: the phone and SMS form.
    Config::showNetwork = true;
    Config::isInternal = false;
    Config::enablePwdLogin = false;
    open();
    ASSERT_EQ(screen->mode(), LoginScreen::LoginMode::code);
    struct Step {
        int picker;
        bool passwordLogin;  // what applying the environment sets
        LoginScreen::LoginMode mode;
        bool accountField;
        const char* button;
    };
    const Step steps[] = {
        {0, true, LoginScreen::LoginMode::password, true, "登录"},
        {1, false, LoginScreen::LoginMode::code, false, "获取验证码"},
        {0, true, LoginScreen::LoginMode::password, true, "登录"},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.picker);
        Config::enablePwdLogin = step.passwordLogin;
        screen->environmentPicker()->setCurrentIndex(step.picker);
        Q_EMIT screen->environmentPicker()->activated(step.picker);
        EXPECT_EQ(screen->mode(), step.mode);
        EXPECT_EQ(screen->accountField()->isVisible(), step.accountField);
        EXPECT_EQ(screen->phoneField()->isVisible(), !step.accountField);
        EXPECT_EQ(screen->passwordField()->isVisible(), step.passwordLogin);
        EXPECT_EQ(screen->signInButton()->text(), QString::fromUtf8(step.button));
    }
}

TEST_F(LoginScreenTest, AcceptingTheNoticeFromTheKeyboardPutsTheCaretInTheFirstField) {
    screen = std::make_unique<LoginScreen>(sharedStore());
    screen->resize(1280, 800);
    screen->show();
    screen->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(screen.get()));
    ASSERT_TRUE(waitUntil(
        [&] { return screen->agreementDialog() && screen->agreementDialog()->isVisible(); }));
    ASSERT_TRUE(screen->agreementDialog()->acceptButton()->hasFocus());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    EXPECT_TRUE(store->checked());
    EXPECT_TRUE(screen->accountField()->input()->lineEdit()->hasFocus());
}

TEST_F(LoginScreenTest, EnterSignsInFromTheFieldsAndTheButton) {
    const auto& s = server->settings();
    open();
    screen->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(screen.get()));
    type(screen->accountField(), s.demoPhone);
    type(screen->passwordField(), s.demoPassword);
    struct Case {
        const char* where;
        QWidget* target;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
    } cases[] = {
        {"password field, Return", screen->passwordField()->input()->lineEdit(), Qt::Key_Return,
         Qt::NoModifier},
        {"account field, keypad Enter", screen->accountField()->input()->lineEdit(), Qt::Key_Enter,
         Qt::KeypadModifier},
        {"sign-in button, Return", screen->signInButton(), Qt::Key_Return, Qt::NoModifier},
        {"consent box, Return", screen->agreementRow()->checkBox(), Qt::Key_Return, Qt::NoModifier},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.where);
        const auto before = server->requestsTo(QStringLiteral("/auth/loginByPwd")).size();
        const int answered = recorder.count("loginSuccess");
        c.target->setFocus();
        QTest::keyClick(c.target, c.key, c.modifiers);
        EXPECT_TRUE(waitUntil([&] {
            return server->requestsTo(QStringLiteral("/auth/loginByPwd")).size() == before + 1;
        }));
        EXPECT_TRUE(waitUntil([&] { return recorder.count("loginSuccess") == answered + 1; }))
            << "the answer signs in";
    }

    // Enter on the focused registration link follows the link, not the sign-in.
    const auto before = server->requestsTo(QStringLiteral("/auth/loginByPwd")).size();
    recorder.clear();
    screen->bottomRegisterButton()->setFocus();
    QTest::keyClick(screen->bottomRegisterButton(), Qt::Key_Return);
    EXPECT_EQ(recorder.texts("routerPush"), QStringList{"/login/register"});
    EXPECT_EQ(server->requestsTo(QStringLiteral("/auth/loginByPwd")).size(), before);
}

TEST_F(LoginScreenTest, EnterInThePhoneFieldAsksForTheCode) {
    Config::isInternal = false;
    Config::enablePwdLogin = false;
    open();
    store->setChecked(true);
    type(screen->phoneField(), QStringLiteral("13800000003"));
    QTest::keyClick(screen->phoneField()->input()->lineEdit(), Qt::Key_Enter, Qt::KeypadModifier);
    ASSERT_TRUE(waitUntil([&] { return recorder.count("routerGo") > 0; }));
    EXPECT_EQ(server->requestsTo(QStringLiteral("/auth/sendSms")).size(), 1);
}

TEST_F(LoginScreenTest, AnUnreachableServerIsReported) {
    open();
    // Nothing listens on port 9 of this machine.
    Config::baseUrl = QStringLiteral("http://127.0.0.1:9/api/v1");
    type(screen->accountField(), server->settings().demoPhone);
    type(screen->passwordField(), server->settings().demoPassword);
    press();
    ASSERT_TRUE(waitUntil([&] { return recorder.count("toast") > 0; }));
    EXPECT_EQ(recorder.count("loginSuccess"), 0);
    EXPECT_EQ(recorder.texts("toast"), QStringList{"无法连接服务器，请检查网络后重试"});
}

TEST_F(LoginScreenTest, EnvironmentAndTenantPickers) {
    Config::showNetwork = true;
    Config::merchants = {{.id = 1, .name = "演示机构", .code = "demo", .type = 1, .tenant = "demo"},
                         {.id = 2, .name = "第二机构", .code = "second", .type = 1, .tenant = "s"}};
    open();
    EXPECT_TRUE(screen->environmentRow()->isVisible());
    EXPECT_FALSE(screen->tenantRow()->isVisible());
    // Switching to external on the screen: the phone field and the code road, same mode.
    Config::showMerchants = true;
    Config::enablePwdLogin = false;
    screen->environmentPicker()->setCurrentIndex(1);
    Q_EMIT screen->environmentPicker()->activated(1);
    EXPECT_FALSE(Config::isInternal);
    EXPECT_EQ(recorder.count("refreshNetwork"), 1);
    EXPECT_TRUE(screen->phoneField()->isVisible());
    EXPECT_FALSE(screen->passwordField()->isVisible());
    EXPECT_EQ(screen->signInButton()->text(), QStringLiteral("获取验证码"));
    EXPECT_TRUE(screen->tenantRow()->isVisible());
    Q_EMIT screen->tenantPicker()->activated(1);
    EXPECT_EQ(store->merchant(), QStringLiteral("second"));
    testing_support::saveScreenPreview(screen.get(), QStringLiteral("login_external"));
}

TEST_F(LoginScreenTest, RegisterLinkPushesTheRegistration) {
    open();
    QTest::mouseClick(screen->bottomRegisterButton(), Qt::LeftButton);
    EXPECT_EQ(recorder.sequence(), QStringList{"routerPush:/login/register"});
}

}  // namespace
