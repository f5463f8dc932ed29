#include "client/features/review/dialog/dialog_bench.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTabBar>
#include <QTest>
#include <QTextEdit>

#include "chat/widgets/chat.h"
#include "chat/widgets/chat_list.h"
#include "chat/widgets/chat_view.h"
#include "chat/widgets/message_grouping.h"
#include "client/data/research_api.h"
#include "client/data/services/chat_view_deps_lookup.h"
#include "client/data/stores/dialog_store.h"
#include "client/data/task_board_api.h"
#include "client/features/review/components/review_card_column.h"
#include "client/features/review/components/review_frames.h"
#include "client/features/review/components/review_record_cards.h"
#include "client/features/review/dialog/dialog_record_selection.h"
#include "client/features/review/review_fixture.h"
#include "devserver/endpoints/review_fixtures.h"
#include "framework/config/application.h"
#include "framework/core/event/socket_data.h"
#include "framework/data/network/gateway_protocol.h"
#include "framework/platform/confirm_dialog.h"
#include "framework/platform/virtual_masonry_grid.h"
#include "support/app_look.h"
#include "support/run_task.h"
#include "support/shown_dialog.h"

namespace {

using framework::Json;
using testing_support::runTask;
using testing_support::waitUntil;
using Sent = QList<QPair<QString, QString>>;

class DialogBenchTest : public testing_support::ReviewTest {
protected:
    void SetUp() override {
        ReviewTest::SetUp();
        api = framework::getIt().get<client::ResearchApi>();
        const auto reply = runTask(
            api->queryAdmissionRecord(QString::number(devserver::review::kDemoAdmissionId)));
        dialog->setRecordProps(reply.admission.props());
        dialog->setAdsPatientInfo(reply.info);
        dialog->setTaskId(77);
        record = {.empi = reply.admission.empi,
                  .tableId = reply.admission.id,
                  .tableType = 12,
                  .tableProp = QStringLiteral("chiefComplaint"),
                  .code = reply.info.diagnosisCode.value_or(QString()),
                  .content = reply.admission.chiefComplaint.value_or(QString())};
        dialog->setRecordSelected(record);
        age = QString::number(reply.info.age.value_or(0));
        gender = reply.info.gender.value_or(QString());
    }
    void TearDown() override {
        bench.reset();
        ReviewTest::TearDown();
    }

    client::DialogBench* open(std::function<QWidget*()> conversation = {}) {
        bench = std::make_unique<client::DialogBench>(client::DialogBench::Services{
            .store = dialog,
            .api = api,
            .chat = chatMgr,
            .taskBoards = framework::getIt().get<client::TaskBoardApi>(),
            .workflowId = -1,
            .conversation = std::move(conversation),
            .send = [this](const QString& type, const QString& text, const QString&) {
                sent.append({type, text});
            }});
        bench->resize(1280, 800);
        bench->show();
        EXPECT_TRUE(waitUntil([this] { return bench->inquiries().has_value(); }));
        return bench.get();
    }

    // A frame of the chat node as the gateway sends it, with its author: on its chat's topic
    // too when it names one.
    static void frame(Json map, int cmd = 11133) {
        map["author"] = Json{{"id", 1}};
        const QVariant data = QVariant::fromValue(framework::SocketData{cmd, 1, map});
        if (cmd != framework::gateway::kNoPerChatEventCmd && map.contains("chatId")) {
            framework::Application::emit(
                QStringLiteral("onSocketMsg_11_") + QString::number(map["chatId"].get<qint64>()),
                data);
        }
        framework::Application::emit(QStringLiteral("onSocketMsg_11"), data);
    }
    // Selects [from, to) of a section of the record tab as a drag does.
    void select(const QString& prop, int from, int to) {
        QTextEdit* view = bench->recordTab()->section(prop);
        ASSERT_NE(view, nullptr);
        QTextCursor cursor = view->textCursor();
        cursor.setPosition(from);
        cursor.setPosition(to, QTextCursor::KeepAnchor);
        view->setTextCursor(cursor);
    }

    std::shared_ptr<client::ResearchApi> api;
    framework::PatientRecordSelected record;
    QString age;
    QString gender;
    Sent sent;
    std::unique_ptr<client::DialogBench> bench;
};

TEST_F(DialogBenchTest, AdoptsTheRecordAndFillsTheSystemPromptWithAgeAndGender) {
    auto* b = open();
    EXPECT_EQ(b->currentProp(), QStringLiteral("chiefComplaint"));
    EXPECT_TRUE(b->selection()->content.isEmpty());
    EXPECT_TRUE(sent.isEmpty()) << "no prompt configuration yet";

    frame({{"type", 220}, {"model", "m-b"}, {"models", {"m-a", "m-b"}}});
    EXPECT_EQ(sent, (Sent{{QStringLiteral("model_update"), QStringLiteral("m-a")}}));
    frame({{"type", 514},
           {"tableName", "t"},
           {"systemPrompt", "年龄{age}，{gender}，再次{age}"},
           {"userPrompt", ""},
           {"assistantPrompt", ""}});
    sent.clear();
    b->onSelectedRecord(record);
    EXPECT_EQ(sent, (Sent{{QStringLiteral("sys_prompt_update"),
                           QStringLiteral("年龄%1，%2，再次%1").arg(age, gender)}}));

    frame({{"type", 514},
           {"tableName", "t"},
           {"systemPrompt", "只有{gender}"},
           {"userPrompt", ""},
           {"assistantPrompt", ""}});
    sent.clear();
    b->onSelectedRecord(record);
    EXPECT_TRUE(sent.isEmpty()) << "a prompt without {age} is not sent";
}

// The 30-high tab bar holds its labels whole under the application's look.
TEST_F(DialogBenchTest, TheTabsOfTheLeftPanelFitTheirBar) {
    testing_support::AppThemeInstalled theme;
    auto* bar = open()->tabs();
    ASSERT_EQ(bar->count(), 2);
    EXPECT_EQ(bar->height(), 30);
    for (int i = 0; i < bar->count(); ++i) {
        SCOPED_TRACE(bar->tabText(i).toStdString());
        EXPECT_LE(bar->tabRect(i).height(), bar->height());
    }
}

TEST_F(DialogBenchTest, PassagesOfThreeCharactersInTheCurrentPropertyAreSent) {
    auto* b = open();
    select(QStringLiteral("chiefComplaint"), 0, 2);
    EXPECT_TRUE(sent.isEmpty()) << "two characters";
    select(QStringLiteral("chiefComplaint"), 0, 3);
    ASSERT_EQ(sent.size(), 1);
    EXPECT_EQ(sent.first().first, QStringLiteral("text_selection"));
    EXPECT_EQ(b->selectedText(), sent.first().second);
    ASSERT_NE(b->selectionBox(), nullptr);

    sent.clear();
    select(QStringLiteral("hisPresent"), 0, 5);
    EXPECT_TRUE(sent.isEmpty()) << "another property only moves the work there";
    EXPECT_EQ(b->currentProp(), QStringLiteral("hisPresent"));
    EXPECT_TRUE(b->selectedText().isEmpty());
    select(QStringLiteral("hisPresent"), 0, 4);
    ASSERT_EQ(sent.size(), 1);

    const qsizetype saves =
        server->requestsTo(QStringLiteral("/workbench/recordInquirySave")).size();
    b->saveSelection();
    EXPECT_EQ(b->selectionBox(), nullptr);
    ASSERT_TRUE(waitUntil([this, saves] {
        return server->requestsTo(QStringLiteral("/workbench/recordInquirySave")).size() > saves;
    }));
    const Json body =
        server->requestsTo(QStringLiteral("/workbench/recordInquirySave")).last().body;
    EXPECT_EQ(body["prompts"], Json::array());
    EXPECT_EQ(body["tableProp"], "hisPresent");
    EXPECT_EQ(body["input"], sent.first().second.toStdString());
}

TEST_F(DialogBenchTest, AnEditedDialogueShowsItsUserAndAssistantTurnsAndIsSaved) {
    auto* b = open();
    auto* grid = b->inquiryGrid();
    frame({{"type", 516}, {"messages", Json::array()}});
    grid->relayout();
    EXPECT_EQ(grid->itemOfKey(QStringLiteral("editing")), -1) << "no turns, no block";
    EXPECT_EQ(b->editingBlock(), nullptr);
    frame({{"type", 516},
           {"messages", {{{"role", "system"}, {"content", "s"}, {"reason", ""}, {"mark", ""}}}}});
    grid->relayout();
    ASSERT_NE(b->editingBlock(), nullptr);
    EXPECT_EQ(b->shownBubbles(), 0);
    // A new edit makes the block again and leaves the stored inquiries' cards as they are.
    const QWidget* firstCard = client::liveReviewCard(grid, QStringLiteral("0"));
    ASSERT_NE(firstCard, nullptr);
    frame({{"type", 516},
           {"messages",
            {{{"role", "user"}, {"content", "最近睡得怎样"}, {"reason", ""}, {"mark", ""}},
             {{"role", "assistant"}, {"content", "入睡困难"}, {"reason", ""}, {"mark", ""}},
             {{"role", "system"}, {"content", "s"}, {"reason", ""}, {"mark", ""}}}}});
    grid->relayout();
    EXPECT_EQ(b->shownBubbles(), 2);
    EXPECT_EQ(client::liveReviewCard(grid, QStringLiteral("0")), firstCard);
    b->saveEdited();
    ASSERT_TRUE(waitUntil([b] { return !b->edited(); })) << "cleared once stored";
    const Json body =
        server->requestsTo(QStringLiteral("/workbench/recordInquirySave")).last().body;
    EXPECT_EQ(body["prompts"].size(), 3u);
    EXPECT_EQ(body["jsonId"], -1);
    EXPECT_EQ(body["flowType"], 39);
    // The stored card reads as a dialogue under its speakers, without the flow's system turn.
    QString stored;
    ASSERT_TRUE(waitUntil([b, &stored] {
        if (!b->inquiries() || !b->inquiries()->result) return false;
        for (const auto& i : *b->inquiries()->result) {
            if (i.output.value_or(QString()).contains(QStringLiteral("最近睡得怎样")))
                stored = *i.output;
        }
        return !stored.isEmpty();
    }));
    EXPECT_EQ(stored, QStringLiteral("患者：最近睡得怎样\n医生：入睡困难"));
}

// The stored inquiries are cards of a virtualised column whose controls work: an edit saved
// from a card by keyboard is what a card made again from the record shows, and a deletion
// confirmed from a card by mouse reloads the column without the deleted inquiry.
TEST_F(DialogBenchTest, AnInquiryCardEditsAndDeletesItsRecordAndTheColumnKeepsWhatTheServerHolds) {
    auto* b = open();
    auto* grid = b->inquiryGrid();
    ASSERT_TRUE(b->inquiries()->result && !b->inquiries()->result->isEmpty());
    grid->relayout();
    auto* card = qobject_cast<client::RecordInquiryCard*>(client::liveReviewCard(grid, "0"));
    ASSERT_NE(card, nullptr);
    const qint64 edited = card->shown().id;
    bench->activateWindow();
    card->editButton()->setFocus(Qt::TabFocusReason);
    QTest::keyClick(card->editButton(), Qt::Key_Space);
    ASSERT_TRUE(card->isEditing());
    card->setEditedTexts(QStringLiteral("入睡困难"), QStringLiteral("医生：好"));
    QTest::keyClick(card->editButton(), Qt::Key_Space);
    ASSERT_TRUE(toasted(QStringLiteral("保存成功")));
    EXPECT_EQ(b->inquiries()->result->first().output, QStringLiteral("医生：好"));
    EXPECT_EQ(b->inquiries()->result->first().id, edited);

    const qsizetype before = b->inquiries()->result->size();
    QTest::mouseClick(card->deleteButton(), Qt::LeftButton);
    framework::ConfirmDialog* dialog = nullptr;
    ASSERT_TRUE(waitUntil([&dialog] {
        return (dialog = testing_support::shownDialog<framework::ConfirmDialog>()) != nullptr;
    }));
    dialog->confirmButton()->click();
    ASSERT_TRUE(toasted(QStringLiteral("删除成功")));
    ASSERT_TRUE(waitUntil([b, before] {
        return b->inquiries() && b->inquiries()->result &&
               b->inquiries()->result->size() == before - 1;
    }));
    for (const auto& inquiry : *b->inquiries()->result) EXPECT_NE(inquiry.id, edited);
    grid->relayout();
    EXPECT_EQ(grid->itemCount(), before - 1);
}

TEST_F(DialogBenchTest, FramesOfAnotherRoomAreDroppedOnceTheRoomIsKnown) {
    auto* b = open();
    // The join goes out 500 ms after opening; its answer names the room.
    ASSERT_TRUE(waitUntil([b] {
        frame({{"id", "j1"}, {"chatId", 41}, {"title", "t"}},
              framework::gateway::kNoPerChatEventCmd);
        return b->roomChatId() == 41;
    }));
    frame({{"type", 220}, {"model", "x"}, {"models", {"x"}}, {"chatId", 99}});
    EXPECT_FALSE(b->models()) << "a frame of another chat";
    frame({{"id", "j2"}, {"chatId", 99}, {"title", "t"}}, framework::gateway::kNoPerChatEventCmd);
    EXPECT_EQ(b->roomChatId(), 41);
    frame({{"type", 220}, {"model", "m-a"}, {"models", {"m-a"}}, {"chatId", 41}});
    ASSERT_TRUE(b->models());

    b->finishTask();
    b->finishTask();
    ASSERT_TRUE(waitUntil([this] { return dio->dio().requestsInFlight() == 0; }));
    EXPECT_EQ(server->requestsTo(QStringLiteral("/workbench/updateTaskBoardStatus")).size(), 1);
}

// The room's frames are all the bench's own (models, prompts, edited dialogues): none adds a
// message, and still the conversation stops showing its typing dots once they come.
TEST_F(DialogBenchTest, TheConversationStopsWaitingOnceTheRoomAnswers) {
    chat::ChatView* view = nullptr;
    auto* b = open([&view]() -> QWidget* {
        view = new chat::ChatView({.tableType = 25, .tplId = -1, .keepHistory = false},
                                  client::chatViewDepsOf(framework::getIt()));
        return view;
    });
    ASSERT_NE(view, nullptr);
    // The list shows while it has messages, the empty text otherwise.
    const auto typing = [view] {
        if (!view->chat()->list()->isVisibleTo(view)) return false;
        for (const auto& entry : view->chat()->entries()) {
            const auto* m = std::get_if<chat::MessageEntry>(&entry);
            if (m && m->message->type == 103) return true;
        }
        return false;
    };
    EXPECT_TRUE(typing()) << "waiting for the room";
    ASSERT_TRUE(waitUntil([b] {
        frame({{"id", "j1"}, {"chatId", 41}, {"title", "t"}},
              framework::gateway::kNoPerChatEventCmd);
        return b->roomChatId() == 41;
    }));
    frame({{"type", 220}, {"model", "m-b"}, {"models", {"m-a", "m-b"}}, {"chatId", 41}});
    ASSERT_TRUE(waitUntil([&] { return !typing(); }));
    EXPECT_TRUE(b->models());
    EXPECT_TRUE(view->messages().isEmpty());
    EXPECT_TRUE(view->chat()->emptyLabel()->isVisibleTo(view));
}

TEST_F(DialogBenchTest, TheRouteOpensTheBenchWithItsConversationAndAsksForARecord) {
    dialog->clear();
    router->go(QStringLiteral("/dialog/bench"));
    auto* b = page<client::DialogBench>();
    ASSERT_NE(b, nullptr);
    EXPECT_FALSE(appStore->showNavBar());
    EXPECT_TRUE(toasted(QStringLiteral("请先选择病历")));
    EXPECT_EQ(b->findChildren<chat::ChatView*>().size(), 1);
    EXPECT_FALSE(b->selection());
}

TEST(ReviewFrames, IdsAreFreshUnlessAUsableTextAndTypesAreRead) {
    struct Case {
        const char* name;
        Json map;
        client::ReviewFrame::Kind kind;
        bool keepsId;
    };
    using Kind = client::ReviewFrame::Kind;
    const Case cases[] = {
        {"empty", Json::object(), Kind::ignored, false},
        {"text id", {{"id", "abc"}, {"type", 100}}, Kind::other, true},
        {"blank id", {{"id", "  "}, {"type", 100}}, Kind::other, false},
        {"numeric id", {{"id", 7}, {"type", 100}}, Kind::other, false},
        {"models", {{"type", 220}, {"model", "a"}, {"models", {"a"}}}, Kind::models, false},
        {"broken models", {{"type", 220}, {"models", 3}}, Kind::ignored, false},
        {"edit", {{"type", 516}, {"messages", Json::array()}}, Kind::edit, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Json map = c.map;
        if (!map.empty()) map["author"] = Json{{"id", 1}};
        const auto read = client::readReviewFrame({11133, 1, map}, -1);
        EXPECT_EQ(read.kind, c.kind);
        if (read.kind == Kind::ignored) continue;
        ASSERT_TRUE(read.map["id"].is_string());
        if (c.keepsId) {
            EXPECT_EQ(read.map["id"], c.map["id"]);
        } else {
            EXPECT_EQ(QUuid::fromString(QString::fromStdString(read.map["id"].get<std::string>()))
                          .version(),
                      QUuid::Random);
        }
    }
}

}  // namespace
