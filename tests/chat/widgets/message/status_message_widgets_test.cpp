// The progress, agent-run, timeline and recommendation widgets.
#include "chat/widgets/message/status_message_widgets.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QTest>
#include <QToolButton>

#include "chat/support/shown_widgets.h"
#include "chat/widgets/message/formatted_text.h"
#include "framework/config/application.h"
#include "framework/core/event/event_type.h"
#include "framework/platform/bouncing_dots.h"
#include "models/messages/agent_ready_message.h"
#include "models/messages/status_messages.h"
#include "models/messages/text_messages.h"
#include "models/messages/timeline_message.h"
#include "widgets/agent/agent_process_bar.h"
#include "widgets/agent/agent_process_card.h"
#include "widgets/agent/agent_result_card.h"

namespace {

using chat_testing::shown;

using framework::Json;

models::AgentProcessMessage event(const char* eventType, Json data) {
    return models::AgentProcessMessage::fromJson(
        {{"id", "run-1"}, {"type", 544}, {"eventType", eventType}, {"data", data}});
}

std::shared_ptr<models::AgentReadyMessage> run(qint64 style) {
    auto m = std::make_shared<models::AgentReadyMessage>();
    m->id = "run-1";
    m->style = style;
    return m;
}

TEST(StatusMessageWidgetsTest, CompactAgentRunGoesFromDotsToBarToGoal) {
    auto m = run(3);
    chat::AgentMessageWidget widget(m, {});
    EXPECT_EQ(shown<framework::BouncingDots>(&widget).size(), 1);

    m->append(event("LlmRequestEvent", {{"prompt", "问"}}));
    widget.refresh();
    EXPECT_TRUE(shown<framework::BouncingDots>(&widget).isEmpty());
    EXPECT_EQ(shown<widgets::AgentProcessBar>(&widget).size(), 1);

    m->append(event("GoalAchievedEvent", {{"goal", {{"name", "g"}, {"description", "写好了"}}}}));
    widget.refresh();
    EXPECT_TRUE(shown<widgets::AgentProcessBar>(&widget).isEmpty());
    const auto goal = shown<chat::FormattedText>(&widget);
    ASSERT_EQ(goal.size(), 1);
    EXPECT_EQ(goal[0]->spans().first().text, "写好了");
}

TEST(StatusMessageWidgetsTest, FullAgentRunShowsProcessThenResultCardsCappedAt800) {
    auto m = run(1);
    m->append(event("LlmRequestEvent", {{"prompt", "问"}}));
    QWidget wide;
    wide.resize(1200, 800);
    auto* widget = new chat::AgentMessageWidget(m, {}, &wide);
    EXPECT_EQ(widget->cardWidth(), 800);
    EXPECT_EQ(shown<widgets::AgentProcessCard>(widget).size(), 1);
    wide.resize(600, 800);
    EXPECT_EQ(widget->cardWidth(), 600);

    m->goalAchieved = true;
    widget->refresh();
    EXPECT_TRUE(shown<widgets::AgentProcessCard>(widget).isEmpty());
    EXPECT_EQ(shown<widgets::AgentResultCard>(widget).size(), 1);
    EXPECT_EQ(m->goal(), "任务完成");
}

TEST(StatusMessageWidgetsTest, TimelineShowsEpochDateAndPlaceholderText) {
    auto m = std::make_shared<models::TimelineMessage>();
    models::ExtractItemData untimed;
    models::ExtractItemData timed;
    timed.time = QDateTime(QDate(2026, 5, 4), QTime(9, 0)).toMSecsSinceEpoch();
    timed.content = QStringLiteral("复诊");
    m->items = {untimed, timed};
    chat::TimelineMessageWidget widget(m, {});
    QStringList dates, texts;
    for (QLabel* l : shown<QLabel>(&widget)) {
        if (l->objectName() == "timelineDate") dates << l->text();
        if (l->objectName() == "timelineText") texts << l->text();
    }
    EXPECT_EQ(dates, (QStringList{QDateTime::fromMSecsSinceEpoch(0).toString("yyyy-MM-dd"),
                                  "2026-05-04"}));
    EXPECT_EQ(texts, (QStringList{"无", "复诊"}));
}

TEST(StatusMessageWidgetsTest, AddingAResourceMarksItAndEmitsAtEveryPress) {
    auto m = std::make_shared<models::RecommendsMessage>();
    models::StudioResource resource;
    resource.id = 77;
    resource.text = QStringLiteral("放松训练");
    m->resources = {resource};
    QList<qint64> emitted;
    const auto handle = framework::Application::on(
        framework::EventType::addResource,
        [&](const QVariant& v) { emitted << v.value<models::StudioResource>().id; }, true);
    chat::RecommendsMessageWidget widget(m, {});
    auto button = [&] { return shown<QToolButton>(&widget).value(0); };
    ASSERT_NE(button(), nullptr);
    EXPECT_FALSE(button()->property("added").toBool());
    QTest::mouseClick(button(), Qt::LeftButton);
    EXPECT_TRUE(m->resources[0].added);
    EXPECT_TRUE(button()->property("added").toBool());
    QTest::mouseClick(button(), Qt::LeftButton);
    EXPECT_EQ(emitted, (QList<qint64>{77, 77}));
    framework::Application::off(framework::EventType::addResource, handle);
}

TEST(StatusMessageWidgetsTest, ProgressNoteIsNotSelectableAndItsLinksAreInert) {
    auto m = std::make_shared<models::ProgressTextMessage>();
    m->content = QStringLiteral("进度 example.com");
    chat::ProgressMessageWidget widget(m, false, {});
    const auto texts = shown<chat::FormattedText>(&widget);
    ASSERT_EQ(texts.size(), 1);
    EXPECT_FALSE(texts[0]->textInteractionFlags() & Qt::TextSelectableByMouse);
    EXPECT_EQ(texts[0]->spans().last().kind, chat::FormattedSpan::Kind::link);
}

}  // namespace
