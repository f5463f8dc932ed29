#pragma once

#include <QList>
#include <QWidget>

#include "models/nodes/category_item_data.h"
#include "models/nodes/input_node_data.h"

namespace framework {
class GroupButtonController;
}

namespace chat {

class CardOptionButton;
class MatrixMultiWidget;

// A choice matrix question: single choice writes the chosen option's value, multiple choice
// (any option of type "multi") the chosen values in list order joined by ",". It starts with
// nothing selected, whatever the record holds.
class MatrixSelectWidget : public QWidget {
    Q_OBJECT
public:
    MatrixSelectWidget(const QString& title, models::SelectNodeData node,
                       models::CategoryItemData* record, QWidget* parent = nullptr);

    bool isMulti() const { return _multi; }
    // The single-choice button of option i, or the multiple-choice grid.
    CardOptionButton* button(int index) const { return _buttons.value(index); }
    MatrixMultiWidget* grid() const { return _grid; }

private:
    void setCategoryVal();

    models::SelectNodeData _node;
    models::CategoryItemData* _record;
    framework::GroupButtonController* _controller;
    bool _multi = false;
    QList<CardOptionButton*> _buttons;
    MatrixMultiWidget* _grid = nullptr;
};

}  // namespace chat
