#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QTest>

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

using ReviewScreenTest = testing_support::ScreenTest;

TEST_F(ReviewScreenTest, LabelsOfStatuses) {
    const std::pair<int, const char*> cases[] = {{0, "审核中"}, {1, "正常"}, {5, "待审核"},
                                                 {7, "正常"},   {8, "未知"}, {11, "未知"},
                                                 {-1, "未知"}};
    for (const auto& [status, label] : cases) {
        ReviewScreen screen(status);
        EXPECT_EQ(screen.statusLabel()->text(), QString::fromUtf8(label)) << status;
    }
}

TEST_F(ReviewScreenTest, HeldAccountRefreshesThenIsAdmitted) {
    const auto& s = server->settings();
    runTask(store->loginByPwd(s.reviewPhone, s.reviewPassword));
    ReviewScreen screen(static_cast<int>(store->userStatus()));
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
    ReviewScreen screen(0);
    recorder.clear();
    runTask(screen.exit());
    EXPECT_EQ(recorder.sequence(), QStringList{"routerGo:/login"});
    EXPECT_FALSE(store->isLoggedIn());
    EXPECT_FALSE(storedFlag(framework::Preferences::is_logged_in()).value_or(false));
}

using AppSelectionScreenTest = testing_support::ScreenTest;

TEST_F(AppSelectionScreenTest, ChoosingAnEditionSwitchesAndGoesHome) {
    languageStore->languages = {
        {"RES", "zh", "中文-科研版", "science", "适用于科研人员进行专业数据采集与分析",
         QColor(Qt::red)},
        {"SCA", "zh", "中文-筛查版", "search", "适用于筛查人员进行健康状态监测"},
        {"QIZ", "zh", "中文-测验版", "assignment", "适用于测验人员进行专业知识测验"}};
    languageStore->initSelectedLanguage = false;
    AppSelectionScreen screen;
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
    QTest::keyClick(&dialog, Qt::Key_Escape);
    EXPECT_FALSE(dialog.close());
    EXPECT_TRUE(dialog.isVisible());
    Q_EMIT dialog.paragraph()->linkActivated(QStringLiteral("agreement"));
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(openedUrls.size(), 2);
    testing_support::saveScreenPreview(&dialog, QStringLiteral("agreement_dialog"),
                                       dialog.sizeHint());
    QTest::mouseClick(dialog.declineButton(), Qt::LeftButton);
    EXPECT_EQ(exitCodes, QList<int>{0});
    EXPECT_FALSE(store->checked());
    QTest::mouseClick(dialog.acceptButton(), Qt::LeftButton);
    EXPECT_TRUE(store->checked()) << "accepting records consent";
    EXPECT_FALSE(dialog.isVisible());
}

}  // namespace
