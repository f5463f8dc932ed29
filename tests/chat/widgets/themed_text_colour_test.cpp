// Under the application's theme the chat's coloured texts keep their colours on the list's rows,
// where a label would otherwise draw in the palette's Text colour.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>

#include "chat/widgets/chat.h"
#include "chat/widgets/chat_list.h"
#include "chat/widgets/state/chat_theme.h"
#include "models/messages/agent_ready_message.h"
#include "models/messages/text_messages.h"
#include "support/app_look.h"
#include "support/drawn_ink.h"
#include "widgets/agent/agent_process_card.h"
#include "widgets/agent/common/card_widgets.h"

namespace {

using testing_support::colourDistance;
using testing_support::drawnInk;
using testing_support::expectedInk;

constexpr qint64 kColourStart = 1'700'000'000'000;
constexpr qint64 kColourDay = 86'400'000;

std::shared_ptr<models::MessageBody> colourText(const QString& id, qint64 at) {
    auto m = std::make_shared<models::TextMessage>();
    m->id = id;
    m->author.id = 1;
    m->timestamp = at;
    m->content = QStringLiteral("你好");
    return m;
}

std::shared_ptr<models::MessageBody> colourRun(qint64 at) {
    auto m = std::make_shared<models::AgentReadyMessage>();
    m->id = "run-1";
    m->style = 1;
    m->author.id = 1;
    m->timestamp = at;
    m->append(models::AgentProcessMessage::fromJson({{"id", "run-1"},
                                                     {"type", 544},
                                                     {"eventType", "LlmRequestEvent"},
                                                     {"data", {{"prompt", "问"}}}}));
    return m;
}

TEST(ChatTextColourTest, DateHeadersAndAgentCardTextsDrawInTheirColoursOnTheListsRows) {
    testing_support::AppThemeInstalled theme;
    chat::ChatContext context;
    context.user.id = 7;
    chat::Chat surface(context);
    surface.resize(700, 700);
    surface.show();
    surface.setMessages({colourRun(kColourStart + kColourDay + 1000),
                         colourText("b", kColourStart + kColourDay),
                         colourText("a", kColourStart)});
    surface.list()->relayout();
    QApplication::processEvents();

    QList<QLabel*> dateHeaders;
    for (QLabel* label : surface.list()->findChildren<QLabel*>()) {
        if (label->isVisible() && label->parentWidget() == surface.list()->viewport())
            dateHeaders << label;
    }
    ASSERT_FALSE(dateHeaders.isEmpty());
    auto* card = surface.list()->findChild<widgets::AgentProcessCard*>();
    ASSERT_TRUE(card);
    QLabel* agentSubtitle = nullptr;
    for (QLabel* label : card->findChildren<QLabel*>()) {
        if (label->text().startsWith(u"执行中")) agentSubtitle = label;
    }
    ASSERT_TRUE(agentSubtitle);

    const struct {
        const char* name;
        QLabel* label;
        QColor colour;
    } cases[] = {
        {"date header", dateHeaders.first(), chat::ChatTheme().dateHeaderTextStyle.color},
        {"agent card subtitle", agentSubtitle, widgets::greyText()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QColor want = expectedInk(c.label, c.colour);
        const QColor ink = drawnInk(c.label);
        EXPECT_LE(colourDistance(ink, want), 12)
            << "drawn in " << ink.name().toStdString() << ", not " << want.name().toStdString();
    }
}

}  // namespace
