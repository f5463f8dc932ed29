#pragma once

#include <QList>
#include <QWidget>

#include "models/nodes/next_quiz_data.h"
#include "models/nodes/quiz_node_data.h"

namespace framework {
class GroupButtonController;
}

namespace chat {

class CardOptionButton;

// A scored multiple-choice matrix question: the score is the chosen scores' sum and `items` one
// answer per chosen choice, in the order they were chosen. Emptying the selection writes nothing.
class MatrixQuizSelectWidget : public QWidget {
    Q_OBJECT
public:
    MatrixQuizSelectWidget(const QString& title, models::QuizSelectNodeData node,
                           models::NextQuizData* record, QWidget* parent = nullptr);

    CardOptionButton* button(int index) const { return _buttons.value(index); }

private:
    void follow();

    models::QuizSelectNodeData _node;
    models::NextQuizData* _record;
    framework::GroupButtonController* _controller;
    QList<CardOptionButton*> _buttons;
    QList<int> _order;
};

}  // namespace chat
