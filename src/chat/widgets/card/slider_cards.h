#pragma once

#include <QPointer>
#include <QWidget>
#include <functional>
#include <memory>

#include "models/messages/question_messages.h"
#include "models/messages/quiz_messages.h"
#include "models/nodes/next_quiz_data.h"

class QLabel;
class QSlider;

namespace chat {

class CardActionBar;
class CardRangeSlider;
class CardSliderController;
class CardSliderInput;
class ChatMgr;

// A scored question answered on a slider (type 210). It starts at (max − min) / 2 and, from the
// next turn of the event loop on, follows the controller, every value clamped into [min, max];
// the answer is the value rounded (halves away from zero). There is no invalid answer.
class QuizSliderCard : public QWidget {
    Q_OBJECT
public:
    using Submit = std::function<void(const models::NextQuizData&)>;

    // `mgr` sends "上一步".
    QuizSliderCard(models::QuizSliderMessage message, Submit onSubmit,
                   CardSliderController* controller, std::shared_ptr<ChatMgr> mgr,
                   QWidget* parent = nullptr);

    double value() const { return _val; }
    // "您的选择: " and the value cut to a whole number.
    QString choiceText() const;
    QSlider* slider() const { return _slider; }
    CardActionBar* actionBar() const { return _bar; }
    double progress() const { return _progress; }
    // A drag to `position`: the value becomes it rounded.
    void dragTo(double position);

private:
    void setVal(double value);

    models::QuizSliderMessage _message;
    Submit _onSubmit;
    double _val = 0;
    double _progress = 0;
    QLabel* _choice = nullptr;
    QSlider* _slider = nullptr;
    CardActionBar* _bar = nullptr;
};

// A plain slider (type 208): one value (slider type 1) or a range. It starts at the larger of
// the node's value and min (and the node's start and end), follows the controller (which resets
// a range to its minimum), and clamps every value into [min, max]. "确认" submits (value, −1) or
// (start, end), rounded.
class SliderCard : public QWidget {
    Q_OBJECT
public:
    using Submit = std::function<void(int first, int second)>;

    // `mgr` sends "上一步".
    SliderCard(models::SliderMessage message, Submit onSubmit, CardSliderController* controller,
               std::shared_ptr<ChatMgr> mgr, QWidget* parent = nullptr);

    double value() const { return _val; }
    double start() const { return _start; }
    double end() const { return _end; }
    bool isRange() const { return _message.info.sliderType != 1; }
    QString choiceText() const;
    CardSliderInput* input() const { return _input; }
    CardRangeSlider* range() const { return _range; }
    CardActionBar* actionBar() const { return _bar; }

private:
    double clamped(double value) const;
    void showValues(double val, double start, double end);

    models::SliderMessage _message;
    Submit _onSubmit;
    double _val = 0;
    double _start = 0;
    double _end = 0;
    QLabel* _choice = nullptr;
    CardSliderInput* _input = nullptr;
    CardRangeSlider* _range = nullptr;
    CardActionBar* _bar = nullptr;
};

}  // namespace chat
