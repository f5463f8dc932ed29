#include "client/features/project/member_adding_view.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTest>
#include <algorithm>

#include "client/data/project_api.h"
#include "client/features/project/project_detail_fixture.h"
#include "client/features/project/project_detail_widget.h"

namespace {

using testing_support::waitUntil;

framework::UserInfo account(qint64 id, const QString& nick, std::optional<QString> phone) {
    framework::UserInfo u;
    u.userId = id;
    u.nickName = nick;
    u.phoneNumber = std::move(phone);
    return u;
}

TEST(MemberAddingViewMatch, KeywordsMatchTheNickNameOrThePhoneText) {
    const auto withPhone = account(1, QStringLiteral("张无忌"), QStringLiteral("13612345678"));
    const auto without = account(2, QStringLiteral("李四"), std::nullopt);
    const auto blank = account(3, QStringLiteral("王五"), QString());
    struct Case {
        QString keyword;
        bool first, second, third;
    };
    const Case cases[] = {
        {"", true, true, true},     {"1234", true, false, false},
        {"无", true, true, true},  // "无" stands for a missing phone, and is in 张无忌
        {"李", false, true, false}, {"zhang", false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keyword.toStdString());
        EXPECT_EQ(client::MemberAddingView::matches(withPhone, c.keyword), c.first);
        EXPECT_EQ(client::MemberAddingView::matches(without, c.keyword), c.second);
        EXPECT_EQ(client::MemberAddingView::matches(blank, c.keyword), c.third);
    }
    EXPECT_EQ(client::MemberAddingView::candidatesOf({withPhone, without, blank}, {2}).size(), 2);
}

class MemberAddingViewTest : public testing_support::ProjectDetailTest {};

TEST_F(MemberAddingViewTest, FindsAnAccountByPartOfItsPhoneAndAddsIt) {
    auto* page = openDetail(1);
    ASSERT_NE(page, nullptr);
    page->mainTabs()->setCurrentIndex(1);
    ASSERT_TRUE(waitUntil([page] { return !page->state().candidateUsers.isEmpty(); }));
    for (const auto& member : page->state().members) {
        for (const auto& candidate : page->state().candidateUsers) {
            EXPECT_NE(candidate.userId, member.userId) << "members are never candidates";
        }
    }
    page->addMemberButton()->click();
    client::MemberAddingView* view = page->memberAddingView();
    ASSERT_NE(view, nullptr);
    const qsizetype all = page->state().candidateUsers.size();
    EXPECT_EQ(view->shownCards().size(), all);
    EXPECT_GE(all, 40) << "the tenant's seeded accounts";
    const auto withoutPhone = std::count_if(
        page->state().candidateUsers.begin(), page->state().candidateUsers.end(),
        [](const framework::UserInfo& u) { return u.phoneNumber.value_or(QString()).isEmpty(); });
    EXPECT_GT(withoutPhone, 0);
    EXPECT_LT(withoutPhone, all);

    // The last four digits of one account's phone.
    std::optional<framework::UserInfo> wanted;
    for (const auto& c : page->state().candidateUsers) {
        if (c.phoneNumber && !c.phoneNumber->isEmpty()) wanted = c;
    }
    ASSERT_TRUE(wanted.has_value());
    QTest::keyClicks(view->searchField(), wanted->phoneNumber->right(4));
    ASSERT_GE(view->shownCards().size(), 1);
    EXPECT_LT(view->shownCards().size(), all);
    QWidget* card = nullptr;
    for (QWidget* c : view->shownCards()) {
        for (QLabel* label : c->findChildren<QLabel*>()) {
            if (label->text() == *wanted->phoneNumber) card = c;
        }
    }
    ASSERT_NE(card, nullptr);
    const qsizetype members = page->state().members.size();
    buttonNamed(card, "添加")->click();
    ASSERT_TRUE(toasted("添加成功"));
    ASSERT_TRUE(waitUntil([page, members] { return page->state().members.size() == members + 1; }));
    EXPECT_EQ(page->memberAddingView(), view) << "the view stays open";
    ASSERT_TRUE(waitUntil([page, all] { return page->state().candidateUsers.size() == all - 1; }));
    for (QWidget* c : view->shownCards()) {
        for (QLabel* label : c->findChildren<QLabel*>()) {
            EXPECT_NE(label->text(), *wanted->phoneNumber) << "the added account left the view";
        }
    }
    for (const auto& c : page->state().candidateUsers) EXPECT_NE(c.userId, wanted->userId);

    // A second add of the same account is refused by the stand-in.
    EXPECT_ANY_THROW(testing_support::runTask(projectApi->addResearchMembers(1, wanted->userId)));
}

TEST_F(MemberAddingViewTest, OnlyTheOwnerOrAnAdministratorChangesMemberships) {
    const auto& s = server->settings();
    const qint64 expert = server->database().accountByPhone(s.expertPhone)->id;
    const qint64 admin = server->database().accountByPhone(s.adminPhone)->id;
    loginAs(s.adminPhone, s.adminPassword);
    const research::ResearchMember added =
        testing_support::runTask(projectApi->addResearchMembers(1, expert));
    loginAs(s.expertPhone, s.expertPassword);
    EXPECT_ANY_THROW(testing_support::runTask(projectApi->addResearchMembers(1, admin)))
        << "a member may not add";
    EXPECT_ANY_THROW(testing_support::runTask(projectApi->deleteResearchMembers(added.id)));
    loginDemo();
    EXPECT_EQ(testing_support::runTask(projectApi->deleteResearchMembers(added.id)), 1)
        << "the owner may remove";
}

TEST_F(MemberAddingViewTest, NoCandidatesShowThePlaceholderAndCloseReturnsTheTabs) {
    auto* page = openDetail(1);
    ASSERT_NE(page, nullptr);
    page->mainTabs()->setCurrentIndex(1);
    ASSERT_TRUE(waitUntil([page] { return !page->state().candidateUsers.isEmpty(); }));
    page->addMemberButton()->click();
    client::MemberAddingView* view = page->memberAddingView();
    ASSERT_NE(view, nullptr);
    commitText(view->searchField(), "没有这样的人");
    EXPECT_TRUE(view->shownCards().isEmpty());
    view->setKeyword(QString());
    EXPECT_EQ(view->shownCards().size(), page->state().candidateUsers.size());
    view->findChild<QPushButton*>("closeAdding")->click();
    EXPECT_EQ(page->memberAddingView(), nullptr);
    EXPECT_TRUE(page->mainTabs()->isVisibleTo(page));
}

}  // namespace
