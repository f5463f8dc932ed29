#include "framework/screen/auth/agreement_consent.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTextBrowser>

#include "framework/config/config.h"
#include "framework/platform/url_launcher.h"
#include "framework/screen/auth/agreement_page_dialog.h"
#include "framework/screen/screen_fixture.h"
#include "support/print_to.h"
#include "support/shown_dialog.h"

namespace {

using framework::AgreementPageDialog;
using testing_support::waitUntil;

// A desktop without a browser, with the agreement pages on the stand-in.
class AgreementPagesTest : public testing_support::ScreenTest {
protected:
    void SetUp() override {
        ScreenTest::SetUp();
        framework::Config::agreementUrl = server->siteUrl() + QStringLiteral("/user.html");
        framework::Config::privacyUrl = server->siteUrl() + QStringLiteral("/assist/private.html");
        framework::UrlLauncher::setHandler([this](const QUrl& url) {
            openedUrls << url.toString();
            return browserAvailable;
        });
    }

    static AgreementPageDialog* openPage() {
        return testing_support::shownDialog<AgreementPageDialog>();
    }

    bool browserAvailable = false;
};

TEST_F(AgreementPagesTest, WithoutABrowserTheLinksOpenTheServedPageReadOnlyInTheApplication) {
    framework::AgreementRow row(store.get());
    row.show();
    framework::AgreementDialog notice(store.get());
    notice.show();
    struct Case {
        const char* name;
        std::function<void()> follow;
        QString title;
        QWidget* over;
    };
    const Case cases[] = {
        {"the row's agreement link",
         [&] { QTest::mouseClick(row.agreementButton(), Qt::LeftButton); }, "用户协议", &row},
        {"the notice's privacy link",
         [&] { Q_EMIT notice.paragraph()->linkActivated(QStringLiteral("privacy")); }, "隐私政策",
         &notice},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.follow();
        AgreementPageDialog* page = openPage();
        ASSERT_NE(page, nullptr);
        EXPECT_EQ(page->windowTitle(), c.title);
        EXPECT_EQ(page->parentWidget(), c.over);
        ASSERT_TRUE(waitUntil([&] { return !page->isLoading(); }));
        EXPECT_TRUE(page->view()->isReadOnly());
        EXPECT_TRUE(page->view()->toPlainText().contains(c.title));
        EXPECT_TRUE(page->view()->toPlainText().contains(QStringLiteral("替身后端")));
        QTest::keyClick(page, Qt::Key_Escape);
        EXPECT_TRUE(waitUntil([&] { return openPage() == nullptr; }));
        EXPECT_TRUE(notice.isVisible()) << "the notice stays open";
    }
    EXPECT_EQ(openedUrls,
              QStringList({framework::Config::agreementUrl, framework::Config::privacyUrl}))
        << "the browser was asked first";
    EXPECT_TRUE(recorder.sequence().isEmpty()) << "no failure toast";
}

TEST_F(AgreementPagesTest, APageThatCannotBeFetchedSaysSoAndABrowserMeansNoInAppPage) {
    framework::Config::agreementUrl = server->siteUrl() + QStringLiteral("/missing.html");
    framework::AgreementRow row(store.get());
    row.show();
    QTest::mouseClick(row.agreementButton(), Qt::LeftButton);
    AgreementPageDialog* page = openPage();
    ASSERT_NE(page, nullptr);
    ASSERT_TRUE(waitUntil([&] { return !page->isLoading(); }));
    EXPECT_TRUE(page->view()->toPlainText().startsWith(QStringLiteral("页面加载失败")));
    QTest::mouseClick(page->closeButton(), Qt::LeftButton);
    EXPECT_TRUE(waitUntil([&] { return openPage() == nullptr; }));

    browserAvailable = true;
    QTest::mouseClick(row.privacyButton(), Qt::LeftButton);
    EXPECT_EQ(openPage(), nullptr);
    EXPECT_EQ(openedUrls.last(), framework::Config::privacyUrl);
}

}  // namespace
