#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <functional>

#include "framework/config/config.h"
#include "framework/constants/app_colors.h"
#include "framework/data/sharedpref/preferences.h"
#include "framework/screen/auth/agreement_consent.h"
#include "framework/screen/auth/app_selection_screen.h"
#include "framework/screen/auth/review_screen.h"
#include "framework/screen/screen_fixture.h"
#include "support/print_to.h"

namespace {

using framework::AgreementDialog;
using framework::AgreementRow;
using framework::AppSelectionScreen;
using framework::ReviewScreen;
using testing_support::runTask;
using testing_support::waitUntil;

class ReviewScreenTest : public testing_support::ScreenTest {
protected:
    ReviewScreen::Services services() const {
        return {.auth = sharedStore(), .api = api, .languages = languageStore};
    }
};

TEST_F(ReviewScreenTest, LabelsOfStatuses) {
    const std::pair<int, const char*> cases[] = {{0, "审核中"}, {1, "正常"}, {5, "待审核"},
                                                 {7, "正常"},   {8, "未知"}, {11, "未知"},
                                                 {-1, "未知"}};
    for (const auto& [status, label] : cases) {
        ReviewScreen screen(status, services());
        EXPECT_EQ(screen.statusLabel()->text(), QString::fromUtf8(label)) << status;
    }
}

TEST_F(ReviewScreenTest, HeldAccountRefreshesThenIsAdmitted) {
    const auto& s = server->settings();
    runTask(store->loginByPwd(s.reviewPhone, s.reviewPassword));
    ReviewScreen screen(static_cast<int>(store->userStatus()), services());
    testing_support::saveScreenPreview(&screen, QStringLiteral("review"));
    recorder.clear();

    runTask(screen.refresh());
    EXPECT_EQ(recorder.sequence(), QStringList{"toast:审核中"});
    EXPECT_EQ(screen.statusLabel()->text(), QStringLiteral("审核中"));

    // An administrator admits the account meanwhile.
    server->database().setStatusAndType(store->userId(), 1, static_cast<int>(store->userType()));
    recorder.clear();
    runTask(screen.refresh());
    EXPECT_EQ(recorder.sequence(),
              (QStringList{"toast:正常", "loginSuccess", "routerGo:/dashboard"}));
    EXPECT_EQ(store->userStatus(), 1);
    ASSERT_TRUE(store->userInfo());
    EXPECT_EQ(store->userInfo()->status, 1);
    EXPECT_EQ(server->requestsTo(QStringLiteral("/auth/queryUserStatus")).size(), 2);
}

TEST_F(ReviewScreenTest, ExitSignsOutAndGoesToLogin) {
    runTask(store->loginByPwd(server->settings().reviewPhone, server->settings().reviewPassword));
    ReviewScreen screen(0, services());
    recorder.clear();
    runTask(screen.exit());
    EXPECT_EQ(recorder.sequence(), QStringList{"routerGo:/login"});
    EXPECT_FALSE(store->isLoggedIn());
    EXPECT_FALSE(storedFlag(framework::Preferences::is_logged_in()).value_or(false));
}

TEST_F(ReviewScreenTest, EnterPressesTheFocusedButton) {
    runTask(store->loginByPwd(server->settings().reviewPhone, server->settings().reviewPassword));
    ReviewScreen screen(0, services());
    screen.show();
    screen.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&screen));
    recorder.clear();
    screen.exitButton()->setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(waitUntil([&] { return screen.exitButton()->hasFocus(); }));
    QTest::keyClick(screen.exitButton(), Qt::Key_Return);
    ASSERT_TRUE(waitUntil([&] { return recorder.count("routerGo") > 0; }));
    EXPECT_EQ(recorder.texts("routerGo"), QStringList{"/login"});
    EXPECT_FALSE(store->isLoggedIn());
}

class AppSelectionScreenTest : public testing_support::ScreenTest {
protected:
    AppSelectionScreen::Services services() const {
        return {.languages = languageStore, .auth = sharedStore()};
    }
};

TEST_F(AppSelectionScreenTest, ChoosingAnEditionSwitchesAndGoesHome) {
    languageStore->languages = {
        {"RES", "zh", "中文-科研版", "science", "适用于科研人员进行专业数据采集与分析",
         QColor(Qt::red)},
        {"SCA", "zh", "中文-筛查版", "search", "适用于筛查人员进行健康状态监测"},
        {"QIZ", "zh", "中文-测验版", "assignment", "适用于测验人员进行专业知识测验"}};
    languageStore->initSelectedLanguage = false;
    AppSelectionScreen screen(services());
    testing_support::saveScreenPreview(&screen, QStringLiteral("app_selection"));
    ASSERT_EQ(screen.cards().size(), 3);
    for (QWidget* card : screen.cards()) EXPECT_EQ(card->width(), 320);

    QTest::mouseClick(screen.cards()[0], Qt::LeftButton);
    EXPECT_EQ(framework::AppColors::mainColor(), QColor(Qt::red));
    QTest::mouseClick(screen.cards()[1], Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return languageStore->code() == QStringLiteral("SCA"); }));
    EXPECT_TRUE(languageStore->initSelectedLanguage);
    EXPECT_EQ(framework::AppColors::mainColor(), QColor::fromRgba(0xFF438AFF));
    EXPECT_EQ(recorder.texts("routerGo"), (QStringList{"/dashboard", "/dashboard"}));
    // The choice survives: a new store over the same preferences reads it back.
    framework::LanguageStore reread(std::make_shared<framework::AppRepository>(prefs));
    EXPECT_TRUE(reread.initSelectedLanguage);
}

TEST_F(AppSelectionScreenTest, KeyboardAloneReachesAndChoosesAnEdition) {
    languageStore->languages = {{"RES", "zh", "中文-科研版", "science", "科研"},
                                {"SCA", "zh", "中文-筛查版", "search", "筛查"},
                                {"QIZ", "zh", "中文-测验版", "assignment", "测验"}};
    AppSelectionScreen screen(services());
    screen.resize(1280, 800);
    screen.show();
    screen.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&screen));
    const QList<QWidget*> cards = screen.cards();
    ASSERT_EQ(cards.size(), 3);
    EXPECT_TRUE(cards[0]->hasFocus()) << "the first edition has the focus on arrival";
    const QImage unfocused = cards[1]->grab().toImage();

    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_TRUE(cards[1]->hasFocus());
    EXPECT_NE(cards[1]->grab().toImage(), unfocused) << "the focused card shows its focus";
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Right);
    EXPECT_TRUE(cards[2]->hasFocus());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Left);
    EXPECT_TRUE(cards[1]->hasFocus());

    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    ASSERT_TRUE(waitUntil([&] { return languageStore->code() == QStringLiteral("SCA"); }));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Left);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
    ASSERT_TRUE(waitUntil([&] { return languageStore->code() == QStringLiteral("RES"); }));
    EXPECT_EQ(recorder.texts("routerGo"), (QStringList{"/dashboard", "/dashboard"}));
}

using AgreementTest = testing_support::ScreenTest;

TEST_F(AgreementTest, RowAndNotice) {
    framework::Config::agreementUrl = QStringLiteral("https://example.org/agreement");
    framework::Config::privacyUrl = QStringLiteral("not a page");
    AgreementRow row(store.get());
    row.show();
    QTest::mouseClick(row.consentText(), Qt::LeftButton);
    EXPECT_TRUE(store->checked());
    QTest::mouseClick(row.consentText(), Qt::LeftButton);
    EXPECT_FALSE(store->checked());
    row.checkBox()->click();
    EXPECT_TRUE(store->checked());
    QTest::mouseClick(row.agreementButton(), Qt::LeftButton);
    QTest::mouseClick(row.privacyButton(), Qt::LeftButton);
    EXPECT_EQ(openedUrls, QStringList{"https://example.org/agreement"});
    EXPECT_EQ(recorder.sequence(), QStringList{"toast:打开网页失败"});

    AgreementDialog dialog(store.get());
    dialog.open();
    Q_EMIT dialog.paragraph()->linkActivated(QStringLiteral("agreement"));
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(openedUrls.size(), 2);
    testing_support::saveScreenPreview(&dialog, QStringLiteral("agreement_dialog"),
                                       dialog.sizeHint());
    QTest::mouseClick(dialog.acceptButton(), Qt::LeftButton);
    EXPECT_TRUE(store->checked()) << "accepting records consent";
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_TRUE(exitCodes.isEmpty());
}

TEST_F(AgreementTest, EveryWayOutOfTheNoticeButAcceptingDeclines) {
    struct Case {
        const char* name;
        std::function<void(AgreementDialog&)> leave;
    };
    const Case cases[] = {
        {"暂不同意",
         [](AgreementDialog& d) { QTest::mouseClick(d.declineButton(), Qt::LeftButton); }},
        {"the card's ×",
         [](AgreementDialog& d) { QTest::mouseClick(d.closeButton(), Qt::LeftButton); }},
        {"Escape", [](AgreementDialog& d) { QTest::keyClick(&d, Qt::Key_Escape); }},
        {"Escape on a button",
         [](AgreementDialog& d) { QTest::keyClick(d.acceptButton(), Qt::Key_Escape); }},
        {"the window's own ×", [](AgreementDialog& d) { d.close(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        exitCodes.clear();
        store->setChecked(true);
        AgreementDialog dialog(store.get());
        dialog.open();
        c.leave(dialog);
        EXPECT_EQ(exitCodes, QList<int>{0});
        EXPECT_FALSE(store->checked());
    }
}

TEST_F(AgreementTest, TheNoticeIsAFixedCardInsideTheWindowAndTabGoesRoundIt) {
    framework::Config::agreementUrl = QStringLiteral("https://example.org/agreement");
    framework::Config::privacyUrl = QStringLiteral("https://example.org/privacy");
    QWidget window;
    window.resize(1280, 800);
    auto* behind = new QPushButton(QStringLiteral("behind"), &window);
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    auto* notice = new AgreementDialog(store.get(), &window);
    notice->open();
    EXPECT_FALSE(notice->isWindow()) << "no window of its own";
    EXPECT_EQ(notice->geometry(), window.rect()) << "the scrim covers the window";
    const QSize card = notice->card()->size();
    EXPECT_EQ(card.width(), 440);
    EXPECT_EQ(notice->card()->geometry().center(), window.rect().center());
    window.resize(1600, 1000);
    QCoreApplication::processEvents();
    EXPECT_EQ(notice->card()->size(), card) << "a larger window leaves the card as it was";
    EXPECT_EQ(notice->card()->geometry().center(), window.rect().center());
    EXPECT_TRUE(notice->acceptButton()->hasFocus());

    // Tab: ×, the agreement link, the privacy link, 暂不同意, 同意并接受, and round again.
    const auto tab = [] { QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab); };
    tab();
    EXPECT_TRUE(notice->closeButton()->hasFocus());
    tab();
    ASSERT_TRUE(notice->paragraph()->hasFocus());
    EXPECT_EQ(notice->paragraph()->selectedText(), QStringLiteral("《用户协议》"));
    QTest::keyClick(notice->paragraph(), Qt::Key_Return);
    tab();
    ASSERT_TRUE(notice->paragraph()->hasFocus());
    EXPECT_EQ(notice->paragraph()->selectedText(), QStringLiteral("《隐私政策》"));
    QTest::keyClick(notice->paragraph(), Qt::Key_Return);
    EXPECT_EQ(openedUrls,
              QStringList({framework::Config::agreementUrl, framework::Config::privacyUrl}));
    tab();
    EXPECT_TRUE(notice->declineButton()->hasFocus());
    tab();
    EXPECT_TRUE(notice->acceptButton()->hasFocus());
    tab();
    EXPECT_TRUE(notice->closeButton()->hasFocus());
    EXPECT_FALSE(behind->hasFocus());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_TRUE(notice->acceptButton()->hasFocus());

    // A click on the scrim reaches nothing behind it and leaves the notice open.
    int pressed = 0;
    QObject::connect(behind, &QPushButton::clicked, [&] { ++pressed; });
    QTest::mouseClick(notice, Qt::LeftButton, {}, behind->geometry().center());
    EXPECT_EQ(pressed, 0);
    EXPECT_TRUE(notice->isVisible());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    EXPECT_TRUE(store->checked());
    EXPECT_FALSE(notice->isVisible());
    EXPECT_TRUE(exitCodes.isEmpty());
}

}  // namespace
