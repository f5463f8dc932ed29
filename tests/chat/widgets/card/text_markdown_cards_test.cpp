// The text, markdown and plan cards: speaking once by voice, the markdown page's parts and
// action, and the plan's stages and its way out.
#include "chat/widgets/card/text_markdown_cards.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QVBoxLayout>

#include "chat/manager/chat_mgr.h"
#include "chat/widgets/card/sub_widgets/card_action_bar.h"
#include "framework/data/network/wss/gateway_fixture.h"
#include "framework/data/sharedpref/chat_preference_helper.h"
#include "framework/platform/router.h"
#include "widgets/markdown/drisk_markdown.h"

namespace {

using testing_support::waitUntil;

struct SpeakerLog {
    QStringList said;
    int made = 0;
    int stopped = 0;
};

class FakeSpeaker : public chat::TextSpeaker {
public:
    explicit FakeSpeaker(SpeakerLog& log) : _log(log) {}
    bool say(const QString& text) override {
        _log.said << text;
        return true;
    }
    bool stop() override {
        ++_log.stopped;
        return true;
    }

private:
    SpeakerLog& _log;
};

models::CardTextMessage cardText(std::optional<qint64> voice) {
    models::CardTextMessage m;
    m.content = QStringLiteral("欢迎参加演示问卷");
    m.ttsVoice = voice;
    return m;
}

class TextCardTest : public gateway_testing::GatewayTest {
protected:
    chat::TextSpeakerFactory fake() {
        return [this] {
            ++log.made;
            return std::make_unique<FakeSpeaker>(log);
        };
    }
    SpeakerLog log;
};

TEST_F(TextCardTest, SpeaksOnceByVoice) {
    connectVerified();
    auto mgr = std::make_shared<chat::ChatMgr>(
        chat, std::make_shared<framework::ChatPreferenceHelper>(store), nullptr,
        [] { return qint64(3); });
    for (std::optional<qint64> silent : {std::optional<qint64>(), std::optional<qint64>(0)}) {
        chat::TextCard card(cardText(silent), fake(), mgr);
        QCoreApplication::processEvents();
        EXPECT_EQ(card.text(), "欢迎参加演示问卷");
    }
    EXPECT_EQ(log.made, 0);
    {
        chat::TextCard device(cardText(8), fake(), mgr);
        QCoreApplication::processEvents();
        EXPECT_EQ(log.said, QStringList{"欢迎参加演示问卷"});
    }
    EXPECT_EQ(log.stopped, 1);
    chat::TextCard server(cardText(3), fake(), mgr);
    ASSERT_TRUE(waitForFrame(11198));
    const framework::Json action = body(framesWithCmd(11198).first());
    EXPECT_EQ(action["type"], "text_speech");
    EXPECT_EQ(action["text"], "欢迎参加演示问卷");
    EXPECT_EQ(action["data"], "3");
    EXPECT_EQ(log.made, 1);
    // No engine: the failure is logged and the card stays.
    chat::TextCard mute(
        cardText(8), [] { return std::unique_ptr<chat::TextSpeaker>(); }, mgr);
    QCoreApplication::processEvents();
    EXPECT_EQ(mute.text(), "欢迎参加演示问卷");
}

TEST(MarkdownCardTest, TitleContentFooterAndContinue) {
    QStringList actions;
    models::MarkdownMessage bare;
    bare.content = QStringLiteral("# 说明\n正文");
    chat::MarkdownCard card(bare,
                            [&](const QString& type, const QString& text, const QString& value) {
                                actions << type + "|" + text + "|" + value;
                            });
    EXPECT_EQ(card.title(), "");
    EXPECT_FALSE(card.footer());
    EXPECT_EQ(card.markdown()->content(), "# 说明\n正文");
    card.actionBar()->buttons().first()->click();
    EXPECT_EQ(actions, QStringList{"trigger_next||"});

    models::MarkdownMessage full = bare;
    full.text = QStringLiteral("须知");
    full.footer = QStringLiteral("仅供参考");
    chat::MarkdownCard titled(full, {});
    EXPECT_EQ(titled.title(), "须知");
    ASSERT_TRUE(titled.footer());
    EXPECT_EQ(titled.footer()->text(), "仅供参考");
}

TEST(GeneratePlanCardTest, StagesThenClosesAPushedPageOrContinues) {
    models::GeneratePlanMessage plan;
    plan.sessionsCount = 3;
    plan.partsCount = 12;
    int continued = 0;
    chat::GeneratePlanCard card(
        plan, [&] { ++continued; }, 1);
    EXPECT_TRUE(card.isLoading());
    EXPECT_EQ(card.headline(), "正在为你准备专属内容");
    ASSERT_TRUE(waitUntil([&] { return !card.isLoading(); }));
    EXPECT_EQ(card.headline(), "方案已生成！");
    EXPECT_TRUE(card.firstStep().done);
    EXPECT_EQ(card.firstStep().text, "大练习版块");
    EXPECT_EQ(card.secondStep().text, "个专属练习");
    EXPECT_TRUE(card.rowText(1).startsWith("12"));
    card.actionBar()->buttons().first()->click();
    EXPECT_EQ(continued, 1);

    // Removed midway: the sequence just stops.
    auto* early = new chat::GeneratePlanCard(plan, {}, 1);
    QCoreApplication::processEvents();
    delete early;
    QCoreApplication::processEvents();

    // Inside a pushed page the button closes the page and sends nothing.
    framework::NavigatorKey key(QStringLiteral("root"));
    framework::Router router(framework::RouterConfig{
        .navigatorKey = &key,
        .routes = {{.path = "/", .builder = [](const auto&) { return new QLabel("/"); }},
                   {.path = "/plan", .builder = [&](const auto&) {
                        return new chat::GeneratePlanCard(plan, [&] { ++continued; });
                    }}}});
    QWidget window;
    (new QVBoxLayout(&window))->addWidget(router.navigator());
    window.show();
    auto pushed = router.push("/plan");
    auto* page = qobject_cast<chat::GeneratePlanCard*>(router.navigator()->top()->widget.data());
    ASSERT_TRUE(page);
    page->actionBar()->buttons().first()->click();
    EXPECT_EQ(router.location(), "/");
    EXPECT_EQ(continued, 1);
}

}  // namespace
