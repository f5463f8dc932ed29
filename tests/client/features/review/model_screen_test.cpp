#include "client/features/review/model_screen.h"

#include <gtest/gtest.h>

#include <QClipboard>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "chat/widgets/chat.h"
#include "chat/widgets/chat_list.h"
#include "chat/widgets/chat_view.h"
#include "client/features/review/components/dialog_prompts_editor.h"
#include "client/features/review/review_fixture.h"
#include "framework/config/application.h"
#include "framework/core/event/socket_data.h"
#include "framework/data/network/gateway_protocol.h"
#include "models/messages/stream_messages.h"
#include "models/messages/text_messages.h"

namespace {

using framework::Json;
using testing_support::waitUntil;

class ModelScreenTest : public testing_support::ReviewTest {
protected:
    // On the chat's own topic too when the frame names one, as the socket module sends it.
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
};

TEST_F(ModelScreenTest, TheRoomsModelsReachTheEditorAndOtherRoomsAreDropped) {
    router->go(QStringLiteral("/model"));
    auto* screen = page<client::ModelScreen>();
    ASSERT_NE(screen, nullptr);
    EXPECT_TRUE(appStore->showNavBar());
    EXPECT_NE(screen->modelTplId(), -1) << "the demo account holds a model flow";
    frame({{"id", "j"}, {"chatId", 51}, {"title", "t"}}, framework::gateway::kNoPerChatEventCmd);
    EXPECT_EQ(screen->roomChatId(), 51);
    frame({{"type", 220}, {"model", "x"}, {"models", {"x"}}, {"chatId", 52}});
    EXPECT_TRUE(screen->editor()->modelName()->text().isEmpty());
    frame({{"type", 220}, {"model", "m-b"}, {"models", {"m-a", "m-b"}}, {"chatId", 51}});
    EXPECT_EQ(screen->editor()->modelName()->text(), QStringLiteral("m-a"));
}

TEST_F(ModelScreenTest, CopyingWithoutMessagesCopiesNothing) {
    router->go(QStringLiteral("/model"));
    auto* screen = page<client::ModelScreen>();
    ASSERT_NE(screen, nullptr);
    QGuiApplication::clipboard()->setText(QStringLiteral("之前的内容"));
    screen->copy();
    EXPECT_TRUE(toasted(QStringLiteral("没有历史对话")));
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("之前的内容"));
}

TEST_F(ModelScreenTest, ClearingEmptiesTheShownConversation) {
    router->go(QStringLiteral("/model"));
    auto* screen = page<client::ModelScreen>();
    ASSERT_NE(screen, nullptr);
    auto* view = screen->findChild<chat::ChatView*>();
    ASSERT_NE(view, nullptr);
    frame({{"id", "j"}, {"chatId", 51}, {"title", "t"}}, framework::gateway::kNoPerChatEventCmd);
    frame({{"type", 132},
           {"id", "answer"},
           {"content", "您好"},
           {"isStart", true},
           {"isStop", true},
           {"chatId", 51}},
          framework::gateway::kStreamTextCmd);
    ASSERT_TRUE(waitUntil([view] { return view->chat()->list()->isVisibleTo(view); }));

    auto* clear = screen->findChild<QPushButton*>(QStringLiteral("clearContext"));
    ASSERT_NE(clear, nullptr);
    QTest::mouseClick(clear, Qt::LeftButton);
    EXPECT_TRUE(view->messages().isEmpty());
    EXPECT_TRUE(view->chat()->emptyLabel()->isVisibleTo(view)) << "the list is no longer shown";
    QGuiApplication::clipboard()->setText(QStringLiteral("之前的内容"));
    screen->copy();
    EXPECT_TRUE(toasted(QStringLiteral("没有历史对话")));
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("之前的内容"));
}

TEST(ModelTranscript, TurnsAreCopiedOldestFirstUnderTheirSpeakers) {
    auto text = [](qint64 author, const char* content) {
        auto m = std::make_shared<models::TextMessage>();
        m->author.id = author;
        m->content = QString::fromUtf8(content);
        return m;
    };
    auto stream = std::make_shared<models::StreamTextMessage>();
    stream->content = QStringLiteral("建议复诊");
    // Newest first, as the view keeps them.
    const QList<std::shared_ptr<models::MessageBody>> messages = {text(9, "系统提示"), stream,
                                                                  text(3, "失眠怎么办")};
    EXPECT_EQ(client::ModelScreen::transcript(messages, 3),
              QStringLiteral("[用户]：失眠怎么办\n\n[模型]：建议复诊\n\n[系统]：系统提示\n\n"));
    EXPECT_TRUE(client::ModelScreen::transcript({}, 3).isEmpty());
}

}  // namespace
