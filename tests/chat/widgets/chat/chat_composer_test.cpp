// The composer of an input message: which bar shows for the supported inputs, how a typed or
// spoken answer leaves, what a failed send gives back, and the option buttons.
#include "chat/widgets/chat/chat_composer.h"

#include <gtest/gtest.h>

#include <QPushButton>
#include <QTest>

#include "framework/config/application.h"
#include "framework/core/event/event_type.h"
#include "framework/platform/text_editing_controller.h"
#include "models/messages/question_messages.h"
#include "support/run_task.h"
#include "widgets/input/circle_button.h"
#include "widgets/input/text_input_bar.h"
#include "widgets/input/voice_input_backend.h"
#include "widgets/input/voice_input_bar.h"
#include "widgets/input/voice_recording_overlay.h"

namespace {

using testing_support::runTask;

// A backend that never records: the composer only hands it to the voice bar.
class ComposerVoiceBackend : public widgets::VoiceInputBackend {
public:
    QCoro::Task<bool> hasPermission() override { co_return false; }
    QCoro::Task<> startAsr(QString) override { co_return; }
    QCoro::Task<> startCapture() override { co_return; }
    QCoro::Task<> sendAudioFrame(QByteArray, QString) override { co_return; }
    QCoro::Task<> stopCapture() override { co_return; }
    QCoro::Task<> endAsr(QString) override { co_return; }
    QCoro::Task<> dispose() override { co_return; }
};

std::shared_ptr<models::InputMessage> composerInput(std::optional<QList<qint64>> supports,
                                                    const QString& id = "in-1") {
    auto m = std::make_shared<models::InputMessage>();
    m->id = id;
    m->info.supports = supports;
    return m;
}

class ChatComposerTest : public ::testing::Test {
protected:
    std::unique_ptr<chat::ChatComposer> make(std::shared_ptr<models::InputMessage> message) {
        auto composer = std::make_unique<chat::ChatComposer>(
            std::move(message), &backend,
            [this](QString type, QString text, QString extra) -> QCoro::Task<> {
                sent << (type + "|" + text + "|" + extra);
                if (fail) throw std::runtime_error("发送失败");
                co_return;
            },
            &controller, true);
        composer->resize(500, 200);
        composer->show();
        return composer;
    }
    bool voiceShown(const chat::ChatComposer& c) { return c.voiceBar()->isVisible(); }

    ComposerVoiceBackend backend;
    framework::TextEditingController controller;
    QStringList sent;
    bool fail = false;
};

TEST_F(ChatComposerTest, TheBarFollowsWhatTheMessageSupports) {
    auto plain = make(composerInput(std::nullopt));
    EXPECT_FALSE(voiceShown(*plain));
    EXPECT_EQ(plain->textBar()->voiceButton(), nullptr);

    auto voiceOnly = make(composerInput(QList<qint64>{10}));
    EXPECT_TRUE(voiceShown(*voiceOnly));
    voiceOnly->switchToText();
    EXPECT_EQ(voiceOnly->mode(), chat::InputMode::text);
    EXPECT_TRUE(voiceShown(*voiceOnly));

    auto both = make(composerInput(QList<qint64>{1, 10}));
    EXPECT_FALSE(voiceShown(*both));
    ASSERT_NE(both->textBar()->voiceButton(), nullptr);
    both->switchToVoice();
    EXPECT_TRUE(voiceShown(*both));
    EXPECT_TRUE(both->isResizing());
    ASSERT_TRUE(testing_support::waitUntil([&] { return !both->isResizing(); }));
    both->switchToText();
    EXPECT_FALSE(voiceShown(*both));
}

TEST_F(ChatComposerTest, TypedAndSpokenAnswersLeaveTrimmedAndAFailedSendGivesTheTextBack) {
    auto composer = make(composerInput(QList<qint64>{1, 10}));
    controller.setText("   ");
    runTask(composer->sendText());
    EXPECT_TRUE(sent.isEmpty());
    EXPECT_EQ(controller.text(), "   ");

    controller.setText("  头疼三天 ");
    runTask(composer->sendText());
    EXPECT_EQ(sent, QStringList{"text_input|头疼三天|"});
    EXPECT_EQ(controller.text(), "");

    fail = true;
    controller.setText("发烧");
    QStringList toasts;
    const auto handle = framework::Application::on(
        framework::EventType::toast, [&](const QVariant& v) { toasts << v.toString(); }, true);
    runTask(composer->sendText());
    framework::Application::off(framework::EventType::toast, handle);
    EXPECT_EQ(controller.text(), "发烧");
    EXPECT_EQ(toasts, QStringList{"发送失败"});

    fail = false;
    composer->switchToVoice();
    runTask(composer->sendVoiceText(" 说完了 "));
    EXPECT_EQ(sent.last(), "text_input|说完了|");
    EXPECT_EQ(composer->mode(), chat::InputMode::text);
}

TEST_F(ChatComposerTest, OptionsSendTheirTypeLabelAndJsonAndAnotherMessageClearsTheField) {
    auto message = composerInput(QList<qint64>{1});
    framework::OptionItem bare;
    framework::OptionItem typed;
    typed.text = "是";
    typed.type = "yes";
    message->options = QList<framework::OptionItem>{bare, typed};
    auto composer = make(message);
    ASSERT_EQ(composer->optionButtons().size(), 2);
    EXPECT_EQ(composer->optionButtons()[0]->text(), "继续");
    controller.setText("留着");
    composer->optionButtons()[0]->click();
    composer->optionButtons()[1]->click();
    EXPECT_EQ(sent[0], "text_input|继续|" + QString::fromStdString(bare.toJson().dump()));
    EXPECT_TRUE(sent[1].startsWith("yes|是|{"));
    EXPECT_EQ(controller.text(), "留着");

    composer->setMessage(message);
    EXPECT_EQ(controller.text(), "留着");
    composer->setMessage(composerInput(QList<qint64>{1}, "in-2"));
    EXPECT_EQ(controller.text(), "");
    EXPECT_TRUE(composer->optionButtons().isEmpty());
}

}  // namespace
