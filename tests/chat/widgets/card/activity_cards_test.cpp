// The calendar, activity and collection cards: the fixed calendar entry, the activity choice
// and its refusal, option types of the creation card, and when the collection card shows its
// recorder or sends typed text, and its ways on after a stop or without a microphone.
#include "chat/widgets/card/activity_cards.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QTest>

#include "chat/widgets/card/calendar_card.h"
#include "chat/widgets/card/card_registry.h"
#include "chat/widgets/card/coll_card.h"
#include "chat/widgets/card/sub_widgets/card_action_bar.h"
#include "chat/widgets/card/sub_widgets/vad_record_widget.h"
#include "chat/widgets/controller/asr_stream_controller.h"
#include "framework/core/clock.h"
#include "support/fake_audio_backends.h"
#include "support/print_to.h"
#include "support/run_task.h"
#include "support/toast_recorder.h"

namespace {

using framework::Json;

Json activityHeader(int type) {
    return {{"author", {{"id", -1}}},
            {"id", "x"},
            {"type", type},
            {"nodeId", 41},
            {"returnable", false}};
}

TEST(CalendarCardTest, ShowsTheOneConferenceTodayWhateverTheMessageHolds) {
    framework::Clock::setFixed(QDateTime(QDate(2024, 5, 1), QTime(15, 0)));
    Json frame = activityHeader(143);
    frame["info"] = {{"text", "日程"}, {"nodeId", 41}, {"nodeType", 143}};
    chat::CalendarCard card(models::CalendarMessage::fromJson(frame));
    framework::Clock::setFixed(std::nullopt);
    const auto entries = card.calendar()->appointmentsOn(QDate(2024, 5, 1));
    ASSERT_EQ(entries.size(), 1);
    EXPECT_EQ(entries[0].subject, "Conference");
    EXPECT_EQ(entries[0].start, QDateTime(QDate(2024, 5, 1), QTime(9, 0)));
    EXPECT_EQ(entries[0].end, QDateTime(QDate(2024, 5, 1), QTime(11, 0)));
    EXPECT_EQ(card.calendar()->appointments().size(), 1);
    EXPECT_THROW(chat::MeetingDataSource({}).subject(0), std::out_of_range);
}

TEST(ActivitiesCardTest, SendsTheLastTappedOptionAndRefusesNone) {
    Json frame = activityHeader(215);
    frame.update(
        {{"multiple", false},
         {"text", "选一个活动"},
         {"options", {{{"text", "散步"}, {"icon", ""}}, {{"text", "阅读"}, {"icon", ""}}}}});
    QList<QPair<QString, QStringList>> confirmed;
    chat::ActivitiesCard card(models::ActivitiesMessage::fromJson(frame),
                              [&](const QString& label, const QList<framework::OptionItem>& c) {
                                  QStringList texts;
                                  for (const auto& o : c) texts << o.text.value_or(QString());
                                  confirmed.append({label, texts});
                              });
    testing_support::ToastRecorder toasts;
    card.actionBar()->buttons()[0]->click();
    EXPECT_EQ(toasts.toasts, QStringList({"请选择一个选项"}));
    EXPECT_TRUE(confirmed.isEmpty());

    QTest::mouseClick(card.tiles()[0], Qt::LeftButton);
    QTest::mouseClick(card.tiles()[1], Qt::LeftButton);
    QTest::mouseClick(card.tiles()[1], Qt::LeftButton);  // stays selected
    EXPECT_EQ(card.selected(), 1);
    card.actionBar()->buttons()[0]->click();
    ASSERT_EQ(confirmed.size(), 1);
    EXPECT_EQ(confirmed[0], (QPair<QString, QStringList>{"trigger_next", {"阅读"}}));
}

TEST(ActivityCreateCardTest, AnOptionWithoutTypeIsSentAsTriggerNext) {
    chat::CardBuildContext context;
    context.payload = activityHeader(145);
    context.payload.update(
        {{"text", "创建活动"},
         {"options", {{{"text", "开始"}}, {{"text", "稍后"}, {"type", "later"}}}},
         {"info",
          {{"custom", 0},
           {"icon", ""},
           {"variable", "v"},
           {"explain", "每天散步"},
           {"categories", Json::array()},
           {"text", "t"},
           {"nodeId", 41},
           {"nodeType", 145}}}});
    context.message = models::MessageBody::fromJson(context.payload);
    QList<QStringList> sent;
    context.callbacks.submit = [&](const QString& type, const QString& text, const QString& data,
                                   qint64 node) {
        sent.append({type, text, data, QString::number(node)});
    };
    const chat::CardRenderResult result = chat::CardRegistry::instance().build(145, context);
    std::unique_ptr<QWidget> owned(result.card);
    auto* card = qobject_cast<chat::ActivityCreateCard*>(result.card);
    ASSERT_NE(card, nullptr);
    card->actionBar()->buttons()[0]->click();
    card->actionBar()->buttons()[1]->click();
    EXPECT_EQ(sent, (QList<QStringList>{{"trigger_next", "开始", "", "41"},
                                        {"later", "稍后", "", "41"}}));
}

Json collFrame(bool withVideo, Json supports) {
    Json items = Json::array();
    items.push_back({{"text", "请描述你今天的感受"}, {"nodeId", 1}, {"nodeType", 101}});
    if (withVideo) {
        items.push_back({{"text", "v"},
                         {"nodeId", 2},
                         {"nodeType", 107},
                         {"img", ""},
                         {"url", "https://127.0.0.1:9/v.webm"},
                         {"contentId", 1},
                         {"options", Json::array()}});
    }
    items.push_back({{"text", "回答"},
                     {"nodeId", 3},
                     {"nodeType", 201},
                     {"inputType", 1},
                     {"placeholder", "请输入"},
                     {"supports", supports}});
    Json frame = activityHeader(224);
    frame["info"] = {
        {"text", "采集"}, {"nodeId", 41}, {"nodeType", 224}, {"items", items}, {"vadTimeout", 2}};
    return frame;
}

TEST(CollCardTest, AVoiceOnlyInputRecordsOnlyAfterTheVideoEnded) {
    chat::AsrStreamController asr;
    chat::CollCard card(models::CollMessage::fromJson(collFrame(true, {10})), &asr, {}, 1, {},
                        [] { return std::make_unique<testing_support::FakeAudioRecorder>(); });
    EXPECT_EQ(card.prompts(), QStringList({"请描述你今天的感受"}));
    ASSERT_NE(card.video(), nullptr);
    EXPECT_EQ(card.recorder(), nullptr);
    card.onVideoEnded();
    EXPECT_TRUE(card.videoFinished());
    ASSERT_NE(card.recorder(), nullptr);
    card.onVideoStarted();  // a restarted video hides it again
    EXPECT_EQ(card.recorder(), nullptr);

    asr.update({}, QStringLiteral("今天还好"));
    EXPECT_EQ(card.recognized()->text(), "今天还好");
    EXPECT_FALSE(card.recognized()->isHidden());
}

TEST(CollCardTest, WithoutVideoOrVoiceOnlyTheTextFieldSendsTrimmedText) {
    QList<QStringList> sent;
    chat::CollCard card(models::CollMessage::fromJson(collFrame(false, {1, 10})), nullptr,
                        [&](const QString& type, const QString& text) {
                            sent.append({type, text});
                        },
                        0, {});
    EXPECT_EQ(card.video(), nullptr);
    EXPECT_EQ(card.recorder(), nullptr);
    ASSERT_NE(card.textField(), nullptr);
    EXPECT_EQ(card.textField()->placeholderText(), "请输入");
    card.textField()->setText(QStringLiteral("  睡得不错 "));
    QTest::keyClick(card.textField(), Qt::Key_Return);
    QTest::keyClick(card.textField(), Qt::Key_Return);
    card.textField()->clear();
    QTest::keyClick(card.textField(), Qt::Key_Return);  // nothing for an empty field
    EXPECT_EQ(sent, (QList<QStringList>{{"text_input", "睡得不错"}, {"text_input", "睡得不错"}}));
}

// The prompts stay legible on the white input panel in both themes: each bubble shows dark and
// light pixels, whichever of them is the text.
TEST(CollCardTest, PromptsContrastWithTheirBubbleInBothThemes) {
    for (const int theme : {0, 1}) {
        SCOPED_TRACE(theme);
        chat::CollCard card(models::CollMessage::fromJson(collFrame(false, {1})), nullptr, {},
                            theme, {});
        card.resize(800, 600);
        card.show();
        QLabel* prompt = nullptr;
        for (auto* label : card.findChildren<QLabel*>())
            if (label->text() == QStringLiteral("请描述你今天的感受")) prompt = label;
        ASSERT_NE(prompt, nullptr);
        const QImage picture =
            card.grab(QRect(prompt->mapTo(&card, QPoint(0, 0)), prompt->size())).toImage();
        int dark = 0;
        int light = 0;
        for (int y = 0; y < picture.height(); ++y) {
            for (int x = 0; x < picture.width(); ++x) {
                const int grey = qGray(picture.pixel(x, y));
                dark += grey < 150;
                light += grey > 200;
            }
        }
        EXPECT_GT(dark, 50);
        EXPECT_GT(light, 50);
    }
}

// A voice-only collection card whose recorder gets no microphone, or one whose recorder was
// stopped, still gets its answer out as "text_input": typed into the field then shown, or
// recorded again after "重新录音" (here the countdown's ticks end it). All by keyboard.
TEST(CollCardTest, AnAnswerGoesOutAfterAStopOrWithoutAMicrophone) {
    for (const bool microphone : {true, false}) {
        SCOPED_TRACE(microphone ? "stopped" : "no microphone");
        QList<QStringList> sent;
        testing_support::FakeAudioRecorder* fake = nullptr;
        chat::AsrStreamController asr;
        chat::CollCard card(
            models::CollMessage::fromJson(collFrame(false, {10})), &asr,
            [&](const QString& type, const QString& text) {
                sent.append({type, text});
            },
            0, {},
            [&] {
                auto made = std::make_unique<testing_support::FakeAudioRecorder>();
                made->permission = microphone;
                fake = made.get();
                return made;
            });
        card.resize(800, 600);
        card.show();
        card.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&card));
        QWindow* window = card.windowHandle();
        EXPECT_TRUE(card.textField() == nullptr || card.textField()->isHidden());
        card.onVideoEnded();
        chat::VadRecordWidget* recorder = card.recorder();
        ASSERT_NE(recorder, nullptr);
        ASSERT_TRUE(testing_support::waitUntil(
            [&] { return fake->streaming || recorder->statusText() == "未检测到麦克风"; }));
        if (microphone) {
            recorder->stopButton()->setFocus();
            QTest::keyClick(window, Qt::Key_Space);
            ASSERT_FALSE(fake->streaming);
            QTest::keyClick(window, Qt::Key_Return);  // on "重新录音", which has the focus
            ASSERT_TRUE(testing_support::waitUntil([&] { return fake->streaming; }));
            asr.update({}, QStringLiteral("今天还好"));
            for (int second = 0; second <= 2; ++second) recorder->tick();
            EXPECT_EQ(sent, (QList<QStringList>{{"text_input", "今天还好"}}));
        } else {
            ASSERT_NE(card.textField(), nullptr);
            EXPECT_TRUE(card.textField()->isVisible());
            recorder->againButton()->setFocus();
            QTest::keyClick(window, Qt::Key_Tab);
            EXPECT_EQ(QApplication::focusWidget(), card.textField());
            card.textField()->setText(QStringLiteral(" 睡得不错 "));
            QTest::keyClick(window, Qt::Key_Return);
            EXPECT_EQ(sent, (QList<QStringList>{{"text_input", "睡得不错"}}));
            card.onVideoStarted();  // the field stands in for the recorder, and goes with it
            EXPECT_TRUE(card.textField()->isHidden());
        }
    }
}

}  // namespace
