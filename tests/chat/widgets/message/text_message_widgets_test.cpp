// The text content widgets of the conversation: styles by side, emoji-only text, streams that
// grow in place, the folding reasoning section and the typing indicator.
#include "chat/widgets/message/text_message_widgets.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTest>

#include "chat/support/shown_widgets.h"
#include "chat/widgets/message/formatted_text.h"
#include "chat/widgets/state/chat_theme.h"
#include "chat/widgets/state/user_name.h"
#include "framework/platform/bouncing_dots.h"
#include "framework/platform/circular_spinner.h"
#include "models/messages/status_messages.h"
#include "models/messages/stream_messages.h"
#include "models/messages/text_messages.h"
#include "widgets/markdown/drisk_markdown.h"

namespace {

using chat_testing::shown;

constexpr qint64 kWidgetUser = 1;

chat::ChatContext context() {
    chat::ChatContext c;
    c.user.id = kWidgetUser;
    return c;
}

template <class M>
std::shared_ptr<M> message(qint64 author) {
    auto m = std::make_shared<M>();
    m->id = "m";
    m->author.id = author;
    m->author.nickName = QStringLiteral("助手");
    return m;
}

TEST(TextMessageWidgetsTest, PlainTextTakesTheSideStyleAndEmojiOnlyTheEmojiSize) {
    auto own = message<models::TextMessage>(kWidgetUser);
    own->content = QStringLiteral("*好*");
    chat::TextMessageWidget ownWidget(own, false, context());
    const auto texts = shown<chat::FormattedText>(&ownWidget);
    ASSERT_EQ(texts.size(), 1);
    EXPECT_TRUE(texts[0]->text().contains("rgba(255,255,255,255)"));
    EXPECT_TRUE(shown<chat::UserName>(&ownWidget).isEmpty());

    auto emoji = message<models::TextMessage>(2);
    emoji->content = QString::fromUtf8("😀😀");
    chat::TextMessageWidget emojiWidget(emoji, true, context());
    EXPECT_TRUE(shown<chat::FormattedText>(&emojiWidget).isEmpty());
    const auto labels = emojiWidget.findChildren<QLabel*>(Qt::FindDirectChildrenOnly);
    ASSERT_FALSE(labels.isEmpty());
    EXPECT_EQ(labels.last()->font().pixelSize(), 40);
    EXPECT_EQ(shown<chat::UserName>(&emojiWidget).size(), 1);
}

TEST(TextMessageWidgetsTest, MarkdownWithoutContentSaysSo) {
    auto m = message<models::MarkdownMessage>(2);
    chat::MarkdownMessageWidget widget(m, false, context());
    const auto markdown = shown<widgets::DriskMarkdown>(&widget);
    ASSERT_EQ(markdown.size(), 1);
    EXPECT_EQ(markdown[0]->content(), "无内容");
}

// The set-up before a first answer lays its samples out without a window: a widget shown without
// a parent would open one of its own on the desktop, if only for a moment. A side style of its
// own makes this test's warm-up the process's first for that theme.
TEST(TextMessageWidgetsTest, WarmingUpOpensNoWindow) {
    struct WindowShows : QObject {
        int count = 0;
        bool eventFilter(QObject* watched, QEvent* event) override {
            if (event->type() == QEvent::Show && watched->isWidgetType() &&
                static_cast<QWidget*>(watched)->isWindow())
                ++count;
            return false;
        }
    } shows;
    qApp->installEventFilter(&shows);
    chat::ChatTheme theme;
    theme.receivedMessageBodyTextStyle.size = 17;
    chat::warmUpTextMessages(theme);
    qApp->removeEventFilter(&shows);
    EXPECT_EQ(shows.count, 0);
}

// Each piece is redrawn in the same markdown view, which shows what the message holds after it:
// fences that lie whole in a piece are gone, a fence split over two pieces stays.
TEST(TextMessageWidgetsTest, StreamedAnswerGrowsInTheSameWidget) {
    struct Case {
        const char* name;
        QStringList pieces;
        QString shown;
    };
    const Case cases[] = {
        {"plain pieces", {"第一段", "，第二段", "。"}, "第一段，第二段。"},
        {"whole fences go",
         {"代码：\n```python\n", "print(1)\n```", "\n完"},
         "代码：\npython\nprint(1)\n\n完"},
        {"a split fence stays", {"看：\n``", "`\nx\n", "``", "`"}, "看：\n```\nx\n```"},
        {"an empty piece adds nothing", {"甲", "", "乙"}, "甲乙"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto m = message<models::StreamTextMessage>(2);
        m->append(c.pieces.first());
        chat::StreamTextMessageWidget widget(m, context());
        const auto first = shown<widgets::DriskMarkdown>(&widget);
        ASSERT_EQ(first.size(), 1);
        EXPECT_EQ(first[0]->content(), m->content);
        for (qsizetype i = 1; i < c.pieces.size(); ++i) {
            m->append(c.pieces[i]);
            widget.refresh();
            EXPECT_EQ(first[0]->content(), m->content) << "after piece " << i;
        }
        const auto markdown = shown<widgets::DriskMarkdown>(&widget);
        ASSERT_EQ(markdown.size(), 1);
        EXPECT_EQ(markdown[0], first[0]);
        EXPECT_EQ(markdown[0]->content(), c.shown);
        EXPECT_EQ(shown<chat::UserName>(&widget).size(), 1);
    }
}

TEST(TextMessageWidgetsTest, ReasoningFoldsOnTheMessageAndSurvivesRecreation) {
    auto m = message<models::StreamReasonMessage>(2);
    m->append(QStringLiteral("想一想"));
    {
        chat::StreamReasonMessageWidget widget(m, context());
        auto texts = shown<chat::FormattedText>(&widget);
        ASSERT_EQ(texts.size(), 1);
        EXPECT_TRUE(texts[0]->text().contains("rgba(158,156,171,255)"));
        QTest::mouseClick(shown<QPushButton>(&widget)[0], Qt::LeftButton);
        EXPECT_FALSE(m->expanded);
        EXPECT_TRUE(shown<chat::FormattedText>(&widget).isEmpty());
    }
    chat::StreamReasonMessageWidget again(m, context());
    EXPECT_TRUE(shown<chat::FormattedText>(&again).isEmpty());
    again.toggle();
    EXPECT_TRUE(m->expanded);
    EXPECT_EQ(shown<chat::FormattedText>(&again).size(), 1);

    auto own = message<models::StreamReasonMessage>(kWidgetUser);
    chat::StreamReasonMessageWidget ownWidget(own, context());
    EXPECT_TRUE(
        shown<chat::FormattedText>(&ownWidget)[0]->text().contains("rgba(255,255,255,255)"));
}

TEST(TextMessageWidgetsTest, RecognitionShowsCommittedThenPartialText) {
    auto m = message<models::StreamAsrMessage>(kWidgetUser);
    m->committedContent = QStringLiteral("你好");
    m->tempContent = QStringLiteral("世界");
    chat::StreamAsrMessageWidget widget(m, false, context());
    EXPECT_EQ(shown<chat::FormattedText>(&widget)[0]->spans().first().text, "你好世界");
}

TEST(TextMessageWidgetsTest, TypingIndicatorShowsDotsOrSpinnerWithText) {
    auto empty = message<models::EnteringMessage>(-1);
    chat::EnteringMessageWidget dots(empty, context());
    EXPECT_EQ(shown<framework::BouncingDots>(&dots).size(), 1);
    EXPECT_TRUE(shown<framework::CircularSpinner>(&dots).isEmpty());

    auto withText = message<models::EnteringMessage>(-1);
    withText->text = QStringLiteral("正在输入");
    chat::EnteringMessageWidget spinner(withText, context());
    EXPECT_TRUE(shown<framework::BouncingDots>(&spinner).isEmpty());
    EXPECT_EQ(shown<framework::CircularSpinner>(&spinner).size(), 1);
}

TEST(TextMessageWidgetsTest, SameContextKeepsTheWidgetsAndANewUserRedraws) {
    auto m = message<models::TextMessage>(kWidgetUser);
    m->content = QStringLiteral("文本");
    chat::TextMessageWidget widget(m, false, context());
    chat::FormattedText* before = shown<chat::FormattedText>(&widget)[0];
    chat::ChatContext same = context();
    same.user.nickName = QStringLiteral("改名");
    widget.setContext(same);
    EXPECT_EQ(shown<chat::FormattedText>(&widget)[0], before);

    chat::ChatContext other = context();
    other.user.id = 9;
    widget.setContext(other);
    const auto after = shown<chat::FormattedText>(&widget);
    ASSERT_EQ(after.size(), 1);
    EXPECT_NE(after[0], before);
    // The author is no longer the user: the other side's colour.
    EXPECT_TRUE(after[0]->text().contains("rgba(29,28,33,255)"));
}

}  // namespace
