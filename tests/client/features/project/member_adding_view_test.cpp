#include "client/features/project/member_adding_view.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTest>
#include <algorithm>

#include "client/data/project_api.h"
#include "client/features/project/project_detail_fixture.h"
#include "client/features/project/project_detail_widget.h"
#include "framework/extensions/app_locale.h"
#include "framework/platform/virtual_masonry_grid.h"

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

// Thousands of accounts: a keystroke changes the listed accounts, a few cards near the viewport
// are widgets, and Tab from the search field walks the listed accounts' cards in order.
TEST(MemberAddingViewGrid, ManyAccountsKeepFewCardsAndTabWalksTheListedOnesInOrder) {
    framework::AppLocale::select(QStringLiteral("zh"), QStringLiteral("ZH"));
    client::ProjectDetailState state;
    for (int i = 0; i < 3000; ++i) {
        state.candidateUsers.append(account(100 + i, QStringLiteral("研究员%1").arg(i),
                                            QStringLiteral("1360000%1").arg(i, 4, 10, QChar('0'))));
    }
    client::MemberAddingView view(state, 1, nullptr, {});
    view.resize(1200, 700);
    view.show();
    view.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&view));
    view.grid()->relayout();
    EXPECT_EQ(view.listed().size(), 3000);
    EXPECT_GT(view.grid()->liveCount(), 0);
    EXPECT_LE(view.grid()->liveCount(), 80);

    view.searchField()->setFocus();
    QTest::keyClicks(view.searchField(), QStringLiteral("0012"));
    view.grid()->relayout();
    const QList<framework::UserInfo> listed = view.listed();
    ASSERT_EQ(listed.size(), 111);  // the phones of 12, 120–129 and 1200–1299
    EXPECT_LE(view.grid()->liveCount(), 80);
    for (QWidget* card : view.grid()->liveWidgets()) {
        EXPECT_TRUE(card->isVisible()) << "a filter changes the list, not the cards' visibility";
    }

    for (int step = 0; step < 5 && !view.grid()->isAncestorOf(QApplication::focusWidget());
         ++step) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    }
    for (qsizetype i = 0; i < listed.size(); ++i) {
        QWidget* focus = QApplication::focusWidget();
        ASSERT_TRUE(view.grid()->isAncestorOf(focus)) << i;
        EXPECT_EQ(qobject_cast<QPushButton*>(focus)->text(), QStringLiteral("添加"));
        const int item = view.grid()->itemOfWidget(focus);
        ASSERT_EQ(item, i);
        EXPECT_TRUE(view.grid()->viewport()->rect().contains(
            view.grid()->liveWidget(QString::number(listed[i].userId))->geometry()))
            << "the focused card is scrolled into view";
        QTest::keyClick(focus, Qt::Key_Tab);
    }
    EXPECT_FALSE(view.grid()->isAncestorOf(QApplication::focusWidget())) << "Tab leaves the grid";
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
    EXPECT_EQ(view->listed().size(), all);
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
    ASSERT_GE(view->listed().size(), 1);
    EXPECT_LT(view->listed().size(), all);
    QWidget* card = view->cardFor(wanted->userId);
    ASSERT_NE(card, nullptr);
    bool showsPhone = false;
    for (QLabel* label : card->findChildren<QLabel*>()) {
        showsPhone = showsPhone || label->text() == *wanted->phoneNumber;
    }
    EXPECT_TRUE(showsPhone);
    const qsizetype members = page->state().members.size();
    buttonNamed(card, "添加")->click();
    ASSERT_TRUE(toasted("添加成功"));
    ASSERT_TRUE(waitUntil([page, members] { return page->state().members.size() == members + 1; }));
    EXPECT_EQ(page->memberAddingView(), view) << "the view stays open";
    ASSERT_TRUE(waitUntil([page, all] { return page->state().candidateUsers.size() == all - 1; }));
    view->grid()->relayout();
    for (QWidget* c : view->grid()->liveWidgets()) {
        for (QLabel* label : c->findChildren<QLabel*>()) {
            EXPECT_NE(label->text(), *wanted->phoneNumber) << "the added account left the view";
        }
    }
    EXPECT_EQ(view->cardFor(wanted->userId), nullptr);
    for (const auto& c : page->state().candidateUsers) EXPECT_NE(c.userId, wanted->userId);

    // A second add of the same account is refused by the stand-in.
    EXPECT_ANY_THROW(testing_support::runTask(projectApi->addResearchMembers(1, wanted->userId)));
}

// "添加" pressed from the keyboard leaves the focus on the account that takes the added one's
// place, so that the next press adds the next account in the list, not one further on.
TEST_F(MemberAddingViewTest, AddingFromTheKeyboardFocusesTheAccountThatTakesItsPlace) {
    auto* page = openDetail(1);
    ASSERT_NE(page, nullptr);
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    page->mainTabs()->setCurrentIndex(1);
    ASSERT_TRUE(waitUntil([page] { return !page->state().candidateUsers.isEmpty(); }));
    page->addMemberButton()->click();
    client::MemberAddingView* view = page->memberAddingView();
    ASSERT_NE(view, nullptr);
    view->grid()->relayout();
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        const QList<framework::UserInfo> before = view->listed();
        ASSERT_GE(before.size(), 3);
        QPushButton* add = buttonNamed(view->cardFor(before[0].userId), "添加");
        ASSERT_NE(add, nullptr);
        add->setFocus(Qt::TabFocusReason);
        QTest::keyClick(add, Qt::Key_Space);
        ASSERT_TRUE(toasted("添加成功"));
        ASSERT_TRUE(waitUntil([view, &before] {
            return view->listed().size() == before.size() - 1 &&
                   view->cardFor(before[0].userId) == nullptr;
        }));
        view->grid()->relayout();
        QWidget* next = view->cardFor(before[1].userId);
        ASSERT_NE(next, nullptr);
        EXPECT_EQ(QApplication::focusWidget(), buttonNamed(next, "添加"))
            << (QApplication::focusWidget() ? QApplication::focusWidget()->metaObject()->className()
                                            : "no focus");
    }

    // The only account listed: once it is added the keys go back to the search field.
    const framework::UserInfo last = view->listed().last();
    view->searchField()->setText(last.nickName);
    view->setKeyword(last.nickName);
    ASSERT_EQ(view->listed().size(), 1);
    QPushButton* add = buttonNamed(view->cardFor(last.userId), "添加");
    add->setFocus(Qt::TabFocusReason);
    QTest::keyClick(add, Qt::Key_Space);
    ASSERT_TRUE(toasted("添加成功"));
    ASSERT_TRUE(waitUntil([view] { return view->listed().isEmpty(); }));
    EXPECT_EQ(QApplication::focusWidget(), view->searchField());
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
    EXPECT_TRUE(view->listed().isEmpty());
    view->setKeyword(QString());
    EXPECT_EQ(view->listed().size(), page->state().candidateUsers.size());
    view->findChild<QPushButton*>("closeAdding")->click();
    EXPECT_EQ(page->memberAddingView(), nullptr);
    EXPECT_TRUE(page->mainTabs()->isVisibleTo(page));
}

}  // namespace
