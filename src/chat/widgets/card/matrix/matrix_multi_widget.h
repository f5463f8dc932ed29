#pragma once

#include <QList>
#include <QWidget>
#include <functional>

#include "framework/models/lobby/option_item.h"

namespace framework {
class GroupButtonController;
}

namespace chat {

// The tile grid of a multiple-choice matrix question: a tap (or Space or Enter on the focused
// tile) toggles the tile in the controller and calls `onChanged`; Tab and the arrows walk the
// tiles. Tiles are laid out in equal columns of at least 64 px.
class MatrixMultiWidget : public QWidget {
    Q_OBJECT
public:
    MatrixMultiWidget(QList<framework::OptionItem> options, std::function<void()> onChanged,
                      framework::GroupButtonController* controller, QWidget* parent = nullptr);

    static int resolveColumns(int count, double width);
    static double resolveItemWidth(int columns, double width);

    QWidget* tile(int index) const { return _tiles.value(index); }
    int heightForWidth(int width) const override;
    bool hasHeightForWidth() const override { return true; }
    QSize sizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    class Tile;
    void place(int width);

    QList<framework::OptionItem> _options;
    std::function<void()> _onChanged;
    framework::GroupButtonController* _controller;
    QList<QWidget*> _tiles;
};

}  // namespace chat
