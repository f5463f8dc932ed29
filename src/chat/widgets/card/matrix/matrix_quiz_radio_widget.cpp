#include "chat/widgets/card/matrix/matrix_quiz_radio_widget.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

#include "chat/widgets/card/matrix/matrix_question_frame.h"
#include "chat/widgets/card/sub_widgets/card_option_button.h"
#include "framework/widgets/group_button/group_button_controller.h"

namespace chat {

namespace {

// The window is never narrower than 1280, so the wide button of a large screen applies; in a
// grid column narrower than that the button takes the column's width.
constexpr int kRadioButtonWidth = 550;

}  // namespace

MatrixQuizRadioWidget::MatrixQuizRadioWidget(const QString& title, models::QuizRadioNodeData node,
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
            _node.options[i].text, false,
            [this, i] {
                _controller->selectIndex(i);
                if (!_record) return;
                _record->score = _node.options[i].score;
                _record->index = i;
            },
            28);
        button->setMaximumWidth(kRadioButtonWidth);
        button->setSizePolicy(QSizePolicy::Expanding, button->sizePolicy().verticalPolicy());
        // Centred by two stretches, not by an alignment: an aligned button keeps the width of
        // its label, and a short label then wraps one character per line.
        auto* row = new QHBoxLayout;
        row->addStretch(1);
        row->addWidget(button, 1000);
        row->addStretch(1);
        column->addLayout(row);
        _buttons.append(button);
    }
    connect(_controller, &framework::GroupButtonController::changed, this, [this] {
        for (int i = 0; i < _buttons.size(); ++i) {
            _buttons[i]->setSelected(_controller->selectedIndex() == i);
        }
    });
    const QString trimmed = title.trimmed();
    const QString strip = trimmed.isEmpty() ? _node.text : trimmed;
    layOutMatrixQuestion(this, strip.isEmpty() ? std::nullopt : std::optional(strip), body, 0);
    syncControllerToCategory();
}

void MatrixQuizRadioWidget::rebuild(models::QuizRadioNodeData node, models::NextQuizData* record) {
    const std::optional<qint64> index = record ? record->index : std::nullopt;
    const bool moved = index != _syncedIndex || node.nodeId != _node.nodeId;
    _record = record;
    _node.nodeId = node.nodeId;
    if (moved) syncControllerToCategory();
}

std::optional<int> MatrixQuizRadioWidget::selectedIndex() const {
    return _controller->selectedIndex();
}

void MatrixQuizRadioWidget::syncControllerToCategory() {
    const std::optional<qint64> index = _record ? _record->index : std::nullopt;
    _syncedIndex = index;
    if (index && *index >= 0 && *index < _node.options.size()) {
        if (_controller->selectedIndex() != int(*index)) _controller->selectIndex(int(*index));
    } else if (_controller->selectedIndex()) {
        _controller->unselectAll();
    }
}

}  // namespace chat
