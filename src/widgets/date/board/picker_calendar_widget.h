#pragma once

#include <QList>
#include <QPointer>
#include <QWidget>
#include <functional>

#include "widgets/date/board/board_date_state.h"
#include "widgets/date/board/board_date_time_options.h"
#include "widgets/date/board/board_picker_item_option.h"

class QGraphicsOpacityEffect;
class QVariantAnimation;

namespace widgets {

class DuringCalendarWidget;
class ItemWidget;
class SingleCalendarWidget;

// What the content hands to a body; every pointer outlives the body.
struct PickerCalendarArgs {
    BoardDateState* dateState = nullptr;
    const BoardDateTimeOptions* options = nullptr;
    DateTimePickerType pickerType = DateTimePickerType::date;
    QList<BoardPickerItemOption>* items = nullptr;
    std::function<QWidget*(QWidget* parent)> headerBuilder;
    std::function<void(const QDateTime&)> onChangeByCalendar;
    std::function<void(BoardPickerItemOption& column, int index)> onChangeByPicker;
    std::function<double()> keyboardHeightRatio;  // 1 without keyboard, 0 with 172 px or more
    std::function<void()> closeKeyboard;
    std::function<void(BoardPickerItemOption& column)> onFieldFocusLost;
};

// The base of the two picker bodies: the wheel row, the calendar, the keyboard menu and the
// focus moves between columns. Tab and Shift+Tab in a column's field move to the next or
// previous column's field. refresh() re-reads the keyboard ratio (and the calendar switch);
// bodyHeight() is the height the body asks for. UI thread only.
class PickerCalendarWidget : public QWidget {
    Q_OBJECT
public:
    const PickerCalendarArgs& args() const { return _args; }
    const QList<ItemWidget*>& wheels() const { return _wheels; }
    SingleCalendarWidget* calendarWidget() const { return _calendar; }
    QWidget* keyboardMenuBar() const { return _menu; }

    // Moves the focus to the next or previous column's field; nothing at either end or when no
    // column has the focus.
    void moveFocus(bool forward);
    double keyboardMenuHeight() const { return (1 - _args.keyboardHeightRatio()) * 48; }
    virtual int bodyHeight() const = 0;
    virtual void refresh() = 0;

protected:
    explicit PickerCalendarWidget(PickerCalendarArgs args, QWidget* parent);

    QWidget* picker(bool wide);
    SingleCalendarWidget* calendar(const QColor& background, bool wide);
    QWidget* keyboardMenu();
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    PickerCalendarArgs _args;
    QList<ItemWidget*> _wheels;
    SingleCalendarWidget* _calendar = nullptr;
    QWidget* _menu = nullptr;
};

// Calendar panel (400 wide) beside the header and the wheels; 304 high (240 for times) plus
// the keyboard ratio x 172. While the keyboard covers over half its allowance a cover with
// "Close Keyboard" hides the calendar; tapping it closes the keyboard.
class PickerCalendarWideWidget : public PickerCalendarWidget {
    Q_OBJECT
public:
    PickerCalendarWideWidget(PickerCalendarArgs args, std::function<void()> closeKeyboard,
                             QWidget* parent = nullptr);

    static int heightFor(DateTimePickerType type, double keyboardRatio);
    int bodyHeight() const override;
    void refresh() override;
    DuringCalendarWidget* cover() const { return _cover; }
    QWidget* calendarPanel() const { return _panel; }

private:
    std::function<void()> _closeKeyboard;
    QWidget* _panel = nullptr;
    DuringCalendarWidget* _cover = nullptr;
};

// Header over one area where the calendar and the wheels cross-fade with the calendar switch,
// above the keyboard menu; 200 + switch x 220 + menu height + keyboard ratio x 172 high.
class PickerCalendarStandardWidget : public PickerCalendarWidget {
    Q_OBJECT
public:
    // `calendarAnimation` reads the switch: 0 the wheels, 1 the calendar.
    PickerCalendarStandardWidget(PickerCalendarArgs args,
                                 QVariantAnimation* calendarAnimationController,
                                 std::function<double()> calendarAnimation,
                                 QWidget* parent = nullptr);

    static int heightFor(double calendarAnimation, double keyboardRatio);
    int bodyHeight() const override;
    void refresh() override;
    QWidget* pickerLayer() const { return _pickerLayer; }
    QWidget* calendarLayer() const { return _calendarLayer; }
    double pickerOpacity() const;
    double calendarOpacity() const;

private:
    std::function<double()> _calendarAnimation;
    QWidget* _area = nullptr;
    QWidget* _pickerLayer = nullptr;
    QWidget* _calendarLayer = nullptr;
    QGraphicsOpacityEffect* _pickerFade = nullptr;
    QGraphicsOpacityEffect* _calendarFade = nullptr;
};

}  // namespace widgets
