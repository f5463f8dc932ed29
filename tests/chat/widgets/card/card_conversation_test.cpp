// A whole card conversation with the stand-in's scripted questionnaire: the title, the welcome
// card, a single choice with its back action, each card kind in turn, the streamed summary and
// the closing dialog whose confirmation closes the view.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QLoggingCategory>
#include <QPushButton>
#include <QScopeGuard>
#include <QScrollArea>
#include <QTest>
#include <QTimer>
#include <QVariantAnimation>
#include <QWindow>
#include <algorithm>

#include "chat/manager/chat_mgr.h"
#include "chat/support/chat_gateway_test.h"
#include "chat/support/silent_speaker.h"
#include "chat/widgets/card/activity_cards.h"
#include "chat/widgets/card/audio_card.h"
#include "chat/widgets/card/calendar_card.h"
#include "chat/widgets/card/card_view.h"
#include "chat/widgets/card/coll_card.h"
#include "chat/widgets/card/datepicker_card.h"
#include "chat/widgets/card/htp_card.h"
#include "chat/widgets/card/media_picture_cards.h"
#include "chat/widgets/card/options_card.h"
#include "chat/widgets/card/pdf_card.h"
#include "chat/widgets/card/quiz_cards.h"
#include "chat/widgets/card/quiz_explain_card.h"
#include "chat/widgets/card/report_cards.h"
#include "chat/widgets/card/slider_cards.h"
#include "chat/widgets/card/sub_widgets/card_action_bar.h"
#include "chat/widgets/card/sub_widgets/card_option_button.h"
#include "chat/widgets/card/sub_widgets/card_stage.h"
#include "chat/widgets/card/text_markdown_cards.h"
#include "chat/widgets/card/video_card.h"
#include "chat/widgets/controller/asr_stream_controller.h"
#include "chat/widgets/message/auto_refresh_widget.h"
#include "framework/config/config.h"
#include "framework/core/logging.h"
#include "framework/data/network/dio_client.h"
#include "framework/data/network/network_module.h"
#include "framework/platform/confirm_dialog.h"
#include "framework/platform/text_input_box.h"
#include "framework/widgets/common_image_view.h"
#include "framework/widgets/preview.h"
#include "models/api/user_api.h"
#include "support/log_capture.h"
#include "support/run_task.h"
#include "support/shown_dialog.h"
#include "widgets/agent/charts/multi_chart.h"

namespace {

using framework::Json;
using testing_support::runTask;
using testing_support::waitUntil;

class CardConversationTest : public chat_testing::ChatGatewayTest {
protected:
    std::unique_ptr<chat::CardView> makeView(std::shared_ptr<models::UserApi> userApi = nullptr) {
        auto view = std::make_unique<chat::CardView>(chat::CardView::Options{
            .onClose = [this] { ++closed; },
            .headerRow = nullptr,
            .showType = chat::ShowType::doctor,
            .services = {.chatMgr = mgr, .userApi = std::move(userApi)},
            .speakers = [] { return std::make_unique<chat_testing::SilentSpeaker>(); }});
        view->resize(1280, 800);
        view->show();
        return view;
    }

    template <class Card>
    Card* waitForCard(chat::CardView& view) {
        EXPECT_TRUE(waitUntil([&] { return qobject_cast<Card*>(view.model().bottomWidget); }))
            << Card::staticMetaObject.className();
        return qobject_cast<Card*>(view.model().bottomWidget);
    }

    // The next step without the answer path's throttle.
    void next() {
        framework::KeyedThrottle::reset();
        runTask(mgr->userAction("trigger_next", "", "", -1));
    }

    // A picture of the whole view once the new card has faded in, for a reviewer. The fade is
    // run to its end rather than waited out: the picture is the same.
    void shoot(chat::CardView& view, const char* name) {
        for (auto* fade : view.findChildren<QVariantAnimation*>(Qt::FindDirectChildrenOnly)) {
            if (fade->state() == QAbstractAnimation::Running)
                fade->setCurrentTime(fade->duration());
        }
        waitUntil(
            [&] { return view.stageContainer() && view.stageContainer()->footerOpacity() >= 1.0; });
        testing_support::saveShot(&view, QStringLiteral("card_view_") + name);
    }

    // The next step, then its card of kind Card, pictured.
    template <class Card>
    bool advanceTo(chat::CardView& view, const char* shot) {
        next();
        Card* card = waitForCard<Card>(view);
        if (card) shoot(view, shot);
        return card != nullptr;
    }

    // Presses the shown card's first button, as a user would.
    template <class Card>
    bool pressFirstOption(chat::CardView& view) {
        auto* card = qobject_cast<Card*>(view.model().bottomWidget);
        if (!card || !card->actionBar() || card->actionBar()->buttons().isEmpty()) return false;
        framework::KeyedThrottle::reset();
        const int sent = framesWithCmd(11121).size();
        card->actionBar()->buttons().first()->click();
        return waitUntil([&] { return framesWithCmd(11121).size() > sent; });
    }

    // Whether a label on screen in the view reads `text`.
    static bool showsText(chat::CardView& view, const QString& text) {
        for (QLabel* label : view.findChildren<QLabel*>())
            if (label->isVisible() && label->text() == text) return true;
        return false;
    }

    int closed = 0;
};

TEST_F(CardConversationTest, TheScriptedQuestionnaireRunsToItsClosingDialog) {
    connectVerified();
    auto view = makeView();
    runTask(mgr->join(15, 9001, "{}", 2));

    ASSERT_TRUE(waitUntil([&] { return view->model().title == "演示问卷"; }));
    auto* welcome = waitForCard<chat::OptionsCard>(*view);
    ASSERT_TRUE(welcome);
    ASSERT_TRUE(view->model().cardTextMessage);
    EXPECT_TRUE(view->model().cardTextMessage->content.startsWith("欢迎"));
    ASSERT_EQ(welcome->singleButtons().size(), 1);
    EXPECT_EQ(welcome->singleButtons()[0]->text(), "开始");
    shoot(*view, "welcome");

    welcome->singleButtons()[0]->click();
    auto* radio = waitForCard<chat::QuizRadioCard>(*view);
    ASSERT_TRUE(radio);
    EXPECT_DOUBLE_EQ(radio->progress(), 1.0 / 9);
    EXPECT_EQ(view->model().preCategories.size(), 2);
    ASSERT_EQ(radio->actionBar()->buttons().first()->text(), "上一步");
    shoot(*view, "single_choice");

    // Back returns to the welcome card.
    framework::KeyedThrottle::reset();
    radio->actionBar()->buttons().first()->click();
    ASSERT_TRUE(waitForFrame(11121, 2));
    EXPECT_EQ(body(framesWithCmd(11121).last())["type"], "trigger_back");
    ASSERT_TRUE(waitForCard<chat::OptionsCard>(*view));

    next();
    radio = waitForCard<chat::QuizRadioCard>(*view);
    ASSERT_TRUE(radio);
    framework::KeyedThrottle::reset();
    radio->choices()[1]->click();
    radio->actionBar()->buttons().last()->click();
    ASSERT_TRUE(waitForCard<chat::QuizSelectCard>(*view));
    shoot(*view, "multiple_choice");
    const Json answer = body(framesWithCmd(11121).last());
    EXPECT_EQ(answer["nodeId"], 2);

    next();
    ASSERT_TRUE(waitForCard<chat::QuizFillCard>(*view));
    shoot(*view, "fill_in");
    next();
    ASSERT_TRUE(waitForCard<chat::QuizSliderCard>(*view));
    shoot(*view, "slider");
    next();
    auto* pictured = waitForCard<chat::OptionsCard>(*view);
    ASSERT_TRUE(pictured);
    EXPECT_TRUE(pictured->isBottomStyle());
    EXPECT_TRUE(pictured->showsPicture());
    // The round picture stays round, however much room the card leaves it.
    auto* picture = qobject_cast<framework::CommonImageView*>(pictured->picture());
    ASSERT_TRUE(picture);
    ASSERT_TRUE(waitUntil([&] { return picture->hasPicture() && !picture->showsFallback(); }));
    // The box is empty until the card's layout has run.
    ASSERT_TRUE(waitUntil([&] { return !picture->pictureRect().isEmpty(); }));
    shoot(*view, "options_picture");
    const QRectF drawn = picture->pictureRect();
    ASSERT_FALSE(drawn.isEmpty());
    EXPECT_NEAR(drawn.width() / drawn.height(), 1.0, 0.02)
        << drawn.width() << "x" << drawn.height();
    // The options sit whole in the view above "上一步", not in a collapsed scroll area.
    ASSERT_FALSE(pictured->singleButtons().isEmpty());
    const auto whole = [&](QAbstractButton* button) {
        return button->visibleRegion().boundingRect().size() == button->size() &&
               view->rect().contains(
                   QRect(button->mapTo(view.get(), QPoint(0, 0)), button->size()));
    };
    waitUntil([&] { return std::ranges::all_of(pictured->singleButtons(), whole); });
    for (auto* button : pictured->singleButtons()) {
        EXPECT_EQ(button->visibleRegion().boundingRect().size(), button->size());
        EXPECT_TRUE(
            view->rect().contains(QRect(button->mapTo(view.get(), QPoint(0, 0)), button->size())));
    }

    next();
    ASSERT_TRUE(waitUntil([&] {
        return view->model().summaryStream &&
               view->model().summaryStream->content.contains("阶段小结") &&
               qobject_cast<chat::OptionsCard*>(view->model().bottomWidget);
    }));
    shoot(*view, "summary_stream");
    // The summary's own option moves on and clears the streamed summary.
    view->onStreamPressedOption("trigger_next", 0, true);
    ASSERT_TRUE(waitUntil([&] { return view->model().preCategories.size() == 4; }));
    EXPECT_FALSE(view->model().summaryStream);
    shoot(*view, "categories");
    next();
    auto* explain = waitForCard<chat::QuizExplainCard>(*view);
    ASSERT_TRUE(explain);
    shoot(*view, "explanation");

    // The closing dialog: confirming it sends the answer; the redirect closes the view.
    next();
    framework::ConfirmDialog* dialog = nullptr;
    ASSERT_TRUE(waitUntil([&] {
        return (dialog = testing_support::shownDialog<framework::ConfirmDialog>()) != nullptr;
    }));
    EXPECT_EQ(dialog->messageLabel()->text(), "提交？");
    framework::KeyedThrottle::reset();
    QTest::mouseClick(dialog->confirmButton(), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return closed == 1; }));
    EXPECT_EQ(body(framesWithCmd(11121).last())["type"], "submit_confirm");
}

// The positions of a question card's selected choices.
QList<int> selectedPositions(const QList<chat::CardOptionButton*>& choices) {
    QList<int> selected;
    for (int i = 0; i < choices.size(); ++i)
        if (choices[i]->isSelected()) selected.append(i);
    return selected;
}

// The keyboard is the application's, not only the view's: the window's focus widget is what the
// keys reach once the window is active.
TEST_F(CardConversationTest, TheKeyboardStartsOnANewCardsFirstOptionAndWalksItsControls) {
    connectVerified();
    auto view = makeView();
    ASSERT_TRUE(QTest::qWaitForWindowActive(view.get()));
    runTask(mgr->join(15, 9001, "{}", 2));
    auto* welcome = waitForCard<chat::OptionsCard>(*view);
    ASSERT_TRUE(welcome);
    QWindow* window = view->windowHandle();
    ASSERT_TRUE(
        waitUntil([&] { return QApplication::focusWidget() == welcome->singleButtons()[0]; }));
    EXPECT_EQ(QApplication::activeWindow(), view.get()) << "no card opens a window of its own";

    // Enter answers the welcome card: the questionnaire goes on and the view stays.
    framework::KeyedThrottle::reset();
    QTest::keyClick(window, Qt::Key_Return);
    auto* radio = waitForCard<chat::QuizRadioCard>(*view);
    ASSERT_TRUE(radio);
    EXPECT_EQ(closed, 0);
    ASSERT_TRUE(waitUntil([&] { return QApplication::focusWidget() == radio->choices()[0]; }));

    // Up on the first choice stays there: not on the summary's toggle the card lies over, nor on
    // anything outside the card.
    QTest::keyClick(window, Qt::Key_Up);
    EXPECT_EQ(QApplication::focusWidget(), radio->choices()[0]);
    // Down walks the choices as Tab does, each drawn with its focus; Space chooses one.
    QTest::keyClick(window, Qt::Key_Down);
    EXPECT_EQ(QApplication::focusWidget(), radio->choices()[1]);
    QTest::keyClick(window, Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), radio->choices()[2]);
    QTest::keyClick(window, Qt::Key_Up);
    EXPECT_EQ(QApplication::focusWidget(), radio->choices()[1]);
    QTest::keyClick(window, Qt::Key_Space);
    EXPECT_EQ(selectedPositions(radio->choices()), QList<int>{1});
    shoot(*view, "single_choice_focus");

    // Tab reaches "下一步", and Enter sends the chosen answer.
    QAbstractButton* next = radio->actionBar()->buttons().last();
    ASSERT_EQ(next->text(), "下一步");
    for (int i = 0; i < 10 && QApplication::focusWidget() != next; ++i)
        QTest::keyClick(window, Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), next);
    framework::KeyedThrottle::reset();
    QTest::keyClick(window, Qt::Key_Return);
    ASSERT_TRUE(waitForCard<chat::QuizSelectCard>(*view));
    const Json answer = body(framesWithCmd(11121).last());
    EXPECT_EQ(answer["nodeId"], 2);
    EXPECT_EQ(answer["type"], "next_ques");
}

// A card that arrives while another window is active takes the keyboard once the view's window
// is active again (a dialog that closes hands the activation back only later).
TEST_F(CardConversationTest, ACardArrivingWhileAnotherWindowIsActiveTakesTheFocusLater) {
    connectVerified();
    auto view = makeView();
    ASSERT_TRUE(QTest::qWaitForWindowActive(view.get()));
    runTask(mgr->join(15, 9001, "{}", 2));
    auto* welcome = waitForCard<chat::OptionsCard>(*view);
    ASSERT_TRUE(welcome);
    QWidget other;
    other.resize(200, 200);
    other.show();
    other.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
    framework::KeyedThrottle::reset();
    welcome->singleButtons()[0]->click();
    auto* radio = waitForCard<chat::QuizRadioCard>(*view);
    ASSERT_TRUE(radio);
    QTest::qWait(50);
    EXPECT_EQ(QApplication::activeWindow(), &other);

    view->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(view.get()));
    EXPECT_TRUE(waitUntil([&] { return QApplication::focusWidget() == radio->choices()[0]; }));
}

TEST_F(CardConversationTest, ACardShownAgainShowsItsAnswerAndTheSummaryTheAnswers) {
    connectVerified();
    auto view = makeView();
    runTask(mgr->join(15, 9001, "{}", 2));
    auto* welcome = waitForCard<chat::OptionsCard>(*view);
    ASSERT_TRUE(welcome);
    welcome->singleButtons()[0]->click();
    const auto confirm = [](auto* card) {
        framework::KeyedThrottle::reset();
        card->actionBar()->buttons().last()->click();
    };
    const auto back = [](auto* card) {
        framework::KeyedThrottle::reset();
        card->actionBar()->buttons().first()->click();
    };

    auto* radio = waitForCard<chat::QuizRadioCard>(*view);
    ASSERT_TRUE(radio);
    radio->choices()[1]->click();
    confirm(radio);
    auto* select = waitForCard<chat::QuizSelectCard>(*view);
    ASSERT_TRUE(select);
    select->choices()[0]->click();
    select->choices()[2]->click();
    confirm(select);
    auto* fill = waitForCard<chat::QuizFillCard>(*view);
    ASSERT_TRUE(fill);

    // Back twice: each question shows the answer given; forward again keeps them.
    back(fill);
    select = waitForCard<chat::QuizSelectCard>(*view);
    ASSERT_TRUE(select);
    EXPECT_EQ(selectedPositions(select->choices()), (QList<int>{0, 2}));
    back(select);
    radio = waitForCard<chat::QuizRadioCard>(*view);
    ASSERT_TRUE(radio);
    EXPECT_EQ(selectedPositions(radio->choices()), QList<int>{1});
    shoot(*view, "single_choice_again");
    confirm(radio);
    select = waitForCard<chat::QuizSelectCard>(*view);
    ASSERT_TRUE(select);
    EXPECT_EQ(selectedPositions(select->choices()), (QList<int>{0, 2}));
    EXPECT_EQ(body(framesWithCmd(11121).last())["nodeId"], 2) << "no toast, the answer went out";
    confirm(select);

    fill = waitForCard<chat::QuizFillCard>(*view);
    ASSERT_TRUE(fill);
    fill->field()->setText(QStringLiteral("工作压力大"));
    confirm(fill);
    auto* slider = waitForCard<chat::QuizSliderCard>(*view);
    ASSERT_TRUE(slider);
    confirm(slider);
    auto* pictured = waitForCard<chat::OptionsCard>(*view);
    ASSERT_TRUE(pictured);
    next();
    ASSERT_TRUE(waitUntil([&] {
        return qobject_cast<chat::OptionsCard*>(view->model().bottomWidget) &&
               view->model().summaryStream;
    }));
    view->onStreamPressedOption("trigger_next", 0, true);
    ASSERT_TRUE(waitUntil([&] { return view->model().preCategories.size() == 4; }));
    QStringList summary;
    for (const auto& item : view->model().preCategories) summary << item.valueText();
    // The slider was sent at the value it showed, half its span of 0 to 10.
    EXPECT_EQ(summary, (QStringList{"一般", "入睡困难、白天疲倦", "5", "工作压力大"}));
}

// Under the application's logging rules the answers given and the questions shown never reach
// the output, whatever the bus carries.
TEST_F(CardConversationTest, TheDefaultLoggingRulesKeepTheAnswersOutOfTheOutput) {
    framework::applyDefaultLoggingRules();
    const auto restore = qScopeGuard([] { QLoggingCategory::setFilterRules(QString()); });
    testing_support::LogCapture log;
    connectVerified();
    auto view = makeView();
    runTask(mgr->join(15, 9001, "{}", 2));
    auto* welcome = waitForCard<chat::OptionsCard>(*view);
    ASSERT_TRUE(welcome);
    ASSERT_TRUE(view->model().cardTextMessage);
    const QString question = view->model().cardTextMessage->content;
    welcome->singleButtons()[0]->click();
    auto* radio = waitForCard<chat::QuizRadioCard>(*view);
    ASSERT_TRUE(radio);
    const QString chosen = radio->choices()[1]->text();
    framework::KeyedThrottle::reset();
    radio->choices()[1]->click();
    radio->actionBar()->buttons().last()->click();
    ASSERT_TRUE(waitForCard<chat::QuizSelectCard>(*view));
    const QString answer = framework::json::dump(body(framesWithCmd(11121).last()));
    for (const QString& line : log.lines()) {
        for (const QString& secret : {question, chosen, answer}) {
            EXPECT_FALSE(line.contains(secret)) << line.toStdString();
        }
    }
    EXPECT_FALSE(chosen.isEmpty());
}

// Answers whatever card the view shows as a user would: the first choice and the primary
// action. False when the view shows no card it knows.
bool answerShownCard(chat::CardView& view) {
    framework::KeyedThrottle::reset();
    QWidget* card = view.model().bottomWidget;
    if (auto* radio = qobject_cast<chat::QuizRadioCard*>(card)) {
        radio->choices().first()->click();
        radio->actionBar()->buttons().last()->click();
        return true;
    }
    if (auto* options = qobject_cast<chat::OptionsCard*>(card)) {
        if (options->singleButtons().isEmpty()) return false;
        options->singleButtons().first()->click();
        return true;
    }
    if (auto* explain = qobject_cast<chat::QuizExplainCard*>(card)) {
        explain->actionBar()->buttons().last()->click();
        return true;
    }
    return false;
}

TEST_F(CardConversationTest, TheLocalQuestionnaireRunsOnTheEngineToItsEnd) {
    connectVerified();
    const QString previousBaseUrl = std::exchange(framework::Config::baseUrl, server->apiBaseUrl());
    const auto restore = qScopeGuard([&] { framework::Config::baseUrl = previousBaseUrl; });
    auto dio = std::make_shared<framework::DioClient>(
        framework::NetworkModule::provideDio(preferences, appStore));
    // The engine settles the answers through the user client before its report.
    auto userApi = std::make_shared<models::UserApi>(dio);
    mgr = std::make_shared<chat::ChatMgr>(chat,
                                          std::make_shared<framework::ChatPreferenceHelper>(store),
                                          userApi, [] { return qint64(3); });
    auto view = makeView(userApi);
    runTask(mgr->join(15, 9002, "{}", 2));
    ASSERT_TRUE(waitUntil([&] { return view->model().title == "本地演示问卷"; }));
    ASSERT_TRUE(waitUntil([&] { return mgr->engine() != nullptr; }));
    EXPECT_EQ(mgr->executeMode(), chat::ChatMgr::kLocalMode);

    // Start, three questions, the report and the end card, each answered as a user would.
    QStringList kinds;
    QStringList questions;
    while (closed == 0 && kinds.size() < 12) {
        QPointer<QWidget> shown;
        if (!waitUntil([&] {
                shown = view->model().bottomWidget;
                return closed > 0 || (shown && shown != view->placeholder());
            }) ||
            closed > 0)
            break;
        kinds << shown->metaObject()->className();
        if (qobject_cast<chat::QuizRadioCard*>(shown.data())) {
            for (const QLabel* label : shown->findChildren<QLabel*>())
                if (label->text().startsWith(u"问题")) questions << label->text();
        }
        if (!answerShownCard(*view)) break;
        waitUntil([&] { return closed > 0 || view->model().bottomWidget != shown.data(); });
    }
    EXPECT_EQ(kinds,
              (QStringList{"chat::OptionsCard", "chat::QuizRadioCard", "chat::QuizRadioCard",
                           "chat::QuizRadioCard", "chat::QuizExplainCard", "chat::OptionsCard"}));
    // Numbered as the user meets them.
    EXPECT_EQ(questions, (QStringList{"问题 1", "问题 2", "问题 3"}));
    EXPECT_EQ(closed, 1) << "the end card's farewell closes the view";
    EXPECT_EQ(server->requestsTo("/user/settle").size(), 1);
    // The finish step saved the answers with the room's table info.
    const auto saved = server->requestsTo("/user/saveQuizReport");
    ASSERT_EQ(saved.size(), 1);
    const Json report = saved.first().body;
    EXPECT_EQ(report["results"].size(), 3);
    EXPECT_EQ(report["hitDims"].size(), 2);
    EXPECT_EQ(report["jsonId"], -1);
    EXPECT_EQ(report["productLine"], framework::Config::productLine);
    EXPECT_TRUE(report["chatId"].is_number_integer());
    // Every answer went to the engine; the server heard where its cursor stood and, once the
    // engine had finished, the one step it hands back.
    const auto actions = framesWithCmd(11121);
    ASSERT_EQ(actions.size(), 1);
    EXPECT_EQ(body(actions.first())["type"], "trigger_next");
    EXPECT_TRUE(waitForFrame(11126, 3));
}

// The media questionnaire: each card kind in its order, the collection card's transcript from
// the streamed audio, and its answer closing the view.
TEST_F(CardConversationTest, TheMediaQuestionnaireShowsEachMediaCardAndEndsWithTheCollection) {
    connectVerified();
    auto view = makeView();
    runTask(mgr->join(15, 9003, "{}", 2));
    ASSERT_TRUE(waitUntil([&] { return view->model().title == "媒体演示问卷"; }));
    ASSERT_TRUE(waitForCard<chat::DatepickerCard>(*view));
    shoot(*view, "media_date");
    // The date and range cards show only their controls: the question stands above each.
    EXPECT_TRUE(showsText(*view, QStringLiteral("您上一次就诊是哪一天？")));
    ASSERT_TRUE(advanceTo<chat::SliderCard>(*view, "media_range"));
    EXPECT_TRUE(showsText(*view, QStringLiteral("您每晚大约睡几个小时（范围）？")));
    EXPECT_FALSE(showsText(*view, QStringLiteral("您上一次就诊是哪一天？")));
    ASSERT_TRUE(advanceTo<chat::VideoCard>(*view, "media_video"));
    EXPECT_FALSE(showsText(*view, QStringLiteral("您每晚大约睡几个小时（范围）？")));
    // The media cards answer with their own buttons: their node's options.
    ASSERT_TRUE(pressFirstOption<chat::VideoCard>(*view));
    ASSERT_TRUE(waitForCard<chat::AudioCard>(*view));
    shoot(*view, "media_audio");
    ASSERT_TRUE(advanceTo<chat::ImageCard>(*view, "media_image"));
    ASSERT_TRUE(advanceTo<chat::GifCard>(*view, "media_gif"));
    ASSERT_TRUE(advanceTo<chat::PdfCard>(*view, "media_pdf"));
    ASSERT_TRUE(advanceTo<chat::TestReportCard>(*view, "media_test_report"));
    ASSERT_TRUE(advanceTo<chat::PsyReportCard>(*view, "media_psy_report"));
    ASSERT_TRUE(advanceTo<chat::HtpCard>(*view, "media_drawing_report"));
    ASSERT_TRUE(advanceTo<chat::CalendarCard>(*view, "media_calendar"));
    // The calendar has nothing to answer: the flow moves on from it by itself.
    ASSERT_TRUE(waitUntil(
        [&] {
            return qobject_cast<chat::ActivitiesCard*>(view->model().bottomWidget.data()) !=
                   nullptr;
        },
        std::chrono::seconds(30)));
    shoot(*view, "media_activities");
    ASSERT_TRUE(advanceTo<chat::ActivityCreateCard>(*view, "media_activity"));
    ASSERT_TRUE(advanceTo<chat::CollCard>(*view, "media_collection"));

    // Each streamed chunk brings one word more of the transcript.
    for (int i = 0; i < 3; ++i) runTask(mgr->userAction("speech_stream", "", "[0, 0]", -1));
    ASSERT_TRUE(waitUntil([&] { return view->asr()->text() == "我今天感觉还不错，"; }));
    runTask(mgr->userAction("text_input", view->asr()->text(), view->asr()->text(), -1));
    ASSERT_TRUE(waitUntil([&] { return closed == 1; }));
}

// "生成方案" of the media questionnaire's test report brings the seeded agent run before the
// psychological report: its result card shows the chart panel among the agent's outputs.
TEST_F(CardConversationTest, ThePlanStepOfTheMediaQuestionnaireShowsTheAgentRunsCharts) {
    connectVerified();
    auto view = makeView();
    runTask(mgr->join(15, 9003, "{}", 2));
    ASSERT_TRUE(waitForCard<chat::DatepickerCard>(*view));
    ASSERT_TRUE(advanceTo<chat::SliderCard>(*view, "plan_range"));
    ASSERT_TRUE(advanceTo<chat::VideoCard>(*view, "plan_video"));
    ASSERT_TRUE(pressFirstOption<chat::VideoCard>(*view));
    ASSERT_TRUE(waitForCard<chat::AudioCard>(*view));
    ASSERT_TRUE(advanceTo<chat::ImageCard>(*view, "plan_image"));
    ASSERT_TRUE(advanceTo<chat::GifCard>(*view, "plan_gif"));
    ASSERT_TRUE(advanceTo<chat::PdfCard>(*view, "plan_pdf"));
    ASSERT_TRUE(advanceTo<chat::TestReportCard>(*view, "plan_test_report"));
    EXPECT_EQ(view->findChild<widgets::MultiChart*>(), nullptr) << "not before the plan";
    ASSERT_TRUE(advanceTo<chat::PsyReportCard>(*view, "plan_psy_report"));
    widgets::MultiChart* charts = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (charts = view->findChild<widgets::MultiChart*>()); }));
    EXPECT_EQ(charts->cards().size(), 2);
    // Side by side, both cards fit the width the view's scrolling body leaves them: the right
    // one is not cut at its scroll bar.
    QScrollArea* scroll = view->scrollArea();
    ASSERT_NE(scroll, nullptr);
    QCoreApplication::processEvents();
    for (const QWidget* card : charts->cards()) {
        const QPoint at = card->mapTo(scroll->viewport(), QPoint());
        EXPECT_GE(at.x(), 0);
        EXPECT_LE(at.x() + card->width(), scroll->viewport()->width());
    }
    EXPECT_EQ(charts->cards()[0]->y(), charts->cards()[1]->y()) << "one row";
}

}  // namespace
