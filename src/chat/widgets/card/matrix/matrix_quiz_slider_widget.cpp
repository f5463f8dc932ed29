#include "chat/widgets/card/matrix/matrix_quiz_slider_widget.h"

#include <QLabel>
#include <QSignalBlocker>
#include <QSlider>
#include <QVBoxLayout>
#include <cmath>

#include "chat/widgets/card/matrix/matrix_question_frame.h"
#include "framework/constants/app_colors.h"

namespace chat {

MatrixQuizSliderWidget::MatrixQuizSliderWidget(const QString& title,
                                               models::QuizSliderNodeData node,
                                               models::NextQuizData* record, QWidget* parent)
    : QWidget(parent), _node(std::move(node)), _record(record), _val((_node.max - _node.min) / 2) {
    auto* body = new QWidget;
    auto* column = new QVBoxLayout(body);
    column->setSpacing(0);
    _choice = matrixChoiceLabel();
    column->addWidget(_choice);
    column->addSpacing(20);
    column->addLayout(matrixEndsRow(_node.left, _node.right));
    column->addSpacing(20);
    _slider = new QSlider(Qt::Horizontal);
    const int low = int(std::ceil(std::min(_node.min, _node.max)));
    const int high = std::max(low, int(std::floor(std::max(_node.min, _node.max))));
    _slider->setRange(low, high);
    // A click beside the thumb steps one whole number; the default step of 10 spans a scale.
    _slider->setPageStep(1);
    _slider->setStyleSheet(QStringLiteral("QSlider::sub-page:horizontal { background: %1; }"
                                          "QSlider::add-page:horizontal { background: #B0BEC5; }")
                               .arg(framework::AppColors::mainColor().name()));
    {
        // The start may lie outside the scale; the thumb shows it clamped, the value stands.
        const QSignalBlocker blocker(_slider);
        _slider->setValue(int(std::clamp<double>(std::llround(_val), low, high)));
    }
    connect(_slider, &QSlider::valueChanged, this, [this](int v) { moveTo(v); });
    column->addWidget(_slider);
    layOutMatrixQuestion(this, title, body, 0);
    _choice->setText(choiceText());
    _slider->setToolTip(QString::number(_val, 'f', 1));
}

QString MatrixQuizSliderWidget::choiceText() const {
    return matrixChoiceText(QString::number(qint64(std::trunc(_val))));
}

void MatrixQuizSliderWidget::moveTo(double v) {
    _val = double(std::llround(v));
    _choice->setText(choiceText());
    _slider->setToolTip(QString::number(_val, 'f', 1));
    if (_record) _record->score = _val;
}

}  // namespace chat
