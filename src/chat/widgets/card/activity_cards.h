#pragma once

#include <QList>
#include <QWidget>
#include <functional>
#include <optional>

#include "framework/models/lobby/option_item.h"
#include "models/messages/exercise_messages.h"

namespace chat {

class CardActionBar;

// A choice of one activity (type 215): the question and one tile per option (icon and text);
// a tap selects its tile. "下一步" calls the multi-option confirm with "trigger_next" and the
// selected option, or toasts "请选择一个选项" when none is.
class ActivitiesCard : public QWidget {
    Q_OBJECT
public:
    using Confirm =
        std::function<void(const QString& label, const QList<framework::OptionItem>& chosen)>;

    ActivitiesCard(models::ActivitiesMessage message, Confirm onConfirm, QWidget* parent = nullptr);

    std::optional<int> selected() const { return _selected; }
    void select(int index);
    const QList<QWidget*>& tiles() const { return _tiles; }
    CardActionBar* actionBar() const { return _bar; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void showSelection();

    models::ActivitiesMessage _message;
    Confirm _onConfirm;
    std::optional<int> _selected;
    QList<QWidget*> _tiles;
    CardActionBar* _bar = nullptr;
};

// The explanation of an activity to create (type 145) and one action per option, which calls
// the callback with (its display text, its index, true).
class ActivityCreateCard : public QWidget {
    Q_OBJECT
public:
    using Pressed = std::function<void(const QString& text, int index, bool flag)>;

    ActivityCreateCard(models::ActivityCreateMessage message, Pressed onPressed,
                       QWidget* parent = nullptr);
    CardActionBar* actionBar() const { return _bar; }

private:
    CardActionBar* _bar = nullptr;
};

}  // namespace chat
