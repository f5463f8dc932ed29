#pragma once

#include <QList>
#include <QWidget>

#include "framework/models/lobby/option_item.h"

namespace framework {
class GroupButtonController;
}

namespace chat {

class CardOptionButton;

// The multiple-choice list of an option card: a centred, wrapping group over the options in
// which every tap toggles that option in `controller` (not owned). An option with an icon is a
// picture tile above its text; any other a CardOptionButton ("无" without text).
class MultiOptionsWidget : public QWidget {
    Q_OBJECT
public:
    MultiOptionsWidget(QList<framework::OptionItem> options,
                       framework::GroupButtonController* controller, QWidget* parent = nullptr);

    // The pressable widget of option i.
    QWidget* button(int index) const { return _buttons.value(index); }

private:
    void refresh();

    QList<framework::OptionItem> _options;
    framework::GroupButtonController* _controller;
    QList<QWidget*> _buttons;
};

}  // namespace chat
