#include "client/features/resource/research_resource_library_page.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QTabBar>
#include <QTest>
#include <QToolButton>

#include "agent_benches/zareve/zareve_bench_host.h"
#include "client/features/resource/knowledge_bases_tab.h"
#include "client/features/resource/library_config_tab.h"
#include "client/features/resource/library_media_service.h"
#include "client/features/resource/library_media_tab.h"
#include "client/features/resource/resource_unavailable.h"
#include "framework/core/errors.h"
#include "framework/theme/app_theme.h"
#include "models/api/library_api.h"
#include "support/auth_store_fixture.h"

namespace {

using client::ResearchResourceLibraryPage;
using testing_support::waitUntil;

// The page over the real account road of the stand-in; knowledge bases come from a host that
// is never reached here (its listing is counted through the page's own factory).
class ResearchResourceLibraryPageTest : public testing_support::AuthStoreTest {
protected:
    ResearchResourceLibraryPage::Services services() {
        return {
            .auth = std::shared_ptr<framework::AuthStore>(store.get(), [](auto*) {}),
            .makeHost = [this]() -> std::shared_ptr<agent_benches::ZareveBenchHost> {
                ++hostsMade;
                throw framework::StateError("no host in this test");
            },
            .media = std::make_shared<client::LibraryMediaService>(
                std::make_shared<models::LibraryApi>(dio)),
            .languageType =
                [this] {
                    ++languageAsks;
                    return 9;
                },
            .localeTag = [] { return QStringLiteral("zh-CN"); },
            .go = [this](QString location) { locations << location; },
            .push = [](QString) -> QCoro::Task<bool> { co_return true; },
            .askCreation = [](QWidget*)
                -> QCoro::Task<std::optional<agent_benches::ZareveBenchLibraryCreationRequest>> {
                co_return std::nullopt;
            },
            .showSnackBar = [](QString) {},
        };
    }

    int hostsMade = 0;
    int languageAsks = 0;
    QStringList locations;
};

TEST_F(ResearchResourceLibraryPageTest, WithoutAnAccountEveryTabIsUnavailableButTheBenchesOpen) {
    ResearchResourceLibraryPage page(services());
    EXPECT_FALSE(page.context());
    for (int tab = 0; tab < ResearchResourceLibraryPage::kTabs.size(); ++tab) {
        SCOPED_TRACE(tab);
        page.setCurrentTab(tab);
        auto* notice = qobject_cast<client::ResourceUnavailable*>(page.currentView());
        ASSERT_NE(notice, nullptr);
        EXPECT_EQ(notice->title(), "账号空间不可用");
        EXPECT_EQ(notice->message(), "当前账号资源空间尚未初始化，请重新登录后重试。");
    }
    EXPECT_EQ(hostsMade, 0) << "nothing is loaded";
    page.knowledgeBenchButton()->click();
    page.creativeBenchButton()->click();
    EXPECT_EQ(locations, (QStringList{"/resource/zareve-bench", "/resource/creative-bench"}));
}

TEST_F(ResearchResourceLibraryPageTest, SigningInShowsTheTabsEachMadeAfresh) {
    ResearchResourceLibraryPage page(services());
    QStringList tabs;
    for (int i = 0; i < page.tabBar()->count(); ++i) tabs << page.tabBar()->tabText(i);
    EXPECT_EQ(tabs, ResearchResourceLibraryPage::kTabs);
    loginDemo();
    ASSERT_TRUE(page.context());
    EXPECT_EQ(page.context()->tenantCode, store->merchant());
    auto* knowledge = qobject_cast<client::KnowledgeBasesTab*>(page.currentView());
    ASSERT_NE(knowledge, nullptr) << "the account's change renders the page again";
    ASSERT_TRUE(
        waitUntil([&] { return knowledge->state() == client::KnowledgeBasesTab::State::failed; }));
    EXPECT_EQ(hostsMade, 1) << "a host for the listing";

    page.setCurrentTab(4);
    auto* tools = qobject_cast<client::LibraryConfigTab*>(page.currentView());
    ASSERT_NE(tools, nullptr);
    EXPECT_EQ(languageAsks, 1);
    page.setCurrentTab(1);
    EXPECT_NE(qobject_cast<client::LibraryMediaTab*>(page.currentView()), nullptr);
    page.setCurrentTab(4);
    EXPECT_EQ(languageAsks, 2) << "a tab shown again starts afresh";
    page.setCurrentTab(0);
    EXPECT_EQ(hostsMade, 2);
}

// Under the application's theme Left and Right move between the page's tabs after a click on a
// tab, as after Tab.
TEST_F(ResearchResourceLibraryPageTest, ArrowsMoveBetweenTheTabsAfterAClick) {
    framework::AppTheme::instance().install(framework::Brightness::Light);
    ResearchResourceLibraryPage page(services());
    page.resize(1280, 800);
    page.show();
    page.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&page));
    page.knowledgeBenchButton()->setFocus(Qt::OtherFocusReason);
    QTabBar* bar = page.tabBar();
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(1).center());
    ASSERT_EQ(bar->currentIndex(), 1);
    ASSERT_EQ(QApplication::focusWidget(), bar);
    QTest::keyClick(bar, Qt::Key_Right);
    EXPECT_EQ(bar->currentIndex(), 2);
    EXPECT_NE(qobject_cast<client::ResourceUnavailable*>(page.currentView()), nullptr);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Left);
    EXPECT_EQ(bar->currentIndex(), 1);
    EXPECT_EQ(QApplication::focusWidget(), bar);
}

}  // namespace
