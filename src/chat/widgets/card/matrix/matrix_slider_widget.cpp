#include "chat/widgets/card/matrix/matrix_slider_widget.h"

#include <QLabel>
#include <QVBoxLayout>
#include <cmath>

#include "chat/widgets/card/card_slider_controller.h"
#include "chat/widgets/card/matrix/matrix_question_frame.h"
#include "chat/widgets/card/sub_widgets/card_range_slider.h"
#include "chat/widgets/card/sub_widgets/card_slider_input.h"
#include "framework/utils/str_format.h"

namespace chat {

namespace {

QString whole(double v) { return QString::number(std::llround(v)); }

}  // namespace

MatrixSliderWidget::MatrixSliderWidget(const QString& title, models::SliderNodeData node,
                                       CardSliderController* controller,
                                       models::CategoryItemData* record, QWidget* parent)
    : QWidget(parent), _node(std::move(node)), _record(record) {
    _single = std::max(_node.value, _node.min);
    _start = _node.start;
    _end = _node.end;
    auto* body = new QWidget;
    auto* column = new QVBoxLayout(body);
    column->setSpacing(0);
    if (_node.sliderType == 1) {
        _bar = new CardSliderInput({.value = _node.min,
                                    .min = _node.min,
                                    .max = _node.max,
                                    .leftLabel = _node.left,
                                    .rightLabel = _node.right,
                                    .onChanged =
                                        [this](double v) {
                                            _single = v;
                                            refresh();
                                            writeAnswer();
                                        },
                                    .startIcon = true});
        column->addWidget(_bar);
    } else {
        _choice = matrixChoiceLabel();
        column->addWidget(_choice);
        column->addLayout(matrixEndsRow(_node.left, _node.right));
        column->addSpacing(10);
        _range = new CardRangeSlider(
            _node.min, _node.max, _start, _end,
            [this](double start, double end) {
                _start = start;
                _end = end;
                refresh();
                writeAnswer();
            },
            nullptr, &framework::decimalText);
        column->addWidget(_range);
    }
    if (controller) {
        connect(controller, &CardSliderController::valueChanged, this, [this](double value) {
            _single = value;
            _start = 0;
            _end = 0;
            refresh();
        });
    }
    // The scale says nothing of what it asks: the question stands above it, the item's title or,
    // without one, the node's text.
    const QString question = title.trimmed().isEmpty() ? _node.text.trimmed() : title;
    layOutMatrixQuestion(this, question.isEmpty() ? std::nullopt : std::optional(question), body,
                         30);
    refresh();
    writeAnswer();
}

QString MatrixSliderWidget::choiceText() const {
    if (_node.sliderType == 1) return matrixChoiceText(whole(_single));
    return matrixChoiceText(whole(_start) + QLatin1Char('-') + whole(_end));
}

void MatrixSliderWidget::refresh() {
    _single = std::max(_single, _node.min);
    // The bar shows the whole number its answer is written as.
    if (_bar) _bar->setValue(double(std::llround(_single)));
    if (_choice) _choice->setText(choiceText());
}

void MatrixSliderWidget::writeAnswer() {
    if (!_record) return;
    _record->value =
        _node.sliderType == 1 ? whole(_single) : whole(_start) + QLatin1Char('-') + whole(_end);
}

}  // namespace chat
