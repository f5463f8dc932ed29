#pragma once

#include <QString>
#include <QTimer>
#include <QWidget>
#include <functional>
#include <memory>

#include "chat/widgets/card/text_speaker.h"
#include "models/messages/dataflow_messages.h"
#include "models/messages/text_card_message.h"
#include "models/messages/text_messages.h"

class QLabel;

namespace widgets {
class DriskMarkdown;
}

namespace chat {

class CardActionBar;
class ChatMgr;

// The prompt text above the current card. After its first frame it speaks once: voice 8 on the
// device, any other positive voice through the chat manager's "text_speech" flow action; no
// voice, or 0, stays silent. Removing the card silences the device.
class TextCard : public QWidget {
    Q_OBJECT
public:
    // `mgr` asks for the speech and must not be null.
    TextCard(models::CardTextMessage message, TextSpeakerFactory speakers,
             std::shared_ptr<ChatMgr> mgr, QWidget* parent = nullptr);
    ~TextCard() override;

    const models::CardTextMessage& message() const { return _message; }
    QString text() const;
    // Replaces the message while the card stays (the same card text, a new frame).
    void setMessage(models::CardTextMessage message);

private:
    void speak();

    models::CardTextMessage _message;
    TextSpeakerFactory _speakers;
    std::shared_ptr<ChatMgr> _mgr;
    std::unique_ptr<TextSpeaker> _speaker;
    QLabel* _label;
};

// A titled markdown page with "继续", which calls back ("trigger_next", "", "").
class MarkdownCard : public QWidget {
    Q_OBJECT
public:
    using Action =
        std::function<void(const QString& type, const QString& text, const QString& value)>;

    MarkdownCard(models::MarkdownMessage message, Action onAction, QWidget* parent = nullptr);

    QString title() const;
    // Null without a footer text.
    QLabel* footer() const { return _footer; }
    widgets::DriskMarkdown* markdown() const { return _markdown; }
    CardActionBar* actionBar() const { return _bar; }

private:
    QLabel* _title;
    QLabel* _footer = nullptr;
    widgets::DriskMarkdown* _markdown;
    CardActionBar* _bar;
};

// The staged display while a personal plan is made: two steps done two seconds apart, then
// "方案已生成！" six seconds after the first frame. "查看方案" closes a pushed page, else calls
// `onContinue`.
class GeneratePlanCard : public QWidget {
    Q_OBJECT
public:
    struct Step {
        QString text;
        bool done = false;
    };

    // `stageMs` is the pause between the stages.
    GeneratePlanCard(models::GeneratePlanMessage message, std::function<void()> onContinue,
                     int stageMs = kStageMs, QWidget* parent = nullptr);

    bool isLoading() const { return _loading; }
    QString headline() const { return _headline; }
    const Step& firstStep() const { return _first; }
    const Step& secondStep() const { return _second; }
    CardActionBar* actionBar() const { return _bar; }
    // The text a step row shows: the number and the text once done, else the text.
    QString rowText(int row) const;

    static constexpr int kStageMs = 2000;

private:
    void advance();
    void refresh();

    models::GeneratePlanMessage _message;
    bool _loading = true;
    QString _headline;
    Step _first;
    Step _second;
    int _stage = 0;
    QTimer _timer;
    QLabel* _headlineLabel;
    QLabel* _rows[2];
    QWidget* _celebration;
    CardActionBar* _bar;
};

}  // namespace chat
