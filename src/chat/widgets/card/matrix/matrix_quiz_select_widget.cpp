#include "chat/widgets/card/matrix/matrix_quiz_select_widget.h"

#include <QVBoxLayout>

#include "chat/widgets/card/matrix/matrix_question_frame.h"
#include "chat/widgets/card/sub_widgets/card_option_button.h"
#include "framework/widgets/group_button/group_button_controller.h"

namespace chat {

MatrixQuizSelectWidget::MatrixQuizSelectWidget(const QString& title,
                                               models::QuizSelectNodeData node,
                                               models::NextQuizData* record, QWidget* parent)
    : QWidget(parent),
      _node(std::move(node)),
      _record(record),
      _controller(new framework::GroupButtonController(std::nullopt, {}, {}, this)) {
    auto* body = new QWidget;
    auto* column = new QVBoxLayout(body);
    column->setSpacing(12);
    for (int i = 0; i < _node.options.size(); ++i) {
        auto* button = new CardOptionButton(
            _node.options[i].text, false, [this, i] { _controller->toggleIndexes({i}); }, 28);
        button->setFixedWidth(240);
        column->addWidget(button, 0, Qt::AlignHCenter);
        _buttons.append(button);
    }
    connect(_controller, &framework::GroupButtonController::changed, this,
            &MatrixQuizSelectWidget::follow);
    layOutMatrixQuestion(this, title, body, 0);
}

void MatrixQuizSelectWidget::follow() {
    const QSet<int> chosen = _controller->selectedIndexes();
    for (int i = 0; i < _buttons.size(); ++i) _buttons[i]->setSelected(chosen.contains(i));
    _order.removeIf([&](int i) { return !chosen.contains(i); });
    for (int i = 0; i < _node.options.size(); ++i) {
        if (chosen.contains(i) && !_order.contains(i)) _order.append(i);
    }
    if (chosen.isEmpty() || !_record) return;
    double score = 0;
    QList<models::NextQuizData> items;
    for (int i : _order) {
        models::NextQuizData item;
        item.nodeId = _node.nodeId;
        item.dimId = _node.dimId;
        item.score = _node.options[i].score;
        item.index = i;
        score += item.score;
        items.append(item);
    }
    _record->score = score;
    _record->items = items;
}

}  // namespace chat
