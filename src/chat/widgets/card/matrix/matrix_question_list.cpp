#include "chat/widgets/card/matrix/matrix_question_list.h"

#include <QFrame>
#include <QVBoxLayout>

#include "chat/chat_logging.h"
#include "chat/widgets/card/card_slider_controller.h"
#include "chat/widgets/card/matrix/matrix_breath_widget.h"
#include "chat/widgets/card/matrix/matrix_datepicker_widget.h"
#include "chat/widgets/card/matrix/matrix_input_widget.h"
#include "chat/widgets/card/matrix/matrix_quiz_radio_widget.h"
#include "chat/widgets/card/matrix/matrix_quiz_select_widget.h"
#include "chat/widgets/card/matrix/matrix_quiz_slider_widget.h"
#include "chat/widgets/card/matrix/matrix_select_widget.h"
#include "chat/widgets/card/matrix/matrix_slider_widget.h"
#include "framework/core/json/json.h"
#include "models/nodes/exercise_node_data.h"
#include "models/nodes/input_node_data.h"
#include "models/nodes/quiz_node_data.h"

namespace chat {

namespace {

models::BaseNodeData* recordOf(const models::MatrixItemData& item) {
    try {
        return item.info();
    } catch (const framework::JsonDecodeError& e) {
        qCWarning(lcChat) << "matrix item skipped (non-fatal):" << e.what();
        return nullptr;
    }
}

QFrame* thinDivider() {
    auto* line = new QFrame;
    line->setFixedHeight(1);
    line->setStyleSheet(QStringLiteral("background: rgba(0, 0, 0, 25);"));
    return line;
}

}  // namespace

MatrixSlot* MatrixAnswerLookup::find(qint64 nodeId) const {
    if (!_answers) return nullptr;
    for (MatrixSlot& answer : *_answers) {
        const qint64 id = std::visit([](const auto& a) { return a.nodeId; }, answer);
        if (id == nodeId) return &answer;
    }
    return nullptr;
}

models::CategoryItemData* MatrixAnswerLookup::category(qint64 nodeId) const {
    MatrixSlot* answer = find(nodeId);
    return answer ? std::get_if<models::CategoryItemData>(answer) : nullptr;
}

models::NextQuizData* MatrixAnswerLookup::quiz(qint64 nodeId) const {
    MatrixSlot* answer = find(nodeId);
    return answer ? std::get_if<models::NextQuizData>(answer) : nullptr;
}

QList<int> matrixValidItems(const models::MatrixNodeData& matrix) {
    QList<int> valid;
    for (int i = 0; i < matrix.items.size(); ++i) {
        if (recordOf(matrix.items[i])) valid << i;
    }
    return valid;
}

QWidget* buildMatrixItemControl(const models::MatrixItemData& item,
                                const MatrixAnswerLookup& answers) {
    models::BaseNodeData* node = recordOf(item);
    if (!node) return nullptr;
    const QString& title = item.text;
    if (auto* breath = dynamic_cast<models::BreathNodeData*>(node)) {
        return new MatrixBreathWidget(*breath, answers.category(breath->nodeId));
    }
    if (auto* slider = dynamic_cast<models::SliderNodeData*>(node)) {
        auto* controller = new CardSliderController;
        auto* control =
            new MatrixSliderWidget(title, *slider, controller, answers.category(slider->nodeId));
        controller->setParent(control);  // made for this build, gone with its control
        return control;
    }
    if (auto* input = dynamic_cast<models::InputNodeData*>(node)) {
        return new MatrixInputWidget(title, *input, answers.category(input->nodeId));
    }
    if (auto* select = dynamic_cast<models::SelectNodeData*>(node)) {
        return new MatrixSelectWidget(title, *select, answers.category(select->nodeId));
    }
    if (auto* date = dynamic_cast<models::DatepickerNodeData*>(node)) {
        return new MatrixDatepickerWidget(title, *date, answers.category(date->nodeId));
    }
    if (auto* radio = dynamic_cast<models::QuizRadioNodeData*>(node)) {
        return new MatrixQuizRadioWidget(title, *radio, answers.quiz(radio->nodeId));
    }
    if (auto* quizSelect = dynamic_cast<models::QuizSelectNodeData*>(node)) {
        return new MatrixQuizSelectWidget(title, *quizSelect, answers.quiz(quizSelect->nodeId));
    }
    if (auto* quizSlider = dynamic_cast<models::QuizSliderNodeData*>(node)) {
        return new MatrixQuizSliderWidget(title, *quizSlider, answers.quiz(quizSlider->nodeId));
    }
    return nullptr;
}

MatrixQuestionList::MatrixQuestionList(const models::MatrixMessage& message,
                                       const MatrixAnswerLookup& answers, int bottomGap,
                                       QWidget* parent)
    : QWidget(parent) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(4);
    for (const models::MatrixItemData& item : message.info.items) {
        QWidget* control = buildMatrixItemControl(item, answers);
        _rows << control;
        if (!control) continue;
        column->addWidget(control);
        column->addWidget(thinDivider());
        column->addSpacing(5);
    }
    column->addSpacing(bottomGap);
}

}  // namespace chat
