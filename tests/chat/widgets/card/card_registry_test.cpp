// The registry's presets, preselections, matrix answerSlots and placeholders, and the stage the
// view state resolves to.
#include "chat/widgets/card/card_registry.h"

#include <gtest/gtest.h>

#include <QLabel>

#include "chat/widgets/card/card_view_state_model.h"
#include "chat/widgets/card/sub_widgets/card_action_bar.h"
#include "models/messages/message_body.h"
#include "models/messages/question_messages.h"
#include "models/messages/text_card_message.h"
#include "models/messages/text_messages.h"
#include "support/print_to.h"

namespace {

using chat::CardPresentationSpec;
using chat::CardRegistry;
using framework::Json;

Json options(const char* style, const char* text) {
    return {{"author", {{"id", -1}}},
            {"id", "o"},
            {"type", 200},
            {"nodeId", 3},
            {"returnable", false},
            {"multiple", false},
            {"style", style},
            {"text", text},
            {"options", {{{"text", "甲"}, {"type", "a"}}}}};
}

TEST(CardRegistryTest, PresetsByTypeAndByOptionsStyle) {
    for (qint64 type : {400, 200, 1, 9999}) {
        EXPECT_EQ(CardRegistry::presentationForType(type), CardPresentationSpec::compact()) << type;
    }
    for (qint64 type : {202, 560, 211, 314}) {
        EXPECT_EQ(CardRegistry::presentationForType(type), CardPresentationSpec::expanded())
            << type;
    }
    const struct {
        const char* style;
        const char* text;
        CardPresentationSpec preset;
        bool closesText;
    } cases[] = {{"bottom", "", CardPresentationSpec::compact(), false},
                 {"top", "问题", CardPresentationSpec::inlined(), true},
                 {"", "问题", CardPresentationSpec::inlined(), true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.style);
        int closed = 0;
        chat::CardBuildContext context;
        context.payload = options(c.style, c.text);
        context.message = models::MessageBody::fromJson(context.payload);
        context.callbacks.closeText = [&] { ++closed; };
        const chat::CardRenderResult result = CardRegistry::instance().build(200, context);
        std::unique_ptr<QWidget> card(result.card);
        EXPECT_EQ(result.presentation, c.preset);
        EXPECT_EQ(closed, c.closesText ? 1 : 0);
    }
}

TEST(CardRegistryTest, PreselectionsSkipWhatNamesNoChoice) {
    EXPECT_EQ(CardRegistry::selectSelection("1,,3", 4), QList<int>({1, 3}));
    EXPECT_TRUE(CardRegistry::selectSelection("", 4).isEmpty());
    EXPECT_EQ(CardRegistry::selectSelection("x,2,9,-1", 4), QList<int>({2}));

    models::QuizRadioMessage radio;
    radio.info.options = {{1, "a", 0, 10}, {2, "b", 1, 11}};
    radio.index = {11};
    EXPECT_EQ(CardRegistry::radioSelection(radio), 1);
    radio.index = {12};
    EXPECT_EQ(CardRegistry::radioSelection(radio), std::nullopt);
}

TEST(CardRegistryTest, MatrixSlotsSkipItemsWithoutNodeData) {
    const Json matrix = {{"author", {{"id", -1}}},
                         {"id", "m"},
                         {"type", 223},
                         {"returnable", false},
                         {"nodeId", 4},
                         {"info",
                          {{"text", "矩阵"},
                           {"nodeId", 4},
                           {"nodeType", 223},
                           {"items",
                            {{{"text", "单选"},
                              {"nodeType", 209},
                              {"nodeData",
                               {{"text", "q"},
                                {"nodeId", 41},
                                {"nodeType", 209},
                                {"jsonId", 1},
                                {"dimId", "D"},
                                {"options", Json::array()}}}},
                             {{"text", "无数据"}, {"nodeType", 201}},
                             {{"text", "日期"},
                              {"nodeType", 204},
                              {"nodeData",
                               {{"text", "d"},
                                {"nodeId", 42},
                                {"nodeType", 204},
                                {"dateType", 2},
                                {"showType", 1},
                                {"key", "birthday"}}}}}}}}};
    const auto answerSlots =
        CardRegistry::buildMatrixCategories(models::MatrixMessage::fromJson(matrix));
    ASSERT_EQ(answerSlots.size(), 2);
    const auto& scored = std::get<models::NextQuizData>(answerSlots[0]);
    EXPECT_EQ(scored.nodeId, 41);
    EXPECT_EQ(scored.dimId, "D");
    EXPECT_EQ(scored.score, -1);
    const auto& plain = std::get<models::CategoryItemData>(answerSlots[1]);
    EXPECT_EQ(plain.nodeId, 42);
    EXPECT_EQ(plain.key, "birthday");
    EXPECT_EQ(plain.text, "日期");
}

TEST(CardRegistryTest, TypesWithoutABuilderGetAPlaceholderAndBuildersCanBeAdded) {
    auto text = std::make_shared<models::TextMessage>();
    text->returnable = true;
    text->nodeId = 5;
    chat::CardBuildContext context;
    context.payload = {{"content", "呼吸练习"}};
    context.message = text;
    int next = 0;
    context.callbacks.next = [&] { ++next; };
    std::unique_ptr<QWidget> card(CardRegistry::instance().build(100, context).card);
    EXPECT_EQ(card->findChild<QLabel*>()->text(), "呼吸练习");
    auto* bar = card->findChild<chat::CardActionBar*>();
    ASSERT_TRUE(bar);
    ASSERT_EQ(bar->buttons().size(), 2);
    EXPECT_EQ(bar->buttons()[0]->text(), "上一步");
    bar->buttons()[1]->click();
    EXPECT_EQ(next, 1);

    chat::CardBuildContext bare;
    bare.message = std::make_shared<models::TextMessage>();
    std::unique_ptr<QWidget> plain(CardRegistry::placeholderFor(bare).card);
    EXPECT_EQ(plain->findChild<QLabel*>()->text(), "100");
    EXPECT_FALSE(plain->findChild<chat::CardActionBar*>());

    // The registry is process-wide and keeps what an earlier run added: a type no one has yet.
    qint64 unused = 9998;
    while (CardRegistry::instance().hasBuilder(unused)) ++unused;
    CardRegistry::instance().registerBuilder(unused, [](const chat::CardBuildContext&) {
        return chat::CardRenderResult{new QLabel("own"), CardPresentationSpec::expanded()};
    });
    std::unique_ptr<QWidget> own(CardRegistry::instance().build(unused, bare).card);
    EXPECT_EQ(qobject_cast<QLabel*>(own.get())->text(), "own");
}

TEST(CardViewStateModelTest, ResolvesTheStage) {
    using chat::CardStage;
    const auto longText = [](int n) {
        models::CardTextMessage m;
        m.content = QString(n, QChar(u'字'));
        return m;
    };
    const auto categories = [](int n) { return QList<models::CategoryItemData>(n); };
    struct Case {
        const char* name;
        bool messages;
        chat::CardViewStateModel model;
        CardStage stage;
    };
    std::vector<Case> cases;
    {
        chat::CardViewStateModel m;
        m.isStreaming = true;
        m.cardTextMessage = longText(400);
        cases.push_back(
            {"streaming without stream or messages", false, m, CardStage::anchoredFooter});
        m.summaryStream = std::make_shared<models::StreamTextMessage>();
        cases.push_back({"a summary streams", false, m, CardStage::timeline});
    }
    {
        chat::CardViewStateModel m;
        m.isStreaming = true;
        m.isRecognizing = true;
        m.presentation = CardPresentationSpec::inlined();
        cases.push_back({"recognising", true, m, CardStage::inlineFooter});
        m.isRecognizing = false;
        cases.push_back({"messages stream", true, m, CardStage::timeline});
    }
    {
        chat::CardViewStateModel m;
        m.presentation = CardPresentationSpec::inlined();
        m.preCategories = categories(3);
        cases.push_back({"three categories inline", false, m, CardStage::inlineFooter});
        m.preCategories = categories(4);
        cases.push_back({"four categories", false, m, CardStage::anchoredFooter});
        m.preCategories.clear();
        m.cardTextMessage = longText(351);
        cases.push_back({"a long card text", false, m, CardStage::anchoredFooter});
        m.presentation.reset();
        m.cardTextMessage.reset();
        cases.push_back({"no presentation", false, m, CardStage::anchoredFooter});
    }
    for (const Case& c : cases) {
        EXPECT_EQ(chat::resolveCardStage(c.messages, c.model), c.stage) << c.name;
    }
    chat::CardViewStateModel m;
    m.textCardState = 1;
    EXPECT_FALSE(m.hasTextCard());
    m.cardTextMessage = longText(1);
    EXPECT_TRUE(m.hasTextCard());
    m.isStreaming = true;
    m.preCategories = categories(2);
    m.summaryStream = std::make_shared<models::StreamTextMessage>();
    m.clearSummaryStream();
    EXPECT_FALSE(m.summaryStream);
    EXPECT_FALSE(m.isStreaming);
    EXPECT_TRUE(m.preCategories.isEmpty());
}

}  // namespace
