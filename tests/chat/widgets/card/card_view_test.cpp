// The card view answering the stand-in's chat node: option presses through the shared throttle,
// one rebuild per burst of frames, and a view that goes while a speech reply is written.
#include "chat/widgets/card/card_view.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QBackingStore>
#include <QDir>
#include <QLabel>
#include <QPaintEvent>
#include <QPushButton>
#include <QScrollArea>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QVBoxLayout>
#include <QWindow>
#include <algorithm>

#include "chat/manager/chat_mgr.h"
#include "chat/support/chat_gateway_test.h"
#include "chat/support/silent_speaker.h"
#include "chat/widgets/card/arithmetic_card.h"
#include "chat/widgets/card/card_registry.h"
#include "chat/widgets/card/card_runtime.h"
#include "chat/widgets/card/options_card.h"
#include "chat/widgets/card/speech_file_store.h"
#include "chat/widgets/card/sub_widgets/card_option_button.h"
#include "chat/widgets/card/sub_widgets/card_stage.h"
#include "chat/widgets/card/sub_widgets/card_text_input_field.h"
#include "chat/widgets/card/sub_widgets/document_scan_flow.h"
#include "chat/widgets/card/text_input_card.h"
#include "chat/widgets/card/text_markdown_cards.h"
#include "chat/widgets/card/top_summarize_widget.h"
#include "chat/widgets/message/auto_refresh_widget.h"
#include "framework/config/application.h"
#include "framework/data/sharedpref/chat_preference_helper.h"
#include "framework/platform/keyed_throttle.h"
#include "framework/platform/text_input_box.h"
#include "framework/widgets/common_image_view.h"
#include "models/messages/agent_ready_message.h"
#include "models/messages/question_messages.h"
#include "models/messages/stream_messages.h"
#include "models/messages/text_messages.h"
#include "support/folder_picker_double.h"
#include "support/run_task.h"
#include "widgets/agent/agent_result_card.h"
#include "widgets/agent/page/page_layout_card.h"
#include "widgets/markdown/drisk_markdown.h"

namespace {

using framework::Json;
using testing_support::waitUntil;

Json options(qint64 nodeId = 12) {
    return {{"author", {{"id", -1}, {"nickName", ""}}},
            {"id", "m-2"},
            {"chatId", 41},
            {"returnable", false},
            {"nodeId", nodeId},
            {"type", 200},
            {"multiple", false},
            {"options",
             Json::array({{{"text", "甲"}, {"type", "a"}}, {{"text", "乙"}, {"type", "b"}}})}};
}

const QString kViewTopic = QStringLiteral("onSocketMsg_11");

class CardViewTest : public chat_testing::ChatGatewayTest {
protected:
    std::unique_ptr<chat::CardView> makeView() {
        auto view = std::make_unique<chat::CardView>(chat::CardView::Options{
            .onClose = {},
            .headerRow = nullptr,
            .showType = chat::ShowType::doctor,
            .services = {.chatMgr = mgr, .picker = picker},
            .speakers = [] { return std::make_unique<chat_testing::SilentSpeaker>(); }});
        view->resize(600, 800);
        view->show();
        return view;
    }

    // The view between two buttons of its window, as the app bar and the side bar stand around
    // it; the window active.
    chat::CardView* framedView() {
        _window = std::make_unique<QWidget>();
        auto* column = new QVBoxLayout(_window.get());
        column->addWidget(new QPushButton(QStringLiteral("返回"), _window.get()));
        auto* view = new chat::CardView(
            {.onClose = {},
             .headerRow = nullptr,
             .showType = chat::ShowType::doctor,
             .services = {.chatMgr = mgr, .picker = picker},
             .speakers = [] { return std::make_unique<chat_testing::SilentSpeaker>(); }},
            _window.get());
        column->addWidget(view, 1);
        column->addWidget(new QPushButton(QStringLiteral("首页"), _window.get()));
        _window->resize(600, 860);
        _window->show();
        _window->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(_window.get()));
        return view;
    }

    // On the shown card's buttons the arrows walk those buttons in reading order and stop at the
    // first and the last, never reaching the buttons around the card.
    static void expectArrowsStayInTheCard(QWidget* card) {
        ASSERT_NE(card, nullptr);
        QList<QAbstractButton*> stops;
        for (auto* b : card->findChildren<QAbstractButton*>()) {
            if ((b->focusPolicy() & Qt::TabFocus) && b->isEnabled() && b->isVisibleTo(card))
                stops.append(b);
        }
        ASSERT_FALSE(stops.isEmpty());
        struct Step {
            qsizetype from;
            Qt::Key key;
            qsizetype to;
        };
        const qsizetype last = stops.size() - 1;
        QList<Step> steps = {{0, Qt::Key_Up, 0},
                             {0, Qt::Key_Left, 0},
                             {last, Qt::Key_Down, last},
                             {last, Qt::Key_Right, last}};
        if (last >= 1)
            steps.append({{0, Qt::Key_Down, 1}, {0, Qt::Key_Right, 1}, {1, Qt::Key_Up, 0}});
        const auto name = [](QWidget* w) {
            auto* b = qobject_cast<QAbstractButton*>(w);
            return w ? (w->metaObject()->className() + QStringLiteral(" ") +
                        (b ? b->text() : QString()))
                           .toStdString()
                     : std::string("nothing");
        };
        for (const Step& step : steps) {
            stops[step.from]->setFocus(Qt::TabFocusReason);
            ASSERT_EQ(QApplication::focusWidget(), stops[step.from]);
            QTest::keyClick(QApplication::focusWidget(), step.key);
            EXPECT_EQ(QApplication::focusWidget(), stops[step.to])
                << step.from << " key " << int(step.key) << " reached "
                << name(QApplication::focusWidget());
        }
    }

    std::shared_ptr<testing_support::FolderPickerDouble> picker =
        std::make_shared<testing_support::FolderPickerDouble>();
    std::unique_ptr<QWidget> _window;
};

TEST_F(CardViewTest, OptionPressesShareTheThrottleButStreamOptionsDoNot) {
    connectVerified();
    auto view = makeView();
    publish(kViewTopic, options());
    ASSERT_NE(qobject_cast<chat::OptionsCard*>(view->model().bottomWidget), nullptr);

    view->onPressedOption("a", 1, true);
    view->onPressedOption("a", 0, true);
    ASSERT_TRUE(waitForFrame(11121));
    QTest::qWait(50);
    ASSERT_EQ(framesWithCmd(11121).size(), 1);
    const Json answer = body(framesWithCmd(11121).first());
    EXPECT_EQ(answer["type"], "b");
    EXPECT_EQ(answer["text"], "乙");
    EXPECT_EQ(answer["nodeId"], -1);
    // The answered card gives way to the waiting placeholder at once.
    EXPECT_EQ(view->model().bottomWidget, view->placeholder());

    // A press for a position the options lack sends nothing; stream presses are unthrottled.
    view->onStreamPressedOption("x", 7, true);
    view->onStreamPressedOption("a", 0, true);
    view->onStreamPressedOption("b", 1, true);
    ASSERT_TRUE(waitForFrame(11121, 3));
    QTest::qWait(50);
    EXPECT_EQ(framesWithCmd(11121).size(), 3);
}

// A choice card stands at its own height below the conversation: its question and every
// option show whole, however few or many there are.
TEST_F(CardViewTest, AChoiceCardShowsItsQuestionAndEveryOptionWhole) {
    const struct {
        int options;
        bool question;
    } cases[] = {{1, true}, {2, true}, {3, false}, {3, true}, {4, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.options) + (c.question ? " with a question" : ""));
        auto view = makeView();
        Json message = options();
        message["options"] = Json::array();
        for (int i = 0; i < c.options; ++i)
            message["options"].push_back({{"text", "选项" + std::to_string(i)}, {"type", "a"}});
        if (c.question) message["text"] = "今天心情如何？";
        publish(kViewTopic, message);
        auto* card = qobject_cast<chat::OptionsCard*>(view->model().bottomWidget);
        ASSERT_TRUE(card);
        ASSERT_EQ(card->singleButtons().size(), c.options);
        const auto whole = [](QWidget* w) {
            return w->isVisible() && w->visibleRegion().boundingRect().size() == w->size();
        };
        waitUntil([&] { return std::ranges::all_of(card->singleButtons(), whole); });
        for (auto* button : card->singleButtons())
            EXPECT_TRUE(whole(button))
                << button->text().toStdString() << " shows "
                << button->visibleRegion().boundingRect().height() << " of " << button->height();
        if (c.question) {
            EXPECT_GE(card->body()->height(), card->body()->widget()->sizeHint().height());
            EXPECT_GT(card->body()->height(), 0);
        }
    }
}

TEST_F(CardViewTest, ABurstOfFramesCostsOneRebuildAndKeepsTheShellAndStage) {
    auto view = makeView();
    QCoreApplication::processEvents();
    auto* shell = view->shell();
    auto* stage = view->stageContainer();
    const int before = view->rebuildCount();
    for (int i = 0; i < 5; ++i) {
        publish(kViewTopic, {{"author", {{"id", -1}, {"nickName", ""}}},
                             {"id", "m-3"},
                             {"type", 146},
                             {"content", "想"},
                             {"isStop", false}});
    }
    EXPECT_EQ(view->rebuildCount(), before);
    QCoreApplication::processEvents();
    EXPECT_EQ(view->rebuildCount(), before + 1);
    EXPECT_EQ(view->shell(), shell);
    EXPECT_EQ(view->stageContainer(), stage);
    EXPECT_EQ(view->model().reasonById.value("m-3")->content, "想想想想想");
}

TEST_F(CardViewTest, AStreamedSummaryGrowsInOneTipsBoxAndLeavesWithTheAnswer) {
    connectVerified();
    auto view = makeView();
    auto piece = [](const char* content, bool start, bool stop) {
        return Json{{"author", {{"id", -1}, {"nickName", "小助手"}}},
                    {"id", "sum"},
                    {"type", 132},
                    {"content", content},
                    {"isStart", start},
                    {"isStop", stop}};
    };
    publish(kViewTopic, piece("第一段，", true, false));
    QCoreApplication::processEvents();
    auto* tips = view->findChild<widgets::DriskMarkdown*>(QStringLiteral("cardRobotTips"));
    ASSERT_NE(tips, nullptr);
    auto* stage = view->stageContainer();
    auto* name = view->findChild<QLabel*>(QStringLiteral("cardRobotName"));
    ASSERT_NE(name, nullptr);
    EXPECT_EQ(name->text(), "小助手");
    // The pieces of one frame go into the same box together, with no rebuild.
    const int rebuilds = view->rebuildCount();
    publish(kViewTopic, piece("第二段", false, false));
    publish(kViewTopic, piece("。", false, false));
    EXPECT_EQ(tips->content(), "第一段，");
    ASSERT_TRUE(waitUntil([&] { return tips->content() == "第一段，第二段。"; }));
    EXPECT_EQ(view->findChild<widgets::DriskMarkdown*>(QStringLiteral("cardRobotTips")), tips);
    EXPECT_EQ(view->rebuildCount(), rebuilds);

    // The stop shows the options; choosing one clears the summary and its box.
    Json stop = piece("", false, true);
    stop["options"] = Json::array({{{"text", "好的"}, {"type", "ok"}}});
    publish(kViewTopic, stop);
    QCoreApplication::processEvents();
    // The same stage takes each new bottom card and lets the previous one go.
    EXPECT_EQ(view->stageContainer(), stage);
    EXPECT_EQ(stage->footer(), view->model().bottomWidget);
    EXPECT_NE(stage->footer(), view->placeholder());
    EXPECT_EQ(view->placeholder()->parentWidget(), nullptr);
    view->onStreamPressedOption("ok", 0, true);
    ASSERT_TRUE(waitForFrame(11121));
    EXPECT_EQ(body(framesWithCmd(11121).first())["type"], "ok");
    QCoreApplication::processEvents();
    EXPECT_FALSE(view->model().summaryStream);
    EXPECT_EQ(view->findChild<widgets::DriskMarkdown*>(QStringLiteral("cardRobotTips")), nullptr);
    EXPECT_EQ(view->stageContainer(), stage);
    EXPECT_EQ(stage->footer(), view->placeholder());
}

// The streamed summary's text and its author's row stand as far inside the white box from its
// left edge as from its right one, at the scroll bar's room.
TEST_F(CardViewTest, TheSummarysTextStandsInsideItsWhiteBoxOnBothSides) {
    auto view = makeView();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(view.get()));
    publish(kViewTopic, {{"author", {{"id", -1}, {"nickName", "小助手"}}},
                         {"id", "sum"},
                         {"type", 132},
                         {"content", "## 阶段小结\n\n根据您的回答，睡眠与紧张程度值得关注。"},
                         {"isStart", true},
                         {"isStop", false}});
    QCoreApplication::processEvents();
    auto* tips = view->findChild<widgets::DriskMarkdown*>(QStringLiteral("cardRobotTips"));
    auto* name = view->findChild<QLabel*>(QStringLiteral("cardRobotName"));
    ASSERT_TRUE(tips && name);
    QWidget* viewport = view->scrollArea()->viewport();
    ASSERT_TRUE(waitUntil([&] { return tips->isVisible() && tips->height() > 0; }));
    QCoreApplication::processEvents();
    constexpr int kInset = 10;
    const QRect text(tips->mapTo(viewport, QPoint()), tips->size());
    EXPECT_EQ(text.left(), kInset);
    EXPECT_EQ(viewport->width() - 1 - text.right(), kInset);
    auto* avatar = name->parentWidget()->findChild<framework::CommonImageView*>();
    ASSERT_TRUE(avatar);
    EXPECT_EQ(avatar->mapTo(viewport, QPoint()).x(), kInset);
    EXPECT_EQ(viewport->width() - 1 - name->mapTo(viewport, QPoint(name->width() - 1, 0)).x(),
              kInset);
    // The inset is the box's own white ground, which reaches both edges.
    const QImage shown = viewport->grab().toImage();
    const int row = text.top() + 2;
    for (const int x : {0, kInset - 1, viewport->width() - kInset, viewport->width() - 1})
        EXPECT_EQ(shown.pixelColor(x, row), QColor(Qt::white)) << x;
}

// Records the height of every paint a widget takes.
class PaintHeights : public QObject {
public:
    explicit PaintHeights(QWidget* widget) { widget->installEventFilter(this); }
    QList<int> heights;

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint)
            heights.append(static_cast<QPaintEvent*>(event)->rect().height());
        return false;
    }
};

// Once the summary is taller than the view, each row it gains grows the card's body: the window
// repaints the rows that changed, not all of the summary it shows, and holds what a fresh
// painting of the view shows.
TEST_F(CardViewTest, ASummaryGrowingPastTheViewRepaintsOnlyItsNewRows) {
    auto view = makeView();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(view.get()));
    auto piece = [](const QString& content, bool start) {
        return Json{{"author", {{"id", -1}, {"nickName", "小助手"}}},
                    {"id", "sum"},
                    {"type", 132},
                    {"content", content.toStdString()},
                    {"isStart", start},
                    {"isStop", false}};
    };
    publish(kViewTopic, piece(QStringLiteral("# 总结\n"), true));
    QCoreApplication::processEvents();
    auto* tips = view->findChild<widgets::DriskMarkdown*>(QStringLiteral("cardRobotTips"));
    ASSERT_NE(tips, nullptr);
    QWidget* viewport = view->scrollArea()->viewport();
    PaintHeights painted(tips);
    QString shown = tips->content();
    int grownPast = 0;
    int largest = 0;
    for (int i = 0; i < 200 && grownPast < 12; ++i) {
        const QString more = QStringLiteral("睡眠质量较差，建议规律作息。 ");
        const int before = tips->height();
        painted.heights.clear();
        publish(kViewTopic, piece(more, false));
        shown += more;
        ASSERT_TRUE(waitUntil([&] { return tips->content() == shown; }));
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
        if (before <= viewport->height() || tips->height() == before) continue;
        ++grownPast;
        for (const int h : painted.heights) largest = std::max(largest, h);
    }
    ASSERT_EQ(grownPast, 12);
    EXPECT_LT(largest, viewport->height() / 3);
    QPaintDevice* device = view->backingStore()->paintDevice();
    ASSERT_EQ(device->devType(), QInternal::Image);
    const QImage& window = *static_cast<QImage*>(device);
    const QRect at(viewport->mapTo(view.get(), QPoint(0, 0)), viewport->size());
    EXPECT_TRUE(window.copy(at).convertToFormat(QImage::Format_RGB32) ==
                viewport->grab().toImage().convertToFormat(QImage::Format_RGB32));
}

TEST_F(CardViewTest, AViewGoneWhileASpeechReplyIsWrittenPlaysNothing) {
    auto view = makeView();
    const QByteArray sound(64 * 1024, 's');
    publish(kViewTopic, {{"author", {{"id", -1}, {"nickName", ""}}},
                         {"id", "m-4"},
                         {"type", 504},
                         {"nodeId", 1},
                         {"msgId", "s"},
                         {"originalLength", sound.size()},
                         {"bytesContent", sound.toBase64().toStdString()}});
    view.reset();
    QTest::qWait(200);
    EXPECT_TRUE(QDir(chat::SpeechFileStore::directory()).entryList(QDir::Files).isEmpty());
}

TEST_F(CardViewTest, CategoryTilesToggleFromTwoAndKeepTheirWidgets) {
    auto view = makeView();
    auto category = [](qint64 node, const char* text, const char* value) {
        return models::CategoryItemData::fromJson(
            {{"nodeId", node}, {"icon", ""}, {"text", text}, {"key", "k"}, {"value", value}});
    };
    auto tiles = [&] {
        QStringList out;
        for (auto* tile : view->findChildren<chat::TopSummarizeWidget*>())
            if (!tile->isHidden()) out << tile->value();
        return out;
    };
    auto toggle = [&] {
        return view->findChild<QPushButton*>(QStringLiteral("cardCategoryToggle"));
    };
    view->safeSetState([&] { view->model().preCategories = {category(1, " 年龄", " 30")}; });
    QCoreApplication::processEvents();
    EXPECT_EQ(tiles(), QStringList{"30"});
    EXPECT_EQ(toggle(), nullptr);

    view->safeSetState([&] { view->model().preCategories.append(category(2, "性别", "女")); });
    QCoreApplication::processEvents();
    EXPECT_EQ(tiles(), QStringList{"女"});
    auto* last = view->findChild<chat::TopSummarizeWidget*>();
    ASSERT_NE(toggle(), nullptr);
    QTest::mouseClick(toggle(), Qt::LeftButton);
    QCoreApplication::processEvents();
    EXPECT_EQ(tiles(), (QStringList{"30", "女"}));
    QPointer<chat::TopSummarizeWidget> kept(last);
    EXPECT_TRUE(kept);
    EXPECT_FALSE(kept->isHidden());
}

// The recognition wait is drawn inside the shown window, not framed as a window of its own, and
// a press beside its box leaves it open.
TEST_F(CardViewTest, TheRecognitionDialogIsALayerOfTheShownWindow) {
    auto view = makeView();
    const models::MatrixMessage matrix;
    view->runtime()->callbacksFor(223, matrix).recognitionStarted();
    QPointer<QWidget> dialog = view->model().loadingDialog;
    ASSERT_TRUE(dialog);
    EXPECT_FALSE(dialog->isWindow());
    EXPECT_EQ(dialog->window(), view->window());
    QTest::mouseClick(dialog, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_TRUE(dialog && dialog->isVisible());
}

// The matrix card's recognition covers the window with a dialog that Escape leaves open; the
// recognised drawing closes it, and so does a view that goes first.
TEST_F(CardViewTest, TheRecognitionDialogStaysUntilTheResultOrTheViewGoes) {
    auto view = makeView();
    const models::MatrixMessage matrix;
    const auto callbacks = view->runtime()->callbacksFor(223, matrix);
    ASSERT_TRUE(callbacks.recognitionStarted);
    callbacks.recognitionStarted();
    callbacks.recognitionStarted();
    QPointer<QWidget> dialog = view->model().loadingDialog;
    ASSERT_TRUE(dialog);
    EXPECT_TRUE(view->model().isRecognizing);
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_TRUE(dialog->isModal());
    EXPECT_EQ(
        view->window()->findChildren<QWidget*>(QStringLiteral("cardRecognitionDialog")).size(), 1);
    auto* text = dialog->findChild<QLabel*>(QStringLiteral("cardRecognitionText"));
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->text(), "正在识别中...");
    QTest::keyClick(dialog, Qt::Key_Escape);
    EXPECT_TRUE(dialog->isVisible());

    Json ocr = Json::object();
    for (const char* key :
         {"htpUserName", "htpUserAge", "htpUserGender", "htpUserPhone", "htpUserNumber",
          "htpUserNumber2", "htpUserJob", "htpUserEdu", "htpUserICU", "htpUserChiefComplaint"})
        ocr[key] = "1";
    QVariant result;
    const auto handle = framework::Application::on(
        QStringLiteral("ocrResult"), [&](const QVariant& value) { result = value; }, true);
    publish(kViewTopic, {{"author", {{"id", -1}, {"nickName", ""}}},
                         {"id", "ocr"},
                         {"type", 544},
                         {"agentType", 1},
                         {"eventType", "LlmResponseEvent"},
                         {"schema", "OCR_HTP_INFO"},
                         {"data", {{"response", ocr}}}});
    framework::Application::off(QStringLiteral("ocrResult"), handle);
    EXPECT_FALSE(view->model().isRecognizing);
    EXPECT_TRUE(result.isValid());
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(dialog);

    callbacks.recognitionStarted();
    dialog = view->model().loadingDialog;
    ASSERT_TRUE(dialog);
    view.reset();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(dialog);
}

// While a run streams, the timeline shows the user's text on the right and the assistant's
// summaries as markdown on the left; other messages show nothing.
TEST_F(CardViewTest, TheTimelineShowsTextAndMarkdownBubbles) {
    auto view = makeView();
    auto mine = std::make_shared<models::TextMessage>();
    mine->id = QStringLiteral("t");
    mine->content = QStringLiteral("我睡得不好");
    auto summary = std::make_shared<models::InquirySummaryMessage>();
    summary->id = QStringLiteral("s");
    summary->content = QStringLiteral("**总结**：睡眠不足");
    mgr->messageReceived(mine);
    mgr->messageReceived(summary);
    view->safeSetState([&] { view->model().isStreaming = true; });
    QCoreApplication::processEvents();
    auto* user = view->findChild<QFrame*>(QStringLiteral("cardUserBubble"));
    ASSERT_NE(user, nullptr);
    ASSERT_NE(user->findChild<QLabel*>(), nullptr);
    EXPECT_EQ(user->findChild<QLabel*>()->text(), "我睡得不好");
    auto* bot = view->findChild<QFrame*>(QStringLiteral("cardBotBubble"));
    ASSERT_NE(bot, nullptr);
    auto* markdown = bot->findChild<widgets::DriskMarkdown*>();
    ASSERT_NE(markdown, nullptr);
    EXPECT_EQ(markdown->content(), "**总结**：睡眠不足");
    EXPECT_GT(user->mapTo(view.get(), QPoint()).x(), bot->mapTo(view.get(), QPoint()).x());
}

// A finished run in the timeline shows its page layout, whose capture asks the view's picker.
TEST_F(CardViewTest, AFinishedRunsPageLayoutCapturesWithTheViewsPicker) {
    auto view = makeView();
    auto run = std::make_shared<models::AgentReadyMessage>();
    run->id = QStringLiteral("g");
    run->append(models::AgentProcessMessage::fromJson(
        {{"id", "g"},
         {"eventType", "ObjectBoundEvent"},
         {"schema", "PAGE_LAYOUT"},
         {"data",
          {{"response",
            {{"sections",
              Json::array({{{"components",
                             Json::array({{{"schemaName", "TEXT"}, {"text", "说明"}}})}}})}}}}}}));
    run->goalAchieved = true;
    mgr->messageReceived(run);
    view->safeSetState([&] { view->model().isStreaming = true; });
    QCoreApplication::processEvents();
    auto* card = view->findChild<widgets::PageLayoutCard*>();
    ASSERT_NE(card, nullptr);
    card->_captureAndSave();  // the picker cancels
    ASSERT_TRUE(waitUntil([&] { return !card->isCapturing(); }));
    EXPECT_EQ(picker->asked, 1);
}

// By keyboard alone: Tab walks to an option and Enter answers with it.
TEST_F(CardViewTest, TabReachesTheOptionsAndEnterAnswers) {
    connectVerified();
    auto view = makeView();
    publish(kViewTopic, options());
    auto* card = qobject_cast<chat::OptionsCard*>(view->model().bottomWidget);
    ASSERT_NE(card, nullptr);
    ASSERT_TRUE(
        testing_support::waitUntil([&] { return view->stageContainer()->footerOpacity() >= 1.0; }));
    const auto optionAt = [&](QWidget* widget) {
        const auto& buttons = card->singleButtons();
        for (qsizetype k = 0; k < buttons.size(); ++k)
            if (buttons[k] == widget) return int(k);
        return -1;
    };
    view->setFocus();
    QWidget* focused = nullptr;
    for (int i = 0; i < 20 && optionAt(focused) < 0; ++i) {
        QTest::keyClick(view->focusWidget() ? view->focusWidget() : view.get(), Qt::Key_Tab);
        focused = view->focusWidget();
    }
    const int chosen = optionAt(focused);
    ASSERT_GE(chosen, 0);
    QTest::keyClick(focused, Qt::Key_Return);
    ASSERT_TRUE(waitForFrame(11121));
    EXPECT_EQ(body(framesWithCmd(11121).first())["text"], chosen == 0 ? "甲" : "乙");
}

// The conversation's own cards, a question's options, a finished agent run's result card and an
// exercise card, keep the arrows among their buttons.
TEST_F(CardViewTest, ArrowsWalkAQuestionsButtonsAndStopAtItsEnds) {
    connectVerified();
    chat::CardView* view = framedView();
    publish(kViewTopic, options());
    ASSERT_TRUE(qobject_cast<chat::OptionsCard*>(view->model().bottomWidget));
    expectArrowsStayInTheCard(view->model().bottomWidget);
}

TEST_F(CardViewTest, ArrowsWalkAResultCardsButtonsAndStopAtItsEnds) {
    chat::CardView* view = framedView();
    auto run = std::make_shared<models::AgentReadyMessage>();
    run->id = QStringLiteral("g");
    run->append(models::AgentProcessMessage::fromJson(
        {{"id", "g"},
         {"eventType", "ObjectBoundEvent"},
         {"schema", "PAGE_LAYOUT"},
         {"data",
          {{"response",
            {{"sections",
              Json::array({{{"components",
                             Json::array({{{"schemaName", "TEXT"}, {"text", "说明"}}})}}})}}}}}}));
    run->goalAchieved = true;
    mgr->messageReceived(run);
    view->safeSetState([&] { view->model().isStreaming = true; });
    QCoreApplication::processEvents();
    ASSERT_NE(view->findChild<widgets::PageLayoutCard*>(), nullptr);
    expectArrowsStayInTheCard(view->findChild<widgets::AgentResultCard*>());
}

TEST_F(CardViewTest, ArrowsWalkAnExerciseCardsButtonsAndStopAtItsEnds) {
    connectVerified();
    chat::CardView* view = framedView();
    // The subtraction drill, with its pad of digit keys.
    publish(kViewTopic, {{"author", {{"id", -1}, {"nickName", ""}}},
                         {"id", "m-drill"},
                         {"chatId", 41},
                         {"returnable", false},
                         {"nodeId", 30},
                         {"type", 221},
                         {"info",
                          {{"text", "减法练习"},
                           {"nodeId", 30},
                           {"nodeType", 212},
                           {"marks", Json::array()},
                           {"left", {{"start", 10}, {"end", 20}}},
                           {"right", {{"start", 1}, {"end", 10}}},
                           {"operator", 2},
                           {"totalTimer", 10},
                           {"totalSeconds", 60},
                           {"perSeconds", 6}}}});
    auto* drill = qobject_cast<chat::ArithmeticCard*>(view->model().bottomWidget);
    ASSERT_NE(drill, nullptr);
    drill->start();
    QCoreApplication::processEvents();
    expectArrowsStayInTheCard(view->model().bottomWidget);
}

// A text card of type 402; `supports` 1 asks for text, 9 for a picture.
Json textCard(qint64 nodeId, Json supports) {
    return {{"author", {{"id", -1}, {"nickName", ""}}},
            {"id", "m-t" + std::to_string(nodeId)},
            {"chatId", 41},
            {"returnable", true},
            {"nodeId", nodeId},
            {"type", 402},
            {"placeholder", "请输入文字"},
            {"info",
             {{"nodeId", nodeId},
              {"nodeType", 201},
              {"text", "今天怎么样"},
              {"inputType", 1},
              {"maxLines", 4},
              {"supports", supports}}},
            {"options", Json::array({{{"text", "提交"}, {"type", "text_input"}}})}};
}

// The text card and the text-or-image card take the keyboard in their field, whether they arrive
// in the active window or while another window is active (then once the view's is again); typed
// keys land in the field.
TEST_F(CardViewTest, TheTextCardsFieldTakesTheKeyboard) {
    for (const bool inactive : {false, true}) {
        for (const Json& supports : {Json::array({1}), Json::array({1, 9})}) {
            SCOPED_TRACE(std::string(inactive ? "inactive " : "active ") + supports.dump());
            auto view = makeView();
            ASSERT_TRUE(QTest::qWaitForWindowActive(view.get()));
            QWidget other;
            if (inactive) {
                other.resize(200, 200);
                other.show();
                other.activateWindow();
                ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
            }
            // A node of its own each time: the chat manager keeps a node's typed text and the
            // next card of that node starts with it.
            publish(kViewTopic, textCard((inactive ? 40 : 30) + supports.size(), supports));
            auto* card = qobject_cast<chat::TextInputCard*>(view->model().bottomWidget);
            ASSERT_NE(card, nullptr);
            QWidget* editor = card->field()->input()->editor();
            QTest::qWait(50);
            if (inactive) {
                view->activateWindow();
                ASSERT_TRUE(QTest::qWaitForWindowActive(view.get()));
            }
            ASSERT_TRUE(
                testing_support::waitUntil([&] { return QApplication::focusWidget() == editor; }));
            QTest::keyClick(view->windowHandle(), 'o');
            QTest::keyClick(view->windowHandle(), 'k');
            EXPECT_EQ(card->field()->input()->text(), "ok");
        }
    }
}

// Where `w` lies in its window.
QRect inWindow(const QWidget* w) { return QRect(w->mapTo(w->window(), QPoint()), w->size()); }

// Whether the whole of `w` shows: nothing covers or cuts it.
bool showsWhole(const QWidget* w) {
    return w->isVisible() && w->visibleRegion().boundingRect().size() == w->size();
}

// The question of a text-or-image card stands above it as a text card, the way the exercise
// flow sends it; once a scanned page shows in the card, the question and the card's field both
// still show whole, the field below the question, in windows of the usual heights.
TEST_F(CardViewTest, AScannedPageKeepsTheTextOrImageCardBelowItsQuestion) {
    connectVerified();
    QTemporaryDir dir;
    const QString page = dir.filePath("page.jpg");
    QImage scanned(1240, 1754, QImage::Format_RGB32);
    scanned.fill(Qt::white);
    ASSERT_TRUE(scanned.save(page));
    qint64 node = 60;
    for (const int windowHeight : {800, 700}) {
        SCOPED_TRACE(windowHeight);
        chat::CardView* view = framedView();
        _window->resize(1280, windowHeight);
        publish(kViewTopic, {{"author", {{"id", -1}, {"nickName", ""}}},
                             {"id", "m-q" + std::to_string(node)},
                             {"chatId", 41},
                             {"nodeId", node},
                             {"type", 400},
                             {"content", "请写下或拍下你今天的饮食"},
                             {"options", Json::array()}});
        publish(kViewTopic, textCard(++node, Json::array({1, 9})));
        ++node;
        auto* card = qobject_cast<chat::TextInputCard*>(view->model().bottomWidget);
        ASSERT_NE(card, nullptr);
        auto* question = view->findChild<chat::TextCard*>();
        ASSERT_NE(question, nullptr);
        Q_EMIT card->scanFlow()->imageScanned(page);
        QTest::qWait(50);
        ASSERT_EQ(card->imageFile(), page);
        EXPECT_TRUE(showsWhole(question));
        EXPECT_TRUE(showsWhole(card->field()));
        EXPECT_TRUE(showsWhole(card));
        EXPECT_GE(inWindow(card->field()).top(), inWindow(question).bottom())
            << "field " << inWindow(card->field()).top() << ", question ends "
            << inWindow(question).bottom();
    }
}

// The drill's pad of digit keys, its ground included, stands whole above the card's button bar in
// windows of the usual heights.
TEST_F(CardViewTest, TheDrillPadsBottomRowStandsAboveItsButtonBar) {
    connectVerified();
    for (const int windowHeight : {800, 700}) {
        SCOPED_TRACE(windowHeight);
        chat::CardView* view = framedView();
        _window->resize(1280, windowHeight);
        publish(kViewTopic, {{"author", {{"id", -1}, {"nickName", ""}}},
                             {"id", "m-pad" + std::to_string(windowHeight)},
                             {"chatId", 41},
                             {"returnable", true},
                             {"nodeId", 31},
                             {"type", 221},
                             {"info",
                              {{"text", "加法练习"},
                               {"nodeId", 31},
                               {"nodeType", 212},
                               {"marks", Json::array()},
                               {"left", {{"start", 10}, {"end", 20}}},
                               {"right", {{"start", 1}, {"end", 10}}},
                               {"operator", 1},
                               {"totalTimer", 10},
                               {"totalSeconds", 60},
                               {"perSeconds", 6}}}});
        auto* drill = qobject_cast<chat::ArithmeticCard*>(view->model().bottomWidget);
        ASSERT_NE(drill, nullptr);
        QTest::qWait(50);
        auto* stage = drill->findChild<chat::CardStageContainer*>();
        ASSERT_NE(stage, nullptr);
        ASSERT_NE(stage->footer(), nullptr);
        QWidget* pad = drill->findChild<QWidget*>(QStringLiteral("numberPad"));
        ASSERT_NE(pad, nullptr);
        EXPECT_LE(inWindow(pad).bottom(), inWindow(stage->footer()).top())
            << "the pad ends " << inWindow(pad).bottom() << ", the bar starts "
            << inWindow(stage->footer()).top();
        QList<QPushButton*> keys;
        for (auto* key : drill->findChildren<QPushButton*>(QStringLiteral("padKey"))) {
            if (key->text() == "回退" || key->text() == "0" || key->text() == "清空")
                keys.append(key);
        }
        ASSERT_EQ(keys.size(), 3);
        for (QPushButton* key : keys) {
            SCOPED_TRACE(key->text().toStdString());
            EXPECT_TRUE(showsWhole(key));
            EXPECT_LE(inWindow(key).bottom(), inWindow(stage->footer()).top())
                << "key ends " << inWindow(key).bottom() << ", bar starts "
                << inWindow(stage->footer()).top();
        }
    }
}

}  // namespace
