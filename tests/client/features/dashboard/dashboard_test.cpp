#include "client/features/dashboard/dashboard.h"

#include <gtest/gtest.h>

#include <QDialog>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include "client/app/shell/shell_fixture.h"
#include "client/data/stores/account_open_problem.h"
#include "client/features/dashboard/murn_chat_entry.h"
#include "devserver/envelope.h"
#include "devserver/http_types.h"
#include "framework/widgets/common_image_view.h"
#include "framework/widgets/small_display_widgets.h"
#include "quintarel/core/murn/murn_directory_service.h"
#include "quintarel/pages/murn_chat_page/murn_chat_launch_args.h"
#include "quintarel/stores/murn_store.h"
#include "quintarel/widgets/murn_input_box.h"
#include "support/log_capture.h"
#include "support/print_to.h"
#include "widgets/user/session_list_item.h"
#include "widgets/user/user_session_list.h"

namespace {

using testing_support::BusEvent;
using testing_support::runTask;
using testing_support::waitUntil;

// The real personal-agent store over an empty account folder, holding these agents.
std::shared_ptr<quintarel::MurnStore> murnStoreWith(const QTemporaryDir& dir,
                                                    QList<std::pair<qint64, QString>> agents) {
    auto store = std::make_shared<quintarel::MurnStore>(
        std::make_shared<quintarel::MurnDirectoryService>(dir.path()), nullptr, nullptr);
    for (const auto& [id, name] : agents) {
        models::MurnProfile profile;
        profile.id = id;
        profile.name = name;
        profile.dir = QStringLiteral("murn_") + QString::number(id);
        store->upsertMurnProfile(profile);
    }
    return store;
}

class DashboardTest : public testing_support::ShellTest {
protected:
    void TearDown() override {
        framework::getIt().unregister<quintarel::MurnStore>();
        framework::getIt().unregister<client::AccountOpenProblem>();
        ShellTest::TearDown();
    }

    client::Dashboard* openDashboard() {
        loginDemo();
        openWindow();
        router->go(QStringLiteral("/dashboard"));
        return page<client::Dashboard>();
    }

    bool listsLoaded(client::Dashboard* d) const { return d->quizPage() && d->summaryPage(); }

    QTemporaryDir murnDir;

    QStringList statValues(client::Dashboard* d) const {
        QStringList values;
        for (auto* item : d->statItems()) values.append(item->valueText()->text());
        return values;
    }

    framework::Json lastBody(const QString& path) const {
        const auto requests = server->requestsTo(path);
        return requests.isEmpty() ? framework::Json() : requests.last().body;
    }

    QStringList toasts() const {
        QStringList out;
        for (const BusEvent& e : events) {
            if (e.name == QLatin1String("toast")) out.append(e.argument);
        }
        return out;
    }
};

TEST_F(DashboardTest, ShowsTheStandInsFiguresChartAndRecentLists) {
    client::Dashboard* dashboard = openDashboard();
    ASSERT_NE(dashboard, nullptr);
    EXPECT_EQ(statValues(dashboard), QStringList({"0", "0", "0", "0", "0"}));
    ASSERT_TRUE(waitUntil([&] { return listsLoaded(dashboard); }));

    EXPECT_EQ(statValues(dashboard), QStringList({"3", "3", "80", "3", "2"}));
    EXPECT_EQ(dashboard->statItems().at(0)->labelText()->text(), QStringLiteral("科研项目"));
    EXPECT_EQ(dashboard->statItems().at(2)->labelText()->text(), QStringLiteral("入组被试"));
    ASSERT_NE(dashboard->chart(), nullptr);
    EXPECT_EQ(dashboard->quizPage()->result->size(), 2) << "the unenrolled answer is in no group";
    EXPECT_EQ(dashboard->summaryPage()->result->size(), 2);
    const framework::Json body = lastBody(QStringLiteral("/workbench/querySubjectQuizPage"));
    EXPECT_EQ(body.value("groupIds", framework::Json()), framework::Json::array({7}));
    EXPECT_EQ(body.value("size", 0), 10);
    EXPECT_EQ(lastBody(QStringLiteral("/workbench/querySubjectSummaryPage"))
                  .value("groupIds", framework::Json()),
              framework::Json::array({7}));
    EXPECT_EQ(dashboard->settingsButton()->text(), QStringLiteral("版本: 内网"));
    QTest::qWait(400);  // the chart's lines animate in
    savePicture(QStringLiteral("dashboard"));
}

TEST_F(DashboardTest, AFailedFigureRequestStillLoadsBothLists) {
    server->injectFault(QStringLiteral("/workbench/researchStatistic/9"),
                        {.envelopeCode = 500, .errorMsg = QStringLiteral("服务异常")});
    client::Dashboard* dashboard = openDashboard();
    ASSERT_TRUE(waitUntil([&] { return listsLoaded(dashboard); }));
    EXPECT_FALSE(dashboard->statistic());
    EXPECT_EQ(statValues(dashboard), QStringList({"0", "0", "0", "0", "0"}));
    EXPECT_EQ(dashboard->chart(), nullptr);
    EXPECT_EQ(lastBody(QStringLiteral("/workbench/querySubjectQuizPage"))
                  .value("groupIds", framework::Json()),
              framework::Json::array({-1}));
    EXPECT_EQ(dashboard->quizPage()->result->size(), 3) << "every group, the unenrolled too";
}

// Logging out leaves the page: what it still waits for is aborted instead of being answered.
TEST_F(DashboardTest, LeavingThePageAbortsTheRequestsItStillWaitsFor) {
    for (const char* path :
         {"/workbench/querySubjectQuizPage", "/workbench/querySubjectSummaryPage"}) {
        server->injectFault(QString::fromLatin1(path), {.delayMs = 60000});
    }
    QPointer<client::Dashboard> dashboard = openDashboard();
    ASSERT_TRUE(dashboard);
    ASSERT_TRUE(waitUntil([&] {
        return server->requestsTo(QStringLiteral("/workbench/querySubjectQuizPage")).size() == 1 &&
               server->requestsTo(QStringLiteral("/workbench/querySubjectSummaryPage")).size() == 1;
    }));
    testing_support::LogCapture log;
    router->go(QStringLiteral("/login"));
    ASSERT_TRUE(waitUntil([&] { return dashboard.isNull(); }));
    EXPECT_TRUE(waitUntil([&] {
        return log.contains("Recent questionnaire answers (non-fatal)") &&
               log.contains("Recent data entries (non-fatal)");
    }));
    EXPECT_TRUE(log.contains("cancelled"));
}

// The figures arrive only after the logout, while the page still stands: the lists are never
// asked for without the account.
TEST_F(DashboardTest, ALogoutWhileTheFiguresAreAwaitedSendsNoListRequest) {
    server->injectFault(QStringLiteral("/workbench/researchStatistic/9"), {.delayMs = 60000});
    client::Dashboard* dashboard = openDashboard();
    ASSERT_NE(dashboard, nullptr);
    ASSERT_TRUE(waitUntil([&] {
        return server->requestsTo(QStringLiteral("/workbench/researchStatistic/9")).size() == 1;
    }));
    testing_support::LogCapture log;
    runTask(authStore->logout());
    EXPECT_TRUE(waitUntil([&] { return log.contains("Dashboard figures failed:"); }));
    QTest::qWait(200);
    EXPECT_TRUE(server->requestsTo(QStringLiteral("/workbench/querySubjectQuizPage")).isEmpty());
    EXPECT_TRUE(server->requestsTo(QStringLiteral("/workbench/querySubjectSummaryPage")).isEmpty());
}

TEST_F(DashboardTest, AnEmptyGroupListAsksForNoGroupAndOneEmptyLineHidesTheChart) {
    server->addEndpoint(QStringLiteral("/workbench/researchStatistic/9"), [](const devserver::
                                                                                 DevRequest&) {
        return devserver::ok(framework::json::parse(QStringLiteral(
            R"({"projectCount":0,"groupCount":0,"subjectCount":0,"deviceCount":0,"quizCount":0,)"
            R"("summaryCount":0,"groupIds":[],"quizLineItems":[{"index":0,"date":"06-01",)"
            R"("count":1}],"summaryLineItems":[]})")));
    });
    client::Dashboard* dashboard = openDashboard();
    ASSERT_TRUE(waitUntil([&] { return listsLoaded(dashboard); }));
    EXPECT_EQ(lastBody(QStringLiteral("/workbench/querySubjectQuizPage"))
                  .value("groupIds", framework::Json()),
              framework::Json::array({-2}));
    EXPECT_EQ(dashboard->chart(), nullptr);
}

TEST_F(DashboardTest, TheRecentListsShowTheirSubjectsPicturesFromTheStandIn) {
    client::Dashboard* dashboard = openDashboard();
    ASSERT_TRUE(waitUntil([&] { return listsLoaded(dashboard); }));
    QList<framework::CommonImageView*> pictures;
    for (auto* picture : dashboard->findChildren<framework::CommonImageView*>()) {
        if (picture->source() == framework::CommonImageView::Source::networkSvg) {
            pictures.append(picture);
        }
    }
    ASSERT_FALSE(pictures.isEmpty());
    for (auto* picture : pictures) {
        SCOPED_TRACE(picture->imageUrl().toStdString());
        EXPECT_TRUE(picture->imageUrl().startsWith(server->siteUrl()));
        ASSERT_TRUE(waitUntil([&] { return !picture->isLoading(); }));
        EXPECT_TRUE(picture->hasPicture());
        EXPECT_FALSE(picture->showsFallback());
    }
}

// Tab reads the lists in order: each "查看更多", then the rows under it; the rows, made when
// their page arrives, had joined the Tab order at the window's end.
TEST_F(DashboardTest, TabGoesFromEachListsHeaderToItsRows) {
    client::Dashboard* dashboard = openDashboard();
    ASSERT_TRUE(waitUntil([&] { return listsLoaded(dashboard); }));
    QStringList stops;
    QWidget* stop = dashboard;
    do {
        stop = stop->nextInFocusChain();
        if (!(stop->focusPolicy() & Qt::TabFocus) || !dashboard->isAncestorOf(stop)) continue;
        if (auto* button = qobject_cast<QPushButton*>(stop);
            button && button->text() == QStringLiteral("查看更多")) {
            stops.append(QStringLiteral("more"));
        } else if (dashboard->quizList()->isAncestorOf(stop)) {
            stops.append(QStringLiteral("answer"));
        } else if (dashboard->summaryList()->isAncestorOf(stop)) {
            stops.append(QStringLiteral("entry"));
        }
    } while (stop != dashboard);
    EXPECT_EQ(stops, QStringList({"more", "answer", "answer", "more", "entry", "entry"}));
}

TEST_F(DashboardTest, OpeningARowLoadsItsSubjectAndRowsWithoutOneRaiseAToast) {
    client::Dashboard* dashboard = openDashboard();
    ASSERT_TRUE(waitUntil([&] { return listsLoaded(dashboard); }));
    dashboard->openSubject(0);
    EXPECT_EQ(toasts(), QStringList({"无法查看未入组数据"}));

    dashboard->openSubject(5);
    ASSERT_TRUE(waitUntil([&] { return router->location() == QStringLiteral("/subject/detail"); }));
    ASSERT_TRUE(research->userSubject());
    EXPECT_EQ(research->userSubject()->id, 5);
    EXPECT_EQ(research->userSubject()->name, QStringLiteral("张晓明"));
}

TEST_F(DashboardTest, WithoutAPersonalAgentThePromptRaisesAToastAndGoesNowhere) {
    client::Dashboard* dashboard = openDashboard();
    dashboard->chatEntry()->input()->setPlainText(QStringLiteral("帮我统计入组"));
    dashboard->chatEntry()->send();
    dashboard->chatEntry()->historyButton()->click();
    EXPECT_EQ(toasts(), QStringList({"暂无可用科研助理，请先创建或初始化助理",
                                     "暂无可用科研助理，请先创建或初始化助理"}));
    EXPECT_EQ(router->location(), QStringLiteral("/dashboard"));
}

// An account whose files could not be opened at sign-in: the home page says why and what to do
// above the prompt box for as long as that lasts, and the notice goes once the account opens.
TEST_F(DashboardTest, TheAccountsOpenProblemStaysAboveThePromptBoxUntilItIsGone) {
    auto problem = std::make_shared<client::AccountOpenProblem>();
    const QString notice = QStringLiteral(
        "账户数据无法打开，智能助手和对话记录暂不可用。磁盘空间已满：/data 已无空间写入数据。"
        "请清理磁盘空间后重试。 处理后请退出登录再重新登录。");
    problem->setNotice(notice);
    framework::getIt().registerSingleton(problem);
    client::Dashboard* dashboard = openDashboard();
    ASSERT_NE(dashboard, nullptr);
    QLabel* shown = dashboard->accountProblemNotice();
    ASSERT_NE(shown, nullptr);
    EXPECT_TRUE(shown->isVisible());
    EXPECT_EQ(shown->text(), notice);
    EXPECT_LT(shown->mapTo(dashboard, QPoint()).y(),
              dashboard->chatEntry()->mapTo(dashboard, QPoint()).y())
        << "above the prompt box";
    EXPECT_GE(shown->height(), shown->heightForWidth(shown->width())) << "every line shows";
    EXPECT_EQ(shown->width(), dashboard->chatEntry()->inputBox()->width());
    QTest::qWait(50);
    EXPECT_TRUE(shown->isVisible()) << "it stays";
    savePicture(QStringLiteral("dashboard_account_problem"));

    problem->setNotice(std::nullopt);
    EXPECT_FALSE(shown->isVisible());
    problem->setNotice(notice);
    EXPECT_TRUE(shown->isVisible()) << "the next sign-in failed again";
}

TEST_F(DashboardTest, APromptThatCouldNotBeSentStaysInTheBox) {
    client::Dashboard* dashboard = openDashboard();
    client::MurnChatEntry* entry = dashboard->chatEntry();
    entry->input()->setPlainText(QStringLiteral("帮我统计入组"));
    QTest::keyClick(entry->input(), Qt::Key_Return);
    EXPECT_EQ(toasts(), QStringList{"暂无可用科研助理，请先创建或初始化助理"});
    EXPECT_EQ(entry->input()->toPlainText(), QStringLiteral("帮我统计入组"));
}

struct PromptCase {
    const char* name;
    QString typed;
    std::optional<QString> initialPrompt;
    bool restoreLatestSession;
};

void PrintTo(const PromptCase& c, std::ostream* os) { *os << c.name; }

class DashboardPromptTest : public DashboardTest,
                            public ::testing::WithParamInterface<PromptCase> {};

TEST_P(DashboardPromptTest, OpensTheChosenAgentsChat) {
    framework::getIt().registerSingleton(murnStoreWith(
        murnDir, {{12, QStringLiteral("科研助理")}, {13, QStringLiteral("统计助理")}}));
    captureShellRoute(QStringLiteral("/murns/:murnId/chat"));
    client::Dashboard* dashboard = openDashboard();
    client::MurnChatEntry* entry = dashboard->chatEntry();
    ASSERT_TRUE(waitUntil([&] { return entry->chips().size() == 2; }));
    entry->chips().at(1)->click();
    entry->input()->setPlainText(GetParam().typed);
    entry->send();
    ASSERT_TRUE(waitUntil([&] { return router->location() == QStringLiteral("/murns/13/chat"); }));
    ASSERT_TRUE(captured);
    const auto args = captured->extra.value<quintarel::MurnChatLaunchArgs>();
    EXPECT_EQ(args.initialPrompt, GetParam().initialPrompt);
    EXPECT_EQ(args.restoreLatestSession, GetParam().restoreLatestSession);
    EXPECT_EQ(args.returnRoute, QStringLiteral("/dashboard"));
    EXPECT_FALSE(args.sessionUuid);
    EXPECT_TRUE(entry->input()->toPlainText().isEmpty());
}

INSTANTIATE_TEST_SUITE_P(Prompts, DashboardPromptTest,
                         ::testing::Values(PromptCase{"Typed", QStringLiteral("  帮我统计入组 "),
                                                      QStringLiteral("帮我统计入组"), false},
                                           PromptCase{"Blank", QStringLiteral("   "), std::nullopt,
                                                      true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(DashboardTest, TheAddButtonShowsWhileFewerThanFiveAgentsAndOpensTheCreateDialog) {
    auto store = murnStoreWith(murnDir, {{12, QStringLiteral("科研助理")},
                                         {13, QStringLiteral("统计助理")},
                                         {14, QStringLiteral("随访助理")},
                                         {15, QStringLiteral("教学助理")}});
    framework::getIt().registerSingleton(store);
    int opened = 0;
    QDialog* dialog = nullptr;
    client::MurnChatEntry entry([](QString, std::optional<QString>) { return true; },
                                [](std::optional<QString>) {}, QStringLiteral("今天需要我做什么？"),
                                QStringLiteral("hint"), authStore, [store] { return store; },
                                [&](QWidget* context) -> QDialog* {
                                    ++opened;
                                    dialog = new QDialog(context);
                                    return dialog;
                                });
    ASSERT_EQ(entry.chips().size(), 4);
    EXPECT_FALSE(entry.addButton()->isHidden());
    EXPECT_EQ(entry.chosenMurnId(), 12);
    entry.chips().at(2)->click();
    EXPECT_EQ(entry.chosenMurnId(), 14);
    EXPECT_TRUE(entry.chips().at(2)->isChecked());
    EXPECT_FALSE(entry.chips().at(0)->isChecked());
    // The two chips that change fade between their looks; the others stay as they were.
    EXPECT_LT(entry.chips().at(2)->property("chosenness").toDouble(), 1.0);
    EXPECT_DOUBLE_EQ(entry.chips().at(1)->property("chosenness").toDouble(), 0.0);
    ASSERT_TRUE(waitUntil([&] {
        return entry.chips().at(2)->property("chosenness").toDouble() == 1.0 &&
               entry.chips().at(0)->property("chosenness").toDouble() == 0.0;
    }));
    entry.addButton()->click();
    ASSERT_EQ(opened, 1);
    models::MurnProfile fifth;
    fifth.id = 16;
    fifth.name = QStringLiteral("第五个");
    fifth.dir = QStringLiteral("murn_16");
    store->upsertMurnProfile(fifth);
    dialog->reject();
    ASSERT_EQ(entry.chips().size(), 5);
    EXPECT_TRUE(entry.addButton()->isHidden());
    EXPECT_EQ(entry.chosenMurnId(), 14) << "the choice stays while its agent is listed";
    delete dialog;
}

// Tab reads the prompt box in order: the field, the history, send, each agent's chip, then the
// add and list buttons, a focused chip ringed; the chips, made when the agents load, had joined
// the Tab order at the window's end, and their own style hid the ring.
TEST_F(DashboardTest, TabReadsThePromptBoxAndItsChipsInOrder) {
    auto store = murnStoreWith(
        murnDir, {{12, QStringLiteral("科研助理")}, {13, QStringLiteral("统计助理")}});
    framework::getIt().registerSingleton(store);
    client::Dashboard* dashboard = openDashboard();
    client::MurnChatEntry* entry = dashboard->chatEntry();
    ASSERT_TRUE(waitUntil([&] { return entry->chips().size() == 2; }));
    QStringList stops;
    QWidget* stop = entry;
    do {
        stop = stop->nextInFocusChain();
        if ((stop->focusPolicy() & Qt::TabFocus) && entry->isAncestorOf(stop) &&
            stop->isVisibleTo(entry)) {
            stops.append(stop->objectName());
        }
    } while (stop != entry && entry->isAncestorOf(stop->nextInFocusChain()));
    EXPECT_EQ(stops, QStringList({"murnInputField", "murnHistory", "murnInputSend", "murnChip",
                                  "murnChip", "murnAdd", "murnList"}));

    QWidget* window = dashboard->window();
    QApplication::setActiveWindow(window);
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    QToolButton* chip = entry->chips().at(1);
    const QPoint edge(chip->width() / 2, 0);
    const QColor plain = chip->grab().toImage().pixelColor(edge);
    chip->setFocus(Qt::TabFocusReason);
    EXPECT_NE(chip->grab().toImage().pixelColor(edge), plain) << "the focused chip is ringed";
}

// The prompt box is 680 wide on the wide page whether the row below holds one agent or four; it
// took its content's width, which changed with the chips (435 px for one, 460 for two).
TEST_F(DashboardTest, ThePromptBoxKeepsItsWidthWhateverAgentsItsRowHolds) {
    auto store = murnStoreWith(murnDir, {{12, QStringLiteral("科研助理")}});
    framework::getIt().registerSingleton(store);
    client::Dashboard* dashboard = openDashboard();
    client::MurnChatEntry* entry = dashboard->chatEntry();
    for (const int agents : {1, 4}) {
        SCOPED_TRACE(agents);
        for (qint64 id = 12 + entry->chips().size(); id < 12 + agents; ++id) {
            models::MurnProfile profile;
            profile.id = id;
            profile.name = QStringLiteral("统计助理");
            profile.dir = QStringLiteral("murn_") + QString::number(id);
            store->upsertMurnProfile(profile);
        }
        ASSERT_TRUE(waitUntil([&] { return entry->chips().size() == agents; }));
        QApplication::processEvents();
        EXPECT_EQ(entry->width(), client::MurnChatEntry::kMaxWidth);
        EXPECT_EQ(entry->inputBox()->width(), client::MurnChatEntry::kMaxWidth);
    }
}

TEST_F(DashboardTest, HistoryListsTheStoredSessionsAndContinuesTheChosenOne) {
    framework::getIt().registerSingleton(
        murnStoreWith(murnDir, {{12, QStringLiteral("科研助理")}}));
    captureShellRoute(QStringLiteral("/murns/:murnId/chat"));
    client::Dashboard* dashboard = openDashboard();
    ASSERT_TRUE(waitUntil([&] { return dashboard->chatEntry()->chips().size() == 1; }));
    QPointer<widgets::UserSessionList> list;
    QPointer<QPushButton> resume;
    // The history dialog's session list (once its page arrived) and its "继续会话" button.
    const auto findHistory = [&] {
        list = nullptr;
        resume = nullptr;
        for (QWidget* top : QApplication::topLevelWidgets()) {
            if (!top->isVisible()) continue;
            if (auto* found = top->findChild<widgets::UserSessionList*>()) {
                list = found;
                resume = top->findChild<QPushButton*>(QStringLiteral("continueSession"));
            }
        }
        return list && resume && !list->isLoading();
    };

    // Nothing to choose: the dialog closes with a toast.
    server->injectFault(QStringLiteral("/user/queryUserSessionPage"),
                        {.body = QByteArray(R"({"code":200,"errorMsg":null,"data":{"result":[],)"
                                            R"("page":{"size":20,"total":0,"current":1}}})")});
    dashboard->openResearchMurnHistory(std::nullopt);
    ASSERT_TRUE(waitUntil(findHistory));
    ASSERT_TRUE(list->sessions().isEmpty());
    resume->click();
    EXPECT_EQ(toasts(), QStringList({"请选择一个历史会话"}));
    ASSERT_TRUE(waitUntil([&] { return !findHistory() && !list; })) << "the dialog closes";

    dashboard->openResearchMurnHistory(std::nullopt);
    ASSERT_TRUE(waitUntil([&] { return findHistory() && list->selectedSession(); }));
    // A layer of the window: the dialog that holds the list, not the window.
    QWidget* dialog = list;
    while (dialog && !qobject_cast<QDialog*>(dialog)) dialog = dialog->parentWidget();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("历史会话"));
    EXPECT_EQ(list->parentWidget()->width(), qRound(window->width() * 0.8));
    EXPECT_EQ(list->parentWidget()->height(), qRound(window->height() * 0.68));
    EXPECT_TRUE(list->isWide());
    EXPECT_EQ(list->sessions().size(), 20);
    ASSERT_GE(list->sessionItems().size(), 2);
    // Tab follows the reading order: the sessions, "加载更多", the conversation, the action
    // (once the first session's conversation has arrived).
    const auto tabStopsOf = [dialog] {
        QStringList tabStops;
        QWidget* stop = dialog;
        do {
            stop = stop->nextInFocusChain();
            if ((stop->focusPolicy() & Qt::TabFocus) && dialog->isAncestorOf(stop) &&
                stop->isVisibleTo(dialog)) {
                const QString name = stop->objectName();
                if (qobject_cast<widgets::SessionListItem*>(stop)) {
                    if (tabStops.isEmpty() || tabStops.last() != QLatin1String("session")) {
                        tabStops.append(QStringLiteral("session"));
                    }
                } else if (!name.isEmpty()) {
                    tabStops.append(name);
                }
            }
        } while (stop != dialog);
        return tabStops;
    };
    const QStringList readingOrder{"dialogCloseButton",   "session",
                                   "loadMoreSessions",    "deleteSession",
                                   "sessionConversation", "continueSession"};
    waitUntil([&] { return tabStopsOf() == readingOrder; });
    EXPECT_EQ(tabStopsOf(), readingOrder);
    const QString pictures =
        QCoreApplication::applicationDirPath() + QStringLiteral("/test-output");
    QDir().mkpath(pictures);
    EXPECT_TRUE(dialog->grab().toImage().save(pictures + QStringLiteral("/dashboard_history.png")));
    list->sessionItems().at(1)->click();  // its uuid lies only in its detail
    ASSERT_TRUE(waitUntil([&] { return list->selectedSession()->uuid.isEmpty(); }));
    resume->click();
    ASSERT_TRUE(waitUntil([&] { return router->location() == QStringLiteral("/murns/12/chat"); }));
    ASSERT_TRUE(captured);
    const auto args = captured->extra.value<quintarel::MurnChatLaunchArgs>();
    EXPECT_EQ(args.sessionUuid, QStringLiteral("d2e8b4"));
    EXPECT_FALSE(args.restoreLatestSession);
    EXPECT_FALSE(args.initialPrompt);
}

TEST(DashboardSession, ExtractsTheConversationId) {
    const struct {
        QString uuid;
        QString detail;
        std::optional<QString> expected;
    } cases[] = {{"a1", R"({"uuid":"b2"})", QStringLiteral("a1")},
                 {"", R"({"uuid":"b2"})", QStringLiteral("b2")},
                 {"", "", std::nullopt},
                 {"", "not json", std::nullopt},
                 {"", R"({"uuid":3})", std::nullopt}};
    for (const auto& c : cases) {
        models::UserSession session;
        session.uuid = c.uuid;
        session.detail = c.detail;
        EXPECT_EQ(client::Dashboard::extractUuidFromSession(session), c.expected)
            << c.detail.toStdString();
    }
}

TEST_F(DashboardTest, TheSettingsMenuNamesTheEnvironmentAndOffersNoAdminEntryToResearchers) {
    const struct {
        bool internal;
        bool demo;
        QString name;
    } cases[] = {{true, true, "院内模拟"}, {true, false, "内网"}, {false, true, "外网"}};
    for (const auto& c : cases) {
        framework::Config::isInternal = c.internal;
        framework::Config::isInternalDemo = c.demo;
        EXPECT_EQ(client::Dashboard::environmentName(), c.name);
    }
    framework::Config::isInternal = true;
    framework::Config::isInternalDemo = false;
    client::Dashboard* dashboard = openDashboard();
    const QList<QAction*> entries = dashboard->settingsMenu()->actions();
    ASSERT_EQ(entries.size(), 2);
    EXPECT_FALSE(entries[0]->isEnabled());
    EXPECT_EQ(entries[1]->text(), QStringLiteral("切换网络环境"));
}

// The administration entry: only for the super administrator, and only once its page has a
// route; it then opens that page.
TEST_F(DashboardTest, OnlyTheSuperAdministratorGetsTheAdministrationEntryOnceItsPageExists) {
    struct Case {
        int userType;
        bool pageExists;
        bool entry;
    };
    const Case cases[] = {{1000, true, true}, {1000, false, false}, {0, true, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "type " << c.userType << " page " << c.pageExists);
        window.reset();
        router.reset();
        extraShellRoutes.clear();
        if (c.pageExists) captureShellRoute(QStringLiteral("/harness"));
        server->database().setStatusAndType(server->database().demoAccountId(), 1, c.userType);
        client::Dashboard* dashboard = openDashboard();
        ASSERT_NE(dashboard, nullptr);
        QAction* admin = nullptr;
        for (QAction* action : dashboard->settingsMenu()->actions()) {
            if (action->data() == QStringLiteral("admin")) admin = action;
        }
        EXPECT_EQ(admin != nullptr, c.entry);
        if (!admin) continue;
        EXPECT_EQ(admin->text(), QStringLiteral("管理后台"));
        admin->trigger();
        EXPECT_TRUE(waitUntil([&] { return router->location() == QStringLiteral("/harness"); }));
        EXPECT_FALSE(showsNotFound());
    }
}

}  // namespace
