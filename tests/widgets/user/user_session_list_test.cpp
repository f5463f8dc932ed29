#include "widgets/user/user_session_list.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include "devserver/http_types.h"
#include "framework/platform/elided_label.h"
#include "framework/platform/virtual_masonry_grid.h"
#include "framework/widgets/buttons.h"
#include "framework/widgets/dialogs.h"
#include "framework/widgets/screen_furniture.h"
#include "models/api/session_api.h"
#include "support/auth_store_fixture.h"
#include "support/log_capture.h"
#include "support/print_to.h"
#include "support/shown_dialog.h"
#include "widgets/markdown/drisk_markdown.h"
#include "widgets/user/session_detail_pane.h"
#include "widgets/user/session_list_item.h"
#include "widgets/user/session_message_item.h"

namespace {

using testing_support::waitUntil;
using widgets::UserSessionList;

const QString kPagePath = QStringLiteral("/user/queryUserSessionPage");

QString fetchPath(qint64 id) {
    return QStringLiteral("/user/queryUserSession/") + QString::number(id);
}
QString deletePath(qint64 id) {
    return QStringLiteral("/user/deleteUserSession/") + QString::number(id);
}

// A signed-in demo account's session list of table type 43 against the stand-in, in a window
// of its own, recording every reported selection.
class UserSessionListTest : public testing_support::AuthStoreTest {
protected:
    void SetUp() override {
        AuthStoreTest::SetUp();
        loginDemo();
        sessionApi = std::make_shared<models::SessionApi>(dio);
    }
    void TearDown() override {
        list.reset();
        AuthStoreTest::TearDown();
    }

    UserSessionList* open(QSize size = {900, 560}) {
        list = std::make_unique<UserSessionList>(
            store->userId(), -1, sessionApi, 43,
            [this](const models::UserSession& s) { reported.append(s.id); });
        list->resize(size);
        list->show();
        QApplication::setActiveWindow(list.get());
        return list.get();
    }
    UserSessionList* openSelected(QSize size = {900, 560}) {
        open(size);
        EXPECT_TRUE(waitUntil([&] { return list->selectedSession().has_value(); }));
        return list.get();
    }

    widgets::SessionListItem* item(qsizetype index) const { return list->sessionItems().at(index); }
    qint64 selectedId() const { return list->selectedSession() ? list->selectedSession()->id : -1; }
    qsizetype indexOfTitle(const QString& title) const {
        for (qsizetype i = 0; i < list->sessions().size(); ++i) {
            if (list->sessions()[i].title == title) return i;
        }
        return -1;
    }
    // The roles of the conversation's messages, each scrolled into view in turn.
    QStringList shownRoles() const {
        QStringList roles;
        framework::VirtualMasonryGrid* conversation = list->detailPane()->conversation();
        if (!conversation) return roles;
        conversation->relayout();
        for (int item = 0; item < conversation->itemCount(); ++item) {
            conversation->scrollToItem(item);
            QWidget* row = conversation->liveWidget(QString::number(item));
            auto* message = row ? row->findChild<widgets::SessionMessageItem*>() : nullptr;
            roles.append(message ? message->role() : QString());
        }
        conversation->scrollToItem(0);
        return roles;
    }
    QString emptyTip() const {
        const framework::Empty* tip = list->detailPane()->emptyTip();
        return tip ? tip->message()->text() : QString();
    }

    // Answers the deletion question that is showing.
    static bool answerDeletion(bool confirm) {
        QPushButton* button = nullptr;
        const bool shown = waitUntil([&] {
            auto* top = testing_support::shownDialog<framework::CommonAlertDialog>();
            if (top && top->objectName() == QLatin1String("deleteSessionDialog")) {
                button = top->findChild<QPushButton*>(confirm ? QStringLiteral("confirmDelete")
                                                              : QStringLiteral("cancelDelete"));
            }
            return button != nullptr;
        });
        if (shown) button->click();
        return shown;
    }

    void savePicture(const QString& name) {
        QApplication::processEvents();
        const QString dir = QCoreApplication::applicationDirPath() + QStringLiteral("/test-output");
        QDir().mkpath(dir);
        EXPECT_TRUE(list->grab().toImage().save(dir + u'/' + name + QStringLiteral(".png")));
    }

    std::shared_ptr<models::SessionApi> sessionApi;
    std::unique_ptr<UserSessionList> list;
    QList<qint64> reported;
};

TEST_F(UserSessionListTest, SelectsAndReportsTheFirstSessionWithoutATap) {
    open();
    ASSERT_TRUE(waitUntil([&] { return !reported.isEmpty(); }));
    ASSERT_EQ(list->sessions().size(), 20);
    EXPECT_EQ(reported, QList<qint64>{list->sessions().first().id});
    EXPECT_EQ(selectedId(), list->sessions().first().id);
    EXPECT_EQ(server->requestsTo(fetchPath(selectedId())).size(), 1) << "fetched by id";

    ASSERT_EQ(list->sessionItems().size(), 20);
    EXPECT_TRUE(item(0)->isSelected());
    EXPECT_FALSE(item(1)->isSelected());
    EXPECT_EQ(item(0)->titleLabel()->fullText(), QStringLiteral("入组标准梳理"));
    EXPECT_EQ(item(0)->timeLabel()->text(), QStringLiteral("刚刚"));
    EXPECT_EQ(item(1)->timeLabel()->text(), QStringLiteral("5 分钟前"));
    ASSERT_NE(list->loadMoreButton(), nullptr);
    EXPECT_TRUE(list->loadMoreButton()->isEnabled());

    widgets::SessionDetailPane* pane = list->detailPane();
    EXPECT_EQ(pane->titleLabel()->text(), QStringLiteral("入组标准梳理"));
    EXPECT_EQ(pane->deleteButton()->toolTip(), QStringLiteral("删除会话"));
    EXPECT_TRUE(pane->createdLabel()->text().startsWith(QStringLiteral("创建于 20")));
    EXPECT_EQ(shownRoles(), QStringList({"user", "assistant", "assistant"}))
        << "the final message closes the conversation";
    EXPECT_TRUE(waitUntil([&] { return pane->width() == list->width() - 270; })) << pane->width();
    savePicture(QStringLiteral("user_session_list"));
}

TEST_F(UserSessionListTest, AnEmptyFirstPageShowsBothTipsAndSelectsNothing) {
    server->injectFault(kPagePath,
                        {.body = QByteArray(R"({"code":200,"errorMsg":null,"data":{"result":[],)"
                                            R"("page":{"size":20,"total":0,"current":1}}})")});
    open();
    ASSERT_TRUE(
        waitUntil([&] { return server->requestsTo(kPagePath).size() == 1 && !list->isLoading(); }));
    QTest::qWait(50);
    EXPECT_TRUE(list->sessionItems().isEmpty());
    EXPECT_EQ(list->loadMoreButton(), nullptr);
    EXPECT_EQ(emptyTip(), QStringLiteral("请选择会话"));
    const QList<framework::Empty*> tips = list->findChildren<framework::Empty*>();
    EXPECT_TRUE(std::any_of(tips.begin(), tips.end(), [](framework::Empty* tip) {
        return tip->isVisibleTo(tip->window()) &&
               tip->message()->text() == QStringLiteral("暂无会话");
    }));
    EXPECT_TRUE(reported.isEmpty());
}

TEST_F(UserSessionListTest, PressingLoadMoreTwiceLoadsOnePage) {
    openSelected();
    const qsizetype pagesAsked = server->requestsTo(kPagePath).size();
    server->injectFault(kPagePath, {.delayMs = 200});
    framework::IconTextButton* more = list->loadMoreButton();
    more->click();
    more->click();
    ASSERT_TRUE(list->isLoading());
    EXPECT_FALSE(list->loadMoreButton()->isEnabled()) << "busy while loading";
    ASSERT_TRUE(waitUntil([&] { return !list->isLoading(); }));
    QTest::qWait(50);
    EXPECT_EQ(server->requestsTo(kPagePath).size(), pagesAsked + 1);
    EXPECT_EQ(server->requestsTo(kPagePath).last().body.value("current", 0), 2);
    EXPECT_EQ(list->sessions().size(), 24);
    EXPECT_EQ(list->sessionItems().size(), 24);
    EXPECT_FALSE(list->hasMore());
    EXPECT_EQ(list->loadMoreButton(), nullptr);
    EXPECT_EQ(reported.size(), 1) << "a further page selects nothing";
}

TEST_F(UserSessionListTest, AFailedPageLoadKeepsTheListAndCanBeRetried) {
    openSelected();
    testing_support::LogCapture log;
    server->injectFault(kPagePath, {.envelopeCode = 500, .errorMsg = QStringLiteral("服务异常")});
    list->loadMoreButton()->click();
    ASSERT_TRUE(waitUntil([&] { return !list->isLoading(); }));
    EXPECT_TRUE(log.contains(QStringLiteral("Failed to load sessions: ")));
    EXPECT_EQ(list->sessions().size(), 20);
    EXPECT_EQ(list->nextPage(), 2);
    ASSERT_NE(list->loadMoreButton(), nullptr);
    ASSERT_TRUE(list->loadMoreButton()->isEnabled());
    list->loadMoreButton()->click();
    ASSERT_TRUE(waitUntil([&] { return list->sessions().size() == 24; }));
}

// Each answer to a click is slower than the one before, so the earlier answers arrive first.
TEST_F(UserSessionListTest, QuickSelectionsEndOnTheLastSessionClicked) {
    openSelected();
    reported.clear();
    const qint64 first = selectedId();
    const QList<int> delays{100, 200, 500};
    QList<qint64> clicked;
    for (int i = 0; i < delays.size(); ++i) {
        clicked.append(item(i + 1)->sessionId());
        server->injectFault(fetchPath(clicked.last()), {.delayMs = delays[i]});
    }
    for (int i = 0; i < delays.size(); ++i) QTest::mouseClick(item(i + 1), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return server->requestsTo(fetchPath(clicked[1])).size() == 1; }));
    QTest::qWait(300);  // both earlier answers are in
    EXPECT_EQ(selectedId(), first) << "an earlier answer was applied";
    EXPECT_TRUE(reported.isEmpty());
    ASSERT_TRUE(waitUntil([&] { return selectedId() == clicked.last(); }));
    QTest::qWait(50);
    EXPECT_EQ(reported, QList<qint64>{clicked.last()});
    EXPECT_TRUE(item(3)->isSelected());
}

TEST_F(UserSessionListTest, ASessionThatCannotBeFetchedLeavesTheSelection) {
    openSelected();
    const qint64 first = selectedId();
    for (const devserver::Fault& fault :
         {devserver::Fault{.nullData = true},
          devserver::Fault{.envelopeCode = 500, .errorMsg = QStringLiteral("服务异常")}}) {
        const qsizetype asked = server->requestsTo(fetchPath(item(2)->sessionId())).size();
        server->injectFault(fetchPath(item(2)->sessionId()), fault);
        const QString path = fetchPath(item(2)->sessionId());
        // The refused answer rebuilds the rows, so the clicked row goes once it was handled.
        const QPointer<widgets::SessionListItem> clicked = item(2);
        QTest::mouseClick(clicked, Qt::LeftButton);
        ASSERT_TRUE(waitUntil([&] { return server->requestsTo(path).size() == asked + 1; }));
        ASSERT_TRUE(waitUntil([&] { return clicked.isNull(); }));
        EXPECT_EQ(selectedId(), first);
        EXPECT_EQ(reported.size(), 1);
    }
}

TEST_F(UserSessionListTest, ShowsEachMessageByItsRoleAndTheFinalMessageWithoutPrompts) {
    openSelected();
    const struct {
        QString title;
        QStringList roles;
        QString tip;
        bool parseWarning;
    } cases[] = {
        {QStringLiteral("量表数据清洗"), {"system", "user", "tool", "assistant"}, {}, false},
        {QStringLiteral("未保存对话的会话"),
         {},
         QStringLiteral("本次会话没有保存对话记录。"),
         false},
        {QStringLiteral("记录损坏的会话"), {}, QStringLiteral("会话记录无法读取。"), true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.title.toStdString());
        testing_support::LogCapture log;
        const qsizetype index = indexOfTitle(c.title);
        ASSERT_GE(index, 0);
        const qint64 id = item(index)->sessionId();
        item(index)->click();
        ASSERT_TRUE(waitUntil([&] { return selectedId() == id; }));
        EXPECT_EQ(shownRoles(), c.roles);
        EXPECT_EQ(emptyTip(), c.tip);
        for (auto* message : list->detailPane()->messageItems()) {
            // The user's and the assistant's messages are markdown, the others plain text.
            const bool markdown = message->role() == QLatin1String("user") ||
                                  message->role() == QLatin1String("assistant");
            auto* view = qobject_cast<widgets::DriskMarkdown*>(message->content());
            EXPECT_EQ(view != nullptr, markdown) << message->role().toStdString();
        }
        EXPECT_EQ(log.contains(QStringLiteral("Failed to parse prompts for session ") +
                               QString::number(id) + QStringLiteral(": ")),
                  c.parseWarning);
    }
}

TEST_F(UserSessionListTest, ARefusedDeletionReappearsAtItsPlaceAndIsSelectedAgain) {
    openSelected();
    const qint64 chosen = item(2)->sessionId();
    item(2)->click();
    ASSERT_TRUE(waitUntil([&] { return selectedId() == chosen; }));
    testing_support::LogCapture log;
    server->injectFault(deletePath(chosen),
                        {.body = QByteArray(R"({"code":200,"errorMsg":null,"data":false,)"
                                            R"("success":false})"),
                         .delayMs = 300});
    list->detailPane()->deleteButton()->click();
    ASSERT_TRUE(answerDeletion(true));
    // Gone at once, and the first remaining session asked for meanwhile.
    ASSERT_TRUE(waitUntil([&] { return list->sessions().size() == 19; }));
    EXPECT_NE(list->sessions().at(2).id, chosen);
    EXPECT_NE(selectedId(), chosen);
    const qint64 firstLeft = list->sessions().first().id;
    EXPECT_TRUE(waitUntil([&] { return server->requestsTo(fetchPath(firstLeft)).size() == 2; }))
        << "fetched when the list opened and again now";

    ASSERT_TRUE(waitUntil([&] { return list->sessions().size() == 20; }));
    EXPECT_EQ(list->sessions().at(2).id, chosen);
    ASSERT_TRUE(waitUntil([&] { return selectedId() == chosen; }));
    EXPECT_TRUE(item(2)->isSelected());
    EXPECT_EQ(reported.last(), chosen);
    EXPECT_TRUE(log.contains(QStringLiteral("Delete session failed, rolled back: ") +
                             QString::number(chosen)));
}

TEST_F(UserSessionListTest, AConfirmedDeletionRemovesTheSessionAndACancelledOneKeepsIt) {
    openSelected();
    const qint64 chosen = selectedId();
    list->detailPane()->deleteButton()->click();
    ASSERT_TRUE(answerDeletion(false));
    QTest::qWait(50);
    EXPECT_EQ(list->sessions().size(), 20);
    EXPECT_TRUE(server->requestsTo(deletePath(chosen)).isEmpty());

    list->detailPane()->deleteButton()->click();
    ASSERT_TRUE(answerDeletion(true));
    ASSERT_TRUE(waitUntil([&] { return server->requestsTo(deletePath(chosen)).size() == 1; }));
    ASSERT_TRUE(waitUntil([&] { return selectedId() == list->sessions().first().id; }));
    EXPECT_NE(selectedId(), chosen);
    QTest::qWait(100);
    EXPECT_EQ(list->sessions().size(), 19);
    EXPECT_FALSE(testing_support::runTask(sessionApi->querySessionById(chosen)));
}

TEST_F(UserSessionListTest, DeletingTheLastSessionLeavesBothTips) {
    loginAdmin();  // one session of its own
    openSelected();
    ASSERT_EQ(list->sessions().size(), 1);
    list->detailPane()->deleteButton()->click();
    ASSERT_TRUE(answerDeletion(true));
    ASSERT_TRUE(waitUntil([&] { return list->sessions().isEmpty(); }));
    QTest::qWait(100);
    EXPECT_FALSE(list->selectedSession());
    EXPECT_EQ(emptyTip(), QStringLiteral("请选择会话"));
}

TEST_F(UserSessionListTest, NarrowSpaceShowsADropDownAboveTheCompactConversation) {
    openSelected({480, 560});
    EXPECT_FALSE(list->isWide());
    QComboBox* picker = list->sessionPicker();
    ASSERT_NE(picker, nullptr);
    EXPECT_TRUE(list->sessionItems().isEmpty());
    ASSERT_EQ(picker->count(), 20);
    EXPECT_EQ(picker->currentData().toLongLong(), selectedId());
    EXPECT_EQ(list->detailPane()->titleLabel(), nullptr) << "compact: only the delete button";
    EXPECT_NE(list->detailPane()->deleteButton(), nullptr);

    // A session that cannot be fetched: the drop-down goes back to the selected one.
    const qint64 fourth = list->sessions().at(3).id;
    server->injectFault(fetchPath(fourth), {.nullData = true});
    picker->setCurrentIndex(3);
    Q_EMIT picker->activated(3);
    ASSERT_TRUE(waitUntil([&] { return server->requestsTo(fetchPath(fourth)).size() == 1; }));
    ASSERT_TRUE(waitUntil([&] { return picker->currentData().toLongLong() == selectedId(); }));

    const qint64 third = list->sessions().at(2).id;
    picker->setCurrentIndex(2);
    Q_EMIT picker->activated(2);
    ASSERT_TRUE(waitUntil([&] { return selectedId() == third; }));
    EXPECT_EQ(picker->currentIndex(), 2);

    list->resize(900, 560);
    ASSERT_TRUE(list->isWide());
    ASSERT_EQ(list->sessionItems().size(), 20);
    EXPECT_TRUE(item(2)->isSelected());
    EXPECT_NE(list->detailPane()->titleLabel(), nullptr);
}

TEST_F(UserSessionListTest, TabMovesAlongTheSessionsAndEnterSelectsOne) {
    openSelected();
    item(0)->setFocus();
    ASSERT_TRUE(waitUntil([&] { return item(0)->hasFocus(); }));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_TRUE(item(1)->hasFocus());
    const qint64 second = item(1)->sessionId();
    QTest::keyClick(item(1), Qt::Key_Return);
    ASSERT_TRUE(waitUntil([&] { return selectedId() == second; }));
    EXPECT_TRUE(item(1)->hasFocus()) << "the focus stays on the session after the list is redrawn";
}

}  // namespace
