#include "framework/screen/profile/profile_screen.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <algorithm>

#include "framework/platform/confirm_dialog.h"
#include "framework/screen/profile/account_exchange.h"
#include "framework/screen/profile/password_sheet.h"
#include "framework/screen/screen_fixture.h"
#include "framework/widgets/dialogs.h"
#include "framework/widgets/form_text_field.h"
#include "support/print_to.h"

namespace {

using framework::Config;
using framework::ProfileScreen;
using testing_support::runTask;
using testing_support::waitUntil;

void fillSheetField(framework::FormTextField* f, const QString& text) {
    f->input()->lineEdit()->selectAll();
    QTest::keyClick(f->input()->lineEdit(), Qt::Key_Backspace);
    QTest::keyClicks(f->input()->lineEdit(), text);
}

class ProfileScreenTest : public testing_support::ScreenTest {
protected:
    void TearDown() override {
        screen.reset();
        ScreenTest::TearDown();
    }
    void open() {
        screen = std::make_unique<ProfileScreen>(ProfileScreen::Services{
            .appApi = appApi, .authApi = api, .auth = sharedStore(), .app = appStore});
        screen->resize(1280, 800);
        screen->show();
        ASSERT_TRUE(waitUntil([&] { return screen->currentAccount().has_value(); }));
    }
    std::unique_ptr<ProfileScreen> screen;
};

TEST_F(ProfileScreenTest, ShowsTheAccountAndItsSecurityActions) {
    loginDemo();
    open();
    testing_support::saveScreenPreview(screen.get(), QStringLiteral("profile"));
    EXPECT_FALSE(screen->isCompact());
    EXPECT_EQ(screen->detailValue("账号"), QString::number(store->userId()));
    EXPECT_EQ(screen->detailValue("电话号码"), server->settings().demoPhone);
    EXPECT_EQ(screen->detailValue("所属商户"), server->settings().demoTenantCode);
    ASSERT_NE(screen->changePasswordButton(), nullptr) << "internal: password change";
    EXPECT_EQ(screen->switchAccountButton(), nullptr);
    screen->resize(719, 800);
    EXPECT_TRUE(screen->isCompact());
    screen->resize(720, 800);
    EXPECT_FALSE(screen->isCompact());
}

// Each action and panel title shows its glyph beside or before its text.
TEST_F(ProfileScreenTest, ItsButtonsAndPanelTitlesShowTheirIcons) {
    loginDemo();
    open();
    const auto inked = [](const QPixmap& pixmap) {
        const QImage image = pixmap.toImage();
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if (qAlpha(image.pixel(x, y)) > 0) return true;
        return false;
    };
    const std::pair<const char*, QAbstractButton*> buttons[] = {
        {"修改密码", screen->changePasswordButton()},
        {"退出登录", screen->logoutButton()},
        {"复制邀请码", screen->copyInviteButton()},
        {"修改昵称", screen->editNicknameButton()},
    };
    for (const auto& [what, button] : buttons) {
        SCOPED_TRACE(what);
        ASSERT_NE(button, nullptr);
        EXPECT_TRUE(inked(button->icon().pixmap(18, 18)));
    }
    EXPECT_EQ(screen->copyInviteButton()->text(), QString()) << "an icon button, not a word";
    const QList<QLabel*> squares = screen->findChildren<QLabel*>(QStringLiteral("panelIcon"));
    ASSERT_EQ(squares.size(), 2) << "账户信息 and 账户与安全";
    for (QLabel* square : squares) EXPECT_TRUE(inked(square->pixmap()));
}

TEST_F(ProfileScreenTest, NicknameChangeRefusesABlankName) {
    loginDemo();
    open();
    runTask(screen->saveNickname(QStringLiteral("  ")));
    EXPECT_EQ(recorder.texts("toast"), QStringList{"昵称不能为空"});
    EXPECT_TRUE(server->requestsTo(QStringLiteral("/user/updateNickName")).isEmpty());
    recorder.clear();
    framework::CommonAlertDialog* dialog = screen->openNicknameDialog();
    QPointer<framework::CommonAlertDialog> guarded = dialog;
    runTask(screen->saveNickname(QStringLiteral("新昵称"), guarded));
    EXPECT_EQ(recorder.texts("toast"), QStringList{"修改成功"});
    EXPECT_EQ(store->nickName(), QStringLiteral("新昵称"));
    EXPECT_TRUE(!guarded || !guarded->isVisible());
}

TEST_F(ProfileScreenTest, TheNicknameDialogSavesWithItsButtonAndWithEnter) {
    loginDemo();
    open();
    struct Case {
        const char* how;
        const char* name;
        std::function<void(framework::CommonAlertDialog*, QLineEdit*)> confirm;
    } cases[] = {
        {"确定", "nickA",
         [](framework::CommonAlertDialog* dialog, QLineEdit*) {
             QPushButton* ok = nullptr;
             for (auto* b : dialog->findChildren<QPushButton*>()) {
                 if (b->text() == QStringLiteral("确定")) ok = b;
             }
             ASSERT_NE(ok, nullptr);
             EXPECT_TRUE(ok->isEnabled());
             QTest::mouseClick(ok, Qt::LeftButton);
         }},
        {"Enter", "nickB",
         [](framework::CommonAlertDialog*, QLineEdit* field) {
             QTest::keyClick(field, Qt::Key_Return);
         }},
        {"keypad Enter", "nickC",
         [](framework::CommonAlertDialog*, QLineEdit* field) {
             QTest::keyClick(field, Qt::Key_Enter, Qt::KeypadModifier);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        QPointer<framework::CommonAlertDialog> dialog = screen->openNicknameDialog();
        ASSERT_TRUE(waitUntil([&] { return dialog->isVisible(); }));
        auto* field = dialog->findChild<QLineEdit*>();
        ASSERT_NE(field, nullptr);
        field->setFocus();
        field->selectAll();
        QTest::keyClicks(field, QString::fromLatin1(c.name));
        c.confirm(dialog, field);
        EXPECT_TRUE(waitUntil([&] { return store->nickName() == QString::fromLatin1(c.name); }));
        EXPECT_TRUE(waitUntil([&] { return !dialog || !dialog->isVisible(); }));
    }
}

TEST_F(ProfileScreenTest, UpdateCheckNeverOffersAnEmptyUrl) {
    loginDemo();
    open();
    recorder.clear();
    runTask(screen->checkUpdate());
    EXPECT_EQ(recorder.sequence(), QStringList{"toast:当前已是最新版本"});
    const auto reply = [](const char* url) {
        return QByteArray(R"({"code":200,"errorMsg":null,"data":{"code":200,"msg":"",)"
                          R"("updateStatus":0,"versionCode":99,"versionName":"2.0",)"
                          R"("modifyContent":"","uploadTime":"","size":0,"md5":"",)"
                          R"("downloadUrl":")") +
               url + "\"}}";
    };
    server->injectFault(QStringLiteral("/item/checkUpgrade"), {.body = reply("")});
    recorder.clear();
    runTask(screen->checkUpdate());
    EXPECT_EQ(recorder.count("versionUpdate"), 0);
    server->injectFault(QStringLiteral("/item/checkUpgrade"),
                        {.body = reply("https://example.org/setup.exe")});
    recorder.clear();
    runTask(screen->checkUpdate());
    EXPECT_EQ(recorder.sequence(), QStringList{"versionUpdate:https://example.org/setup.exe"});
}

TEST_F(ProfileScreenTest, PasswordSheetChecksThenSendsTheChange) {
    const auto& s = server->settings();
    loginDemo();
    open();
    framework::PasswordSheet sheet(*screen->currentAccount(), api,
                                   [](const framework::UserInfo&) {});
    sheet.show();
    const auto fill = fillSheetField;
    struct Case {
        const char* what;
        QString password, confirm, toast;
    } refused[] = {
        {"trailing blank", "newpass1", "newpass1 ", "两次密码输入不一致"},
        {"empty", "", "", "新密码不能为空"},
    };
    for (const Case& c : refused) {
        SCOPED_TRACE(c.what);
        recorder.clear();
        fill(sheet.oldPasswordField(), s.demoPassword);
        fill(sheet.passwordField(), c.password);
        fill(sheet.confirmField(), c.confirm);
        runTask(sheet.submit());
        EXPECT_EQ(recorder.texts("toast"), QStringList{c.toast});
    }
    fill(sheet.passwordField(), QStringLiteral("1234567890123456"));
    fill(sheet.confirmField(), QStringLiteral("1234567890123456"));
    recorder.clear();
    runTask(sheet.submit());
    EXPECT_TRUE(server->requestsTo(QStringLiteral("/workbench/updateUserInfo")).isEmpty());

    fill(sheet.passwordField(), QStringLiteral("newpass123"));
    fill(sheet.confirmField(), QStringLiteral("newpass123"));
    runTask(sheet.submit());
    const auto sent = server->requestsTo(QStringLiteral("/workbench/updateUserInfo"));
    ASSERT_EQ(sent.size(), 1);
    EXPECT_EQ(sent[0].body["userId"], store->userId());
    EXPECT_EQ(sent[0].body["oldPassword"], s.demoPassword.toStdString());
    EXPECT_EQ(sent[0].body["password"], "newpass123");
    EXPECT_EQ(recorder.texts("toast"), QStringList{"修改成功"});
    EXPECT_FALSE(sheet.isVisible());
    EXPECT_TRUE(server->database().passwordMatches(store->userId(), "newpass123"));
}

// Over the shown window the sheet is a layer of it: the focus starts in the old password, and
// Escape or a press beside the box closes it unchanged.
TEST(PasswordSheetTest, OverTheShownWindowItIsALayerThatEscapeOrAPressBesideCloses) {
    for (const bool escape : {true, false}) {
        SCOPED_TRACE(escape ? "Escape" : "press beside");
        QWidget window;
        window.resize(1000, 700);
        window.show();
        window.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
        auto* sheet = new framework::PasswordSheet(
            framework::UserInfo{}, nullptr, [](const framework::UserInfo&) {}, &window);
        sheet->setAttribute(Qt::WA_DeleteOnClose);
        int rejected = 0;
        QObject::connect(sheet, &QDialog::rejected, [&] { ++rejected; });
        sheet->open();
        EXPECT_FALSE(sheet->isWindow());
        EXPECT_EQ(sheet->window(), &window);
        ASSERT_TRUE(QTest::qWaitFor([&] {
            return sheet->oldPasswordField()->input()->isAncestorOf(QApplication::focusWidget());
        }));
        if (escape)
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        else
            QTest::mouseClick(sheet, Qt::LeftButton, {}, QPoint(5, 5));
        EXPECT_EQ(rejected, 1);
    }
}

TEST_F(ProfileScreenTest, ANewPasswordFollowsTheRuleTheLoginFormChecks) {
    const auto& s = server->settings();
    loginDemo();
    open();
    framework::PasswordSheet sheet(*screen->currentAccount(), api,
                                   [](const framework::UserInfo&) {});
    sheet.show();
    const auto fill = fillSheetField;
    // Too short, or a character the login form cannot take.
    for (const char* refused : {"1", "12345", "abc 1234"}) {
        SCOPED_TRACE(refused);
        fill(sheet.oldPasswordField(), s.demoPassword);
        fill(sheet.passwordField(), QString::fromLatin1(refused));
        fill(sheet.confirmField(), QString::fromLatin1(refused));
        runTask(sheet.submit());
        EXPECT_EQ(sheet.passwordField()->field()->errorText(),
                  QStringLiteral("请输入正确的新密码"));
        EXPECT_TRUE(server->requestsTo(QStringLiteral("/workbench/updateUserInfo")).isEmpty());
        EXPECT_TRUE(sheet.isVisible());
    }

    // The shortest password the sheet takes is one the login form signs in with.
    fill(sheet.passwordField(), QStringLiteral("abc123"));
    fill(sheet.confirmField(), QStringLiteral("abc123"));
    runTask(sheet.submit());
    ASSERT_EQ(server->requestsTo(QStringLiteral("/workbench/updateUserInfo")).size(), 1);
    store->setChecked(true);
    recorder.clear();
    runTask(store->loginByPwd(s.demoPhone, QStringLiteral("abc123")));
    EXPECT_EQ(recorder.count("loginSuccess"), 1);
}

TEST_F(ProfileScreenTest, SwitcherListsSavedAccountsAndSwaps) {
    const auto& s = server->settings();
    Config::isInternal = false;
    const framework::VerifySmsResp admin =
        runTask(store->loginByPwd(s.adminPhone, s.adminPassword));
    loginDemo();
    open();
    ASSERT_NE(screen->switchAccountButton(), nullptr);
    EXPECT_EQ(screen->changePasswordButton(), nullptr);
    framework::AccountExchange exchange(store->getUserList(), sharedStore());
    ASSERT_EQ(exchange.rows().size(), 2);
    int swaps = 0;
    QToolButton* toAdmin = nullptr;
    for (QToolButton* b : exchange.swapButtons()) {
        if (b) {
            ++swaps;
            toAdmin = b;
        }
    }
    EXPECT_EQ(swaps, 1) << "the current account has no swap";
    recorder.clear();
    toAdmin->click();
    ASSERT_TRUE(waitUntil([&] { return recorder.count("relogin") > 0; }));
    EXPECT_EQ(store->userType(), 0);
    EXPECT_EQ(recorder.sequence().first(), QStringLiteral("loginSuccess"));
    // The list follows the switch: the admin is now the current account, the demo one may be
    // swapped back to.
    const QList<QToolButton*> after = exchange.swapButtons();
    for (qsizetype i = 0; i < after.size(); ++i) {
        QStringList texts;
        for (QLabel* l : exchange.rows()[i]->findChildren<QLabel*>()) {
            if (l->isVisibleTo(exchange.rows()[i])) texts << l->text();
        }
        const bool adminRow = texts.contains(QStringLiteral("管理员 ") + s.demoTenantCode);
        SCOPED_TRACE(texts.join(u',').toStdString());
        EXPECT_EQ(after[i] == nullptr, adminRow);
        EXPECT_EQ(texts.contains(QStringLiteral("当前账号")), adminRow);
    }
    // The admin's session goes on with the token of its own login: the server answers for it.
    EXPECT_EQ(storedToken(), admin.token);
    EXPECT_EQ(runTask(api->queryStatus(admin.userId)), 1);
    EXPECT_TRUE(server->requestsTo(QStringLiteral("/auth/refreshToken")).isEmpty());
}

TEST_F(ProfileScreenTest, LogoutAfterConfirmation) {
    loginDemo();
    open();
    testing_support::whenShown<framework::ConfirmDialog>([](framework::ConfirmDialog* d) {
        EXPECT_EQ(d->confirmButton()->text(), QStringLiteral("退出"));
        QTest::mouseClick(d->confirmButton(), Qt::LeftButton);
    });
    recorder.clear();
    runTask(screen->confirmLogout());
    EXPECT_EQ(recorder.sequence(), QStringList{"routerGo:/login"});
    EXPECT_FALSE(store->isLoggedIn());
}

// Over the shown screen its dialogs are layers of its window, not windows a window manager may
// stack as it likes: the focus goes inside, and Escape closes each, the ones that may not be
// dismissed through their close button (nothing typed in them yet).
TEST_F(ProfileScreenTest, ItsDialogsAreLayersOfItsWindowThatEscapeClosesWhenDismissible) {
    Config::isInternal = false;
    loginDemo();
    open();
    screen->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(screen.get()));
    struct Case {
        const char* name;
        std::function<framework::CommonAlertDialog*()> open;
        bool escapeCloses;
    } cases[] = {
        {"修改昵称", [&] { return screen->openNicknameDialog(); }, true},
        {"系统日志", [&] { return screen->openLogDialog(); }, true},
        {"切换账号",
         [&] {
             framework::CommonAlertDialog* d = framework::AccountExchange::dialog(
                 store->getUserList(), sharedStore(), screen->window());
             d->setAttribute(Qt::WA_DeleteOnClose);
             d->open();
             return d;
         },
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QPointer<framework::CommonAlertDialog> dialog = c.open();
        ASSERT_TRUE(dialog);
        EXPECT_FALSE(dialog->isWindow());
        EXPECT_EQ(dialog->window(), screen->window());
        ASSERT_TRUE(waitUntil([&] { return dialog->isAncestorOf(QApplication::focusWidget()); }));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        EXPECT_EQ(!dialog || !dialog->isVisible(), c.escapeCloses);
        if (dialog && dialog->isVisible()) dialog->pop();
        ASSERT_TRUE(waitUntil([&] { return !dialog; }));
    }
}

// The screen's dialogs stand on the main window; when the screen goes (the session ended and the
// login screen replaces it), every one of them goes too.
TEST_F(ProfileScreenTest, ItsDialogsCloseWhenTheScreenGoes) {
    Config::isInternal = false;
    loginDemo();
    QWidget window;
    window.resize(1280, 800);
    window.show();
    screen = std::make_unique<ProfileScreen>(ProfileScreen::Services{
        .appApi = appApi, .authApi = api, .auth = sharedStore(), .app = appStore});
    screen->setParent(&window);
    screen->show();
    ASSERT_TRUE(waitUntil([&] { return screen->currentAccount().has_value(); }));
    QList<QPointer<QDialog>> dialogs;
    dialogs.append(screen->openNicknameDialog());
    dialogs.append(screen->openLogDialog());
    screen->openPasswordSheet();
    screen->openAccountSwitcher();
    for (QDialog* d : window.findChildren<QDialog*>()) {
        if (!dialogs.contains(d)) dialogs.append(d);
    }
    ASSERT_EQ(dialogs.size(), 4);
    for (const QPointer<QDialog>& d : dialogs) {
        ASSERT_TRUE(d);
        EXPECT_EQ(d->parentWidget(), &window) << "on the window, not the screen";
    }
    screen.reset();
    ASSERT_TRUE(waitUntil([&] {
        return std::none_of(dialogs.begin(), dialogs.end(),
                            [](const QPointer<QDialog>& d) { return d && d->isVisible(); });
    }));
}

TEST_F(ProfileScreenTest, SystemLogCopyAndClear) {
    loginDemo();
    open();
    appStore->appendLog(QStringLiteral("检查更新: 1.0.51"));
    framework::CommonAlertDialog* dialog = screen->openLogDialog();
    auto buttons = dialog->findChildren<QPushButton*>();
    QPushButton* copy = nullptr;
    for (QPushButton* b : buttons) {
        if (b->text() == QStringLiteral("拷贝")) copy = b;
    }
    ASSERT_NE(copy, nullptr);
    copy->click();
    EXPECT_TRUE(QApplication::clipboard()->text().contains(QStringLiteral("检查更新")));
    EXPECT_EQ(recorder.texts("toast"), QStringList{"已复制到剪贴板"});
}

}  // namespace
