#pragma once

#include <QWidget>

#include "models/nodes/category_item_data.h"
#include "models/nodes/input_node_data.h"

class QLabel;

namespace chat {

class CardRangeSlider;
class CardSliderController;
class CardSliderInput;

// A slider matrix question: `sliderType` 1 answers one whole number, any other a range written
// as "start-end". It answers at once with the node's own values. Its question stands above the
// scale: the title, or the node's text when the title is blank.
class MatrixSliderWidget : public QWidget {
    Q_OBJECT
public:
    MatrixSliderWidget(const QString& title, models::SliderNodeData node,
                       CardSliderController* controller, models::CategoryItemData* record,
                       QWidget* parent = nullptr);

    double single() const { return _single; }
    double start() const { return _start; }
    double end() const { return _end; }
    QString choiceText() const;
    CardSliderInput* bar() const { return _bar; }
    CardRangeSlider* range() const { return _range; }

private:
    void refresh();
    void writeAnswer();

    models::SliderNodeData _node;
    models::CategoryItemData* _record;
    double _single = 0;
    double _start = 0;
    double _end = 0;
    CardSliderInput* _bar = nullptr;
    CardRangeSlider* _range = nullptr;
    QLabel* _choice = nullptr;
};

}  // namespace chat
