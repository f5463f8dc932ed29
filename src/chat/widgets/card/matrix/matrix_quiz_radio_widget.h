#pragma once

#include <QList>
#include <QWidget>
#include <optional>

#include "models/nodes/next_quiz_data.h"
#include "models/nodes/quiz_node_data.h"

namespace framework {
class GroupButtonController;
}

namespace chat {

class CardOptionButton;

// A scored single-choice matrix question: a choice writes its score and position. The selection
// follows the record's `index`, so a rebuilt card shows what was chosen.
class MatrixQuizRadioWidget : public QWidget {
    Q_OBJECT
public:
    MatrixQuizRadioWidget(const QString& title, models::QuizRadioNodeData node,
                          models::NextQuizData* record, QWidget* parent = nullptr);

    // A rebuild of the card: the selection follows the record when its index or the node moved.
    void rebuild(models::QuizRadioNodeData node, models::NextQuizData* record);

    CardOptionButton* button(int index) const { return _buttons.value(index); }
    std::optional<int> selectedIndex() const;

private:
    void syncControllerToCategory();

    models::QuizRadioNodeData _node;
    models::NextQuizData* _record;
    framework::GroupButtonController* _controller;
    QList<CardOptionButton*> _buttons;
    std::optional<qint64> _syncedIndex;  // the record's index at the last sync
};

}  // namespace chat
