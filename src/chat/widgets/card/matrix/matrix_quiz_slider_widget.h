#pragma once

#include <QWidget>

#include "models/nodes/next_quiz_data.h"
#include "models/nodes/quiz_node_data.h"

class QLabel;
class QSlider;

namespace chat {

// A scored slider matrix question on whole numbers: it starts half the scale's span and writes
// the score only once the user moves it.
class MatrixQuizSliderWidget : public QWidget {
    Q_OBJECT
public:
    MatrixQuizSliderWidget(const QString& title, models::QuizSliderNodeData node,
                           models::NextQuizData* record, QWidget* parent = nullptr);

    double value() const { return _val; }
    QString choiceText() const;
    QSlider* slider() const { return _slider; }
    void moveTo(double v);

private:
    models::QuizSliderNodeData _node;
    models::NextQuizData* _record;
    double _val;
    QLabel* _choice;
    QSlider* _slider;
};

}  // namespace chat
