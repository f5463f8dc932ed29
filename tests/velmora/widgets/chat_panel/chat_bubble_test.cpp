#include "velmora/widgets/chat_panel/chat_bubble.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QTest>

#include "framework/config/application.h"
#include "framework/widgets/wrapping_text_view.h"
#include "support/log_capture.h"
#include "velmora/core/scenario/models/scenario_ui_document.h"
#include "velmora/core/scenario/runtime/scenario_runtime_controller.h"
#include "velmora/core/scenario/velmic_scenario.h"
#include "velmora/core/session/session_column_codec.h"
#include "velmora/widgets/chat_panel/business_artifact_panel.h"
#include "velmora/widgets/chat_panel/chat_bubble_rules.h"
#include "velmora/widgets/citation/citation_aware_markdown.h"
#include "velmora/widgets/common/chat_item_view_state.h"
#include "velmora/widgets/output/output_block_widgets.h"
#include "velmora/widgets/part_widgets/file_part_widget.h"
#include "velmora/widgets/part_widgets/part_widget_registry.h"
#include "velmora/widgets/scenario_ui/scenario_ui_renderer.h"
#include "widgets/markdown/markdown_document.h"

namespace {

using framework::Json;
using velmora::ChatBubble;
using velmora::ChatBubbleInput;
using velmora::ChatItemViewState;
using velmora::ChatMessage;

ChatMessage bubbleMessage(const QString& role, const QString& content, const QString& id = "m1") {
    ChatMessage m;
    m.id = id;
    m.role = role;
    m.content = content;
    m.timestamp = QDateTime(QDate(2026, 3, 1), QTime(9, 0));
    return m;
}

ChatMessage withMetadata(ChatMessage m, const Json& metadata) {
    m.metadata = metadata;
    return m;
}

const Json envelope{{"blocks", {Json{{"type", "text"}, {"content", "block"}}}}};

// A scenario renderer that records the contexts it builds from and shows a marker label.
class RecordingScenarioRenderer final : public velmora::IScenarioUiRenderer {
public:
    QWidget* build(const velmora::ScenarioUiRenderContext& context) override {
        contexts.push_back(context);
        auto* label = new QLabel(QStringLiteral("scenario panel"));
        label->setObjectName(QStringLiteral("recordedScenario"));
        return label;
    }
    std::vector<velmora::ScenarioUiRenderContext> contexts;
};

// A bubble laid out at a realistic width, shown offscreen; without a scenario renderer unless
// the test is a ScenarioBubbleTest.
class ChatBubbleTest : public ::testing::Test {
protected:
    explicit ChatBubbleTest(bool withRenderer = false)
        : bubble(withRenderer ? &renderer : nullptr, nullptr) {}

    RecordingScenarioRenderer renderer;
    ChatBubble bubble;
    ChatItemViewState state;

    void show(const ChatMessage& m, bool streaming = false) {
        bubble.bind(ChatBubbleInput{m, streaming}, state);
        bubble.resize(720, bubble.heightForWidth(720));
        bubble.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&bubble));
    }
    template <class T>
    QList<T*> visible() const {
        QList<T*> out;
        for (T* w : bubble.findChildren<T*>())
            if (w->isVisibleTo(&bubble)) out << w;
        return out;
    }
    QStringList texts() const {
        QStringList out;
        for (QLabel* l : visible<QLabel>())
            if (!l->text().isEmpty()) out << l->text();
        return out;
    }
    QLabel* named(const QString& name) const { return bubble.findChild<QLabel*>(name); }
};

TEST_F(ChatBubbleTest, AUserBubbleShowsTheDisplayTextAndItsAttachments) {
    show(withMetadata(bubbleMessage("user", "prompt injected for the model"),
                      Json{{"careMurnInput", {{"displayContent", "  你好 "}}}}));
    const QLabel* userText = named("userText");
    ASSERT_NE(userText, nullptr);
    EXPECT_EQ(userText->text(), QStringLiteral("你好"));

    show(withMetadata(
        bubbleMessage("user", "  ", "m2"),
        Json{{"attachments", {Json{{"name", "a.pdf"}, {"url", "C:/a.pdf"}}, "skip"}}}));
    EXPECT_EQ(bubble.findChild<QWidget*>("userText"), nullptr);
    ASSERT_EQ(visible<velmora::FilePartWidget>().size(), 1);
    EXPECT_EQ(visible<velmora::FilePartWidget>()[0]->card(),
              velmora::FilePartWidget::Card::missing);
}

TEST_F(ChatBubbleTest, AUserTextWithALongUnbrokenRunWrapsInsideTheBubble) {
    const QString run(300, u'a');
    show(bubbleMessage("user", QStringLiteral("see https://example.org/") + run));
    auto* text = bubble.findChild<framework::WrappingTextView*>(QStringLiteral("userText"));
    ASSERT_NE(text, nullptr) << "a label would cut the run off";
    QWidget* frame = bubble.findChild<QWidget*>(QStringLiteral("userBubble"));
    EXPECT_EQ(bubble.width(), 720);
    EXPECT_LE(frame->mapTo(&bubble, QPoint(frame->width(), 0)).x(), 720);
    // The run of letters is wider than the bubble: it goes on over further lines.
    const QFontMetrics metrics = text->fontMetrics();
    const int lines = text->height() / metrics.lineSpacing();
    EXPECT_GE(lines, 2 + metrics.horizontalAdvance(run) / text->width());

    // A short text keeps a bubble that hugs it: its 14-pixel margins and the text.
    show(bubbleMessage("user", QStringLiteral("hi"), "m2"));
    frame = bubble.findChild<QWidget*>(QStringLiteral("userBubble"));
    EXPECT_LE(frame->width(), 28 + 2 + metrics.horizontalAdvance(QStringLiteral("hi")));

    // Chinese text breaks between its characters: a label wraps it as well.
    show(bubbleMessage("user", QString(80, u'字'), "m3"));
    EXPECT_NE(named("userText"), nullptr);
}

// A message waiting to be written says so under it, with the cause as its tooltip, on either
// side, and the mark goes when the same message is bound saved.
TEST_F(ChatBubbleTest, AnUnsavedMessageIsMarkedUntilItIsSaved) {
    const QString cause = QStringLiteral("磁盘空间已满");
    for (const char* role : {"user", "assistant"}) {
        SCOPED_TRACE(role);
        ChatMessage m = bubbleMessage(role, QStringLiteral("问一"), role);
        m.saveFailure = cause;
        show(m);
        const QLabel* mark = named("unsavedMark");
        ASSERT_NE(mark, nullptr);
        EXPECT_TRUE(mark->isVisibleTo(&bubble));
        EXPECT_TRUE(mark->text().contains(QStringLiteral("未保存")));
        EXPECT_EQ(mark->toolTip(), cause);
        const int markedHeight = bubble.heightForWidth(720);
        m.saveFailure.reset();
        show(m);
        EXPECT_EQ(named("unsavedMark"), nullptr);
        EXPECT_LT(bubble.heightForWidth(720), markedHeight) << "the mark's room is given back";
    }
}

TEST_F(ChatBubbleTest, BodiesByRole) {
    show(bubbleMessage("tool", QString(250, u'a')));
    EXPECT_EQ(named("toolText")->text(), QString(200, u'a') + QStringLiteral("..."));
    show(bubbleMessage("tool", QString(200, u'b'), "m2"));
    EXPECT_EQ(named("toolText")->text(), QString(200, u'b'));
    show(bubbleMessage("assistant", QString(), "m3"), true);
    EXPECT_EQ(named("placeholder")->text(), QStringLiteral("..."));
    show(bubbleMessage("assistant", QString(), "m3"), false);
    EXPECT_EQ(named("placeholder"), nullptr);
    ASSERT_EQ(visible<velmora::CitationAwareMarkdown>().size(), 1);
    EXPECT_TRUE(visible<velmora::CitationAwareMarkdown>()[0]->content().isEmpty());
    show(bubbleMessage("system", QStringLiteral("  <b>plain</b>  "), "m4"));
    EXPECT_TRUE(texts().contains(QStringLiteral("<b>plain</b>")));
}

TEST_F(ChatBubbleTest, ReasoningShowsLiveThenAsATileAndNeverBesideToolCalls) {
    EXPECT_EQ(velmora::_estimateReasoningTime(QString(10, u'x')), QStringLiteral("1s"));
    EXPECT_EQ(velmora::_estimateReasoningTime(QString(225, u'x')), QStringLiteral("2s"));
    EXPECT_EQ(velmora::_estimateReasoningTime(QString(8999, u'x')), QStringLiteral("1m 0s"));
    EXPECT_EQ(velmora::_estimateReasoningTime(QString(300000, u'x')), QStringLiteral("33m 20s"));
    EXPECT_EQ(velmora::_estimateReasoningTime(QString(2000000, u'x')), QStringLiteral("166m 39s"));

    ChatMessage thinking = bubbleMessage("assistant", QString());
    thinking.reasoningContent = QStringLiteral("let me see");
    thinking.isThinking = true;
    show(thinking, true);
    EXPECT_TRUE(texts().contains(QStringLiteral("思考中...")));
    EXPECT_EQ(named("liveReasoning")->text(), QStringLiteral("let me see"));
    // Neither a body nor a placeholder while the reasoning shows and the content is empty.
    EXPECT_EQ(named("placeholder"), nullptr);

    thinking.isThinking = false;
    show(thinking);
    EXPECT_FALSE(texts().contains(QStringLiteral("思考中...")));
    EXPECT_EQ(named("reasoningTitle")->text(), QStringLiteral("思考了约 1s"));
    EXPECT_FALSE(named("reasoningText")->isVisibleTo(&bubble));

    ChatMessage calling = thinking;
    calling.id = "m2";
    calling.isThinking = true;
    calling.toolCalls = QList<Json>{Json{{"id", "c1"}}};
    show(calling);
    EXPECT_EQ(named("reasoningTitle"), nullptr);
    EXPECT_FALSE(texts().contains(QStringLiteral("思考中...")));
}

TEST_F(ChatBubbleTest, TheReasoningTileKeepsItsStateAcrossRecyclingAndStreamingKeepsTheBody) {
    ChatMessage m = bubbleMessage("assistant", QStringLiteral("Answer"));
    m.reasoningContent = QString(300, u'r');
    show(m);
    const int collapsed = bubble.heightForWidth(720);
    QLabel* title = named("reasoningTitle");
    QTest::mouseClick(title, Qt::LeftButton);
    EXPECT_TRUE(bubble.viewState().reasoningExpanded);
    EXPECT_GT(bubble.heightForWidth(720), collapsed);

    const ChatItemViewState kept = bubble.viewState();
    bubble.reset();
    show(bubbleMessage("assistant", QStringLiteral("other"), "m9"));
    EXPECT_FALSE(bubble.viewState().reasoningExpanded);
    bubble.reset();
    bubble.bind(ChatBubbleInput{m}, kept);
    EXPECT_TRUE(named("reasoningText")->isVisibleTo(&bubble));

    // A streamed answer updates the same markdown view, which only grows its tail.
    ChatMessage streaming = bubbleMessage("assistant", QStringLiteral("Hello"), "s1");
    show(streaming, true);
    auto* body = visible<velmora::CitationAwareMarkdown>().value(0);
    ASSERT_NE(body, nullptr);
    const int before = bubble.heightForWidth(720);
    streaming.content += QStringLiteral("\n\nA second paragraph arrives.");
    bubble.bind(ChatBubbleInput{streaming, true}, state);
    EXPECT_EQ(visible<velmora::CitationAwareMarkdown>().value(0), body);
    EXPECT_GT(bubble.heightForWidth(720), before);
}

// Each bind shows the message's trimmed text, whether it grew at its end (white space at either
// end coming and going) or was replaced by another.
TEST_F(ChatBubbleTest, AStreamedTextShowsAsItsTrimmedWholeAfterEveryBind) {
    ChatMessage streaming = bubbleMessage("assistant", QStringLiteral("  Hello"), "s2");
    show(streaming, true);
    auto* body = visible<velmora::CitationAwareMarkdown>().value(0);
    ASSERT_NE(body, nullptr);
    for (const QString& text :
         {QStringLiteral("  Hello "), QStringLiteral("  Hello \n\n"),
          QStringLiteral("  Hello \n\nWorld"), QStringLiteral("  Hello \n\nWorld **bold**"),
          QStringLiteral("Replaced"), QStringLiteral("Replaced text\n")}) {
        streaming.content = text;
        bubble.bind(ChatBubbleInput{streaming, true}, state);
        ASSERT_EQ(visible<velmora::CitationAwareMarkdown>().value(0), body);
        EXPECT_EQ(body->markdown(), text.trimmed());
        EXPECT_EQ(widgets::MarkdownDocument::normalized(body->content()), text.trimmed());
    }
}

// Streamed in small chunks, the bubble's height after every bind is the height of the whole
// text bound at once; it tells the host of a change exactly when its height changed (most chunks
// leave the line count as it was).
TEST_F(ChatBubbleTest, AStreamedBubbleKnowsItsHeightAfterEveryChunk) {
    const QString answer = QStringLiteral(
        "A first paragraph that wraps over more than one line at this width, so that chunks "
        "land inside a line and at its end.\n\n- one\n- two items\n\n```cpp\nint x = 1;\n"
        "int y = 2;\n```\n\n| a | b |\n|---|---|\n| 1 | 2 |\n\nThe end.");
    ChatMessage streaming = bubbleMessage("assistant", answer.first(4), "s3");
    show(streaming, true);
    int told = 0;
    QObject::connect(&bubble, &ChatBubble::contentHeightChanged, [&told] { ++told; });
    int changes = 0;
    int chunks = 0;
    for (qsizetype at = 4; at < answer.size(); at += 4, ++chunks) {
        streaming.content = answer.first(std::min(answer.size(), at + 4));
        const int before = bubble.heightForWidth(720);
        const int toldBefore = told;
        bubble.bind(ChatBubbleInput{streaming, true}, state);
        ChatBubble whole(nullptr, nullptr);
        whole.bind(ChatBubbleInput{streaming, true}, {});
        const int height = bubble.heightForWidth(720);
        EXPECT_EQ(height, whole.heightForWidth(720)) << at;
        if (height != before) {
            ++changes;
            EXPECT_GT(told, toldBefore) << at;
        }
    }
    EXPECT_GT(changes, 3);
    EXPECT_LT(told, chunks / 2);
}

TEST_F(ChatBubbleTest, AHiddenBubbleKnowsItsHeight) {
    ChatBubble hidden(nullptr, nullptr);
    hidden.bind(ChatBubbleInput{bubbleMessage("assistant", QStringLiteral("one line"))}, state);
    const int one = hidden.heightForWidth(600);
    hidden.bind(
        ChatBubbleInput{bubbleMessage("assistant", QStringLiteral("# Title\n\n") +
                                                       QString(800, u'w').replace(u'w', "word "))},
        state);
    EXPECT_GT(one, 0);
    EXPECT_GT(hidden.heightForWidth(600), one * 3);
    EXPECT_GT(hidden.heightForWidth(300), hidden.heightForWidth(600));
}

TEST_F(ChatBubbleTest, StructuredOutputsShowTheirBlocksOrTheArtifactPanel) {
    struct Case {
        Json record;
        int blocks;
        bool body;
        std::optional<QString> panelTitle;
        std::optional<QString> panelSubtitle;
    };
    const Case cases[] = {
        {Json{{"status", "completed"}, {"envelope", envelope}, {"renderPolicy", "hide_raw_json"}},
         1, false, std::nullopt, std::nullopt},
        {Json{{"status", "completed"}, {"parsedData", envelope}}, 1, true, std::nullopt,
         std::nullopt},
        {Json{{"status", "completed"},
              {"envelope", envelope},
              {"envelopeParsedSuccessfully", false},
              {"eventName", "E"},
              {"schemaId", "S"}},
         0, true, QStringLiteral("E"), QStringLiteral("结构化业务产物")},
        {Json{{"status", "completed"}, {"envelopeParsedSuccessfully", false}, {"schemaId", "S"}}, 0,
         true, QStringLiteral("S"), QStringLiteral("结构化业务产物")},
        {Json{
             {"status", "completed"}, {"envelopeParsedSuccessfully", false}, {"scenarioName", "N"}},
         0, true, QStringLiteral("N"), QStringLiteral("结构化业务产物")},
        {Json{{"status", "validation_failed"}, {"errors", {"bad"}}}, 0, true, QStringLiteral("m1"),
         QStringLiteral("结构化结果校验失败")},
        {Json{{"status", "running"}}, 0, true, std::nullopt, std::nullopt},
    };
    for (const Case& c : cases) {
        bubble.reset();
        show(withMetadata(bubbleMessage("assistant", QStringLiteral("raw")),
                          Json{{"structuredOutput", c.record}}));
        EXPECT_EQ(visible<velmora::OutputBlockCard>().size(), c.blocks) << c.record.dump();
        EXPECT_EQ(visible<velmora::CitationAwareMarkdown>().size(), c.body ? 1 : 0)
            << c.record.dump();
        const QList<velmora::BusinessArtifactPanel*> panels =
            visible<velmora::BusinessArtifactPanel>();
        ASSERT_EQ(panels.size(), c.panelTitle ? 1 : 0) << c.record.dump();
        if (!c.panelTitle) continue;
        EXPECT_EQ(panels[0]->titleLabel()->text(), *c.panelTitle);
        EXPECT_EQ(panels[0]->subtitleLabel()->text(), *c.panelSubtitle);
    }
    // A "scenarioUi" text ends the search for a UI: only an accepted status gives a panel.
    bubble.reset();
    show(withMetadata(bubbleMessage("assistant", QStringLiteral("raw")),
                      Json{{"scenarioUi", "text"},
                           {"structuredOutput", {{"status", "running"}, {"ui", Json::object()}}}}));
    EXPECT_TRUE(visible<velmora::BusinessArtifactPanel>().isEmpty());
    // Shown reasoning, empty content and a UI map: the reasoning only.
    ChatMessage reasoning = withMetadata(bubbleMessage("assistant", QString(), "m5"),
                                         Json{{"scenarioUi", Json::object()}});
    reasoning.reasoningContent = QStringLiteral("why");
    show(reasoning);
    EXPECT_TRUE(visible<velmora::BusinessArtifactPanel>().isEmpty());
    EXPECT_TRUE(visible<velmora::CitationAwareMarkdown>().isEmpty());
}

// A bubble given the recording renderer.
class ScenarioBubbleTest : public ChatBubbleTest {
protected:
    ScenarioBubbleTest() : ChatBubbleTest(true) {}
};

TEST_F(ScenarioBubbleTest, TheGivenRendererGetsTheContextWithoutAController) {
    const Json ui{{"type", "form"}, {"fields", Json::array()}};
    // The chat runs a scenario, yet a document restored from a message gets no controller.
    velmora::ScenarioRuntimeController chatController;
    ChatBubbleInput input{withMetadata(bubbleMessage("assistant", QStringLiteral("raw"), "m9"),
                                       Json{{"scenarioUi", ui},
                                            {"structuredOutput",
                                             {{"status", "completed"},
                                              {"scenarioId", "intake"},
                                              {"scenarioName", "问诊"},
                                              {"parsedData", {{"age", 40}}},
                                              {"rawText", "raw"},
                                              {"renderPolicy", "showText"}}}})};
    input.scenarioController = &chatController;
    input.attachmentRoots.folders = {QStringLiteral("/accounts/7")};
    bubble.bind(input, state);
    ASSERT_EQ(renderer.contexts.size(), 1u);
    const velmora::ScenarioUiRenderContext& c = renderer.contexts[0];
    ASSERT_TRUE(c.scenario && c.spec && c.message && c.metadata && c.data);
    EXPECT_EQ(c.scenario->id, QStringLiteral("intake"));
    EXPECT_EQ(c.scenario->name, QStringLiteral("问诊"));
    EXPECT_EQ(c.scenario->location, QStringLiteral("message://m9"));
    EXPECT_EQ(c.scenario->scenarioType, 0);
    EXPECT_FALSE(c.scenario->isOfficial);
    ASSERT_TRUE(c.scenario->outputContract);
    EXPECT_TRUE(c.scenario->outputContract->isDefault());
    EXPECT_EQ(c.scenario->ui, ui);
    EXPECT_EQ(c.message->id, QStringLiteral("m9"));
    EXPECT_EQ(c.metadata->value("scenarioId", ""), "intake");
    EXPECT_EQ(*c.data, (Json{{"age", 40}}));
    EXPECT_EQ(c.rawText, QStringLiteral("raw"));
    EXPECT_EQ(c.renderPolicy, QStringLiteral("showText"));
    // Restored from the message's metadata: no controller, so nothing the panel does writes.
    EXPECT_TRUE(c.runtimeController.isNull());
    EXPECT_EQ(c.localImageRoots.folders, QStringList{QStringLiteral("/accounts/7")});
    EXPECT_NE(bubble.findChild<QLabel*>(QStringLiteral("recordedScenario")), nullptr);
    EXPECT_TRUE(visible<velmora::BusinessArtifactPanel>().isEmpty());
}

TEST_F(ScenarioBubbleTest, TheSpecIsTheDocumentsFlatFormAndARefusedOneLeavesTheFlatPanel) {
    const Json good{{"type", "form"}, {"title", "问诊表"}};
    // A legacy "compact" that is no boolean: the flat spec's reader refuses it.
    const Json mistyped{{"type", "form"}, {"title", "问诊表"}, {"compact", "yes"}};
    for (const Json& ui : {good, mistyped}) {
        bubble.reset();
        show(withMetadata(
            bubbleMessage("assistant", QStringLiteral("raw"), "m11"),
            Json{{"scenarioUi", ui},
                 {"structuredOutput", {{"status", "completed"}, {"errors", {"earlier"}}}}}));
    }
    ASSERT_EQ(renderer.contexts.size(), 2u);
    const velmora::ScenarioUiRenderContext& fine = renderer.contexts[0];
    ASSERT_TRUE(fine.spec);
    EXPECT_EQ(fine.spec->title, QStringLiteral("问诊表"));
    EXPECT_EQ(fine.errors, QList<QString>{QStringLiteral("earlier")});
    const velmora::ScenarioUiRenderContext& refused = renderer.contexts[1];
    ASSERT_TRUE(refused.spec && refused.document);
    EXPECT_EQ(refused.spec->renderer, QStringLiteral("builtin.business_artifact_panel"));
    ASSERT_EQ(refused.errors.size(), 2);
    EXPECT_EQ(refused.errors[0], QStringLiteral("earlier"));
    EXPECT_TRUE(refused.errors[1].contains(QStringLiteral("compact")))
        << refused.errors[1].toStdString();

    // Without a renderer the refused document still draws as the flat panel.
    ChatBubble plain(nullptr, nullptr);
    plain.bind(
        ChatBubbleInput{withMetadata(
            bubbleMessage("assistant", QStringLiteral("raw"), "m11"),
            Json{{"scenarioUi", mistyped}, {"structuredOutput", {{"status", "completed"}}}})},
        state);
    EXPECT_EQ(plain.findChildren<velmora::BusinessArtifactPanel*>().size(), 1);
    EXPECT_EQ(renderer.contexts.size(), 2u);
}

TEST_F(ScenarioBubbleTest, RebuiltBubblesShareTheDecodedDocumentAndAnOversizedOneIsDropped) {
    Json components = Json::array();
    for (int i = 0; i < velmora::ScenarioUiDocument::kMaxNodes; ++i)
        components.push_back(Json::object());
    const Json small{{"kind", "scenarioApp"}, {"layoutPreset", "dashboard"}};
    const Json huge{{"kind", "scenarioApp"}, {"components", components}};
    for (const Json& ui : {small, small, huge}) {
        bubble.reset();
        show(withMetadata(
            bubbleMessage("assistant", QStringLiteral("raw"), "m10"),
            Json{{"scenarioUi", ui}, {"structuredOutput", {{"status", "completed"}}}}));
    }
    ASSERT_EQ(renderer.contexts.size(), 3u);
    ASSERT_NE(renderer.contexts[0].document, nullptr);
    EXPECT_EQ(renderer.contexts[0].document->json(), small);
    EXPECT_EQ(renderer.contexts[0].document, renderer.contexts[1].document);
    EXPECT_EQ(renderer.contexts[2].document, nullptr);
}

// A stored message whose scenario UI nests 100,000 deep: its metadata column is refused with the
// reason, and the bubble draws no scenario panel.
TEST_F(ChatBubbleTest, AStoredScenarioUiNestedTooDeepLeavesThePlainTextAndTheReason) {
    const QString deep = QString(100000, u'[') + QString(100000, u']');
    const QString stored = QStringLiteral(R"({"structuredOutput":{"status":"completed"},)") +
                           QStringLiteral(R"("scenarioUi":{"screens":)") + deep + "}}";
    testing_support::LogCapture log;
    ChatMessage m = bubbleMessage("assistant", QStringLiteral("原文"), "m12");
    m.metadata = velmora::session_columns::decodeMap(stored);
    EXPECT_FALSE(m.metadata);
    EXPECT_TRUE(log.contains(QStringLiteral("nested deeper than 64 levels")))
        << log.lines().join('\n').left(300).toStdString();
    EXPECT_FALSE(velmora::scenarioUiContext(m));
    show(m);
    EXPECT_TRUE(visible<velmora::BusinessArtifactPanel>().isEmpty());
}

TEST(PartWidgetRegistryTest, ElevenTypesAndAFallbackCardForTheRest) {
    velmora::PartWidgetRegistry::_builders().clear();
    EXPECT_FALSE(velmora::PartWidgetRegistry::getBuilder(QStringLiteral("file")));
    velmora::MessagePart odd;
    odd.type = QStringLiteral("diff");
    odd.metadata = Json{{"k", 1}};
    std::unique_ptr<QWidget> card(velmora::PartWidgetRegistry::build({}, odd));
    EXPECT_EQ(velmora::PartWidgetRegistry::_builders().size(), 11);
    QStringList shown;
    for (QLabel* l : card->findChildren<QLabel*>()) shown << l->text();
    EXPECT_TRUE(shown.contains(QStringLiteral("Unknown Part Type: diff")));
    EXPECT_TRUE(shown.contains(QStringLiteral("Metadata: {k: 1}")));
    odd.type = QStringLiteral("File");
    odd.metadata.reset();
    std::unique_ptr<QWidget> unknown(velmora::PartWidgetRegistry::build({}, odd));
    shown.clear();
    for (QLabel* l : unknown->findChildren<QLabel*>()) shown << l->text();
    EXPECT_EQ(shown.filter(QStringLiteral("Metadata")).size(), 0);
}

}  // namespace
