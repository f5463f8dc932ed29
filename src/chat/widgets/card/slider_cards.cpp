#include "chat/widgets/card/slider_cards.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QSlider>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

#include "chat/widgets/card/card_side_effects.h"
#include "chat/widgets/card/card_slider_controller.h"
#include "chat/widgets/card/sub_widgets/card_action_bar.h"
#include "chat/widgets/card/sub_widgets/card_range_slider.h"
#include "chat/widgets/card/sub_widgets/card_slider_input.h"
#include "chat/widgets/card/sub_widgets/card_stage.h"
#include "chat/widgets/card/sub_widgets/quiz_process_indicator_widget.h"
#include "framework/constants/app_colors.h"

namespace chat {

namespace {

// The slider works in hundredths so real scales keep their resolution.
constexpr double kTicks = 100;

QLabel* grey(const QString& text, bool centred = false) {
    auto* label = new QLabel(text);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    QFont f = label->font();
    f.setPixelSize(20);
    label->setFont(f);
    label->setStyleSheet(QStringLiteral("color: rgba(0, 0, 0, 138);"));
    if (centred) label->setAlignment(Qt::AlignCenter);
    return label;
}

double clampTo(double value, double min, double max) {
    if (std::isnan(value)) return min;
    return std::clamp(value, std::min(min, max), std::max(min, max));
}

QList<CardActionSpec> footerActions(bool returnable, qint64 nodeId, std::shared_ptr<ChatMgr> mgr,
                                    QString label, std::function<void()> submit) {
    QList<CardActionSpec> actions{CardActionSpec::confirmAction(std::move(submit), label)};
    if (returnable) {
        actions.append(CardActionSpec::backAction(
            [mgr, nodeId] { CardSideEffects::triggerBackOf(mgr, nodeId); }));
    }
    return actions;
}

}  // namespace

QuizSliderCard::QuizSliderCard(models::QuizSliderMessage message, Submit onSubmit,
                               CardSliderController* controller, std::shared_ptr<ChatMgr> mgr,
                               QWidget* parent)
    : QWidget(parent), _message(std::move(message)), _onSubmit(std::move(onSubmit)) {
    const auto& info = _message.info;
    _progress = QuizProcessIndicatorWidget::fraction(double(_message.cur), double(_message.total));

    auto* body = new QWidget;
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(20, 24, 20, 16);
    column->setSpacing(0);
    column->addWidget(new QuizProcessIndicatorWidget(_progress));
    auto* question = new QLabel(info.text);
    question->setTextFormat(Qt::PlainText);
    question->setWordWrap(true);
    question->setContentsMargins(8, 8, 8, 8);
    QFont f = question->font();
    f.setPixelSize(20);
    question->setFont(f);
    column->addWidget(question);
    column->addStretch();
    _choice = grey(QString(), true);
    column->addWidget(_choice);
    column->addSpacing(20);
    auto* ends = new QHBoxLayout;
    ends->addWidget(grey(info.left));
    ends->addStretch();
    ends->addWidget(grey(info.right));
    column->addLayout(ends);
    column->addSpacing(20);
    _slider = new QSlider(Qt::Horizontal);
    _slider->setRange(int(std::lround(info.min * kTicks)), int(std::lround(info.max * kTicks)));
    _slider->setSingleStep(int(kTicks));
    _slider->setPageStep(int(kTicks));
    _slider->setStyleSheet(
        QStringLiteral("QSlider::groove:horizontal { height: 6px; background: #B0BEC5; "
                       "border-radius: 3px; }"
                       "QSlider::sub-page:horizontal { background: %1; border-radius: 3px; }"
                       "QSlider::handle:horizontal { background: %1; width: 22px; "
                       "margin: -8px 0; border-radius: 11px; }")
            .arg(framework::AppColors::mainColor().name()));
    // setVal moves the slider with its signals blocked: only the user's moves arrive here.
    connect(_slider, &QSlider::valueChanged, this, [this](int ticks) { dragTo(ticks / kTicks); });
    column->addWidget(_slider);
    column->addStretch();

    _bar =
        new CardActionBar(footerActions(_message.returnable, _message.nodeId, mgr, _message.label,
                                        [this] {
                                            models::NextQuizData answer;
                                            answer.nodeId = _message.info.nodeId;
                                            answer.dimId = _message.info.dimId;
                                            answer.score = std::round(_val);
                                            if (_onSubmit) _onSubmit(answer);
                                        }),
                          {.padding = QMargins(16, 8, 16, 8)});
    auto* stage =
        new CardStageContainer(CardStage::anchoredFooter, body, _bar,
                               {.anchoredFooterHeight = 72, .bodyScrollsItself = true}, this);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(stage);

    setVal((info.max - info.min) / 2);
    // Listens from the next turn of the event loop: the runtime notifies right after building
    // this card, for the card it replaces, and that is not this card's start value.
    if (controller) {
        QTimer::singleShot(0, this, [this, controller = QPointer(controller)] {
            if (!controller) return;
            connect(controller, &CardSliderController::valueChanged, this,
                    [this](double value) { setVal(value); });
        });
    }
}

void QuizSliderCard::setVal(double value) {
    _val = clampTo(value, _message.info.min, _message.info.max);
    _choice->setText(choiceText());
    const QSignalBlocker quiet(_slider);
    _slider->setValue(int(std::lround(_val * kTicks)));
}

void QuizSliderCard::dragTo(double position) { setVal(std::round(position)); }

QString QuizSliderCard::choiceText() const {
    return QStringLiteral("您的选择: ") + QString::number(qint64(std::trunc(_val)));
}

SliderCard::SliderCard(models::SliderMessage message, Submit onSubmit,
                       CardSliderController* controller, std::shared_ptr<ChatMgr> mgr,
                       QWidget* parent)
    : QWidget(parent), _message(std::move(message)), _onSubmit(std::move(onSubmit)) {
    const auto& info = _message.info;
    auto* body = new QWidget;
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(20, 20, 20, 20);
    if (!isRange()) {
        _input =
            new CardSliderInput({.value = clamped(info.min),
                                 .min = info.min,
                                 .max = info.max,
                                 .leftLabel = info.left,
                                 .rightLabel = info.right,
                                 .onChanged = [this](double v) { showValues(v, _start, _end); }});
        column->addWidget(_input);
    } else {
        _choice = grey(QString(), true);
        column->addWidget(_choice);
        column->addSpacing(20);
        _range = new CardRangeSlider(info.min, info.max, info.min, info.min,
                                     [this](double s, double e) { showValues(_val, s, e); });
        column->addWidget(_range);
    }
    // At the top: the footer is pinned over the lower end of the body, which the space below
    // the slider leaves to it.
    column->addStretch();
    _bar = new CardActionBar(
        footerActions(_message.returnable, _message.nodeId, mgr, QStringLiteral("确认"),
                      [this] {
                          if (!_onSubmit) return;
                          if (isRange()) {
                              _onSubmit(int(std::round(_start)), int(std::round(_end)));
                          } else {
                              _onSubmit(int(std::round(_val)), -1);
                          }
                      }),
        {.padding = QMargins(16, 8, 16, 8)});
    auto* stage = new CardStageContainer(CardStage::anchoredFooter, body, _bar,
                                         {.bodyScrollsItself = true}, this);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(stage);

    showValues(0, 0, 0);
    if (controller) {
        connect(controller, &CardSliderController::valueChanged, this,
                [this](double value) { showValues(value, 0, 0); });
    }
    // After the first frame the node's own values.
    QTimer::singleShot(0, this, [this] {
        const auto& node = _message.info;
        showValues(std::max(node.value, node.min), node.start, node.end);
    });
}

double SliderCard::clamped(double value) const {
    return clampTo(value, _message.info.min, _message.info.max);
}

void SliderCard::showValues(double val, double start, double end) {
    _val = clamped(val);
    _start = clamped(start);
    _end = std::max(_start, clamped(end));
    if (_input) _input->setValue(_val);
    if (_range) _range->setRange(_start, _end);
    if (_choice) _choice->setText(choiceText());
}

QString SliderCard::choiceText() const {
    if (!isRange()) return QStringLiteral("您的选择: ") + CardSliderInput::valueLabel(_val);
    return QStringLiteral("您的选择: %1-%2")
        .arg(qint64(std::round(_start)))
        .arg(qint64(std::round(_end)));
}

}  // namespace chat
