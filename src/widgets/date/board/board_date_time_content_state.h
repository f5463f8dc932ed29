#pragma once

#include <QDateTime>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QVariantAnimation>
#include <functional>
#include <memory>

#include "widgets/date/board/board_date_state.h"
#include "widgets/date/board/board_date_time_options.h"
#include "widgets/date/board/board_date_time_result.h"
#include "widgets/date/board/board_picker_item_option.h"

class QWidget;

namespace widgets {

class BoardDateTimeHeader;

struct BoardDateTimeContentCallbacks {
    std::function<void()> onClose;  // confirm
    // On confirm when the value never changed, with the initial date.
    std::function<void(const QDateTime&, const BoardDateTimeCommonResult*)> onCloseUnchanged;
    std::function<void(const QDateTime&)> onChange;                  // after each change
    std::function<void(const BoardDateTimeCommonResult&)> onResult;  // after each change
};

// The working state of a board picker: the value (dateState, which notifies only when a new
// value differs), the wheel columns of the mode, the open (300 ms, at 1) and calendar switch
// (400 ms, 0 the wheels, 1 the calendar) animations and the keyboard inset. A wheel, the
// calendar or a header button changes the value through it; every change updates the columns'
// lists and runs onChange and onResult. UI thread only.
class BoardDatetimeContentState : public QObject {
    Q_OBJECT
public:
    BoardDatetimeContentState(DateTimePickerType pickerType, QDateTime initialDate,
                              BoardDateTimeContentCallbacks callbacks, QObject* parent = nullptr);
    ~BoardDatetimeContentState() override;

    DateTimePickerType pickerType() const { return _pickerType; }
    QList<BoardPickerItemOption>& items() { return _items; }
    BoardDateState* dateState() const { return _dateState.get(); }
    const QDateTime& currentDate() const { return _dateState->value(); }
    const QDateTime& defaultDate() const { return _initialDate; }
    bool changed() const { return _changed; }
    QVariantAnimation* openAnimationController() { return &_openAnimation; }
    QVariantAnimation* calendarAnimationController() { return &_calendarAnimation; }
    // The switch's raw value and its eased forms.
    double calendarValue() const { return _calendarValue; }
    double calendarAnimation() const;
    double pickerFormAnimation() const { return 1 - calendarAnimation(); }
    double openAnimation() const;

    static bool isWide(double width) { return width >= boardPickerBreakpoint; }
    void setKeyboardHeight(double inset) { _keyboardHeight = inset; }
    double keyboardHeight() const { return _keyboardHeight; }
    // 1 − min(inset, 172) ÷ 172.
    double keyboardHeightRatio() const;

    // The header the content shows now; it follows dateState.
    void setHeader(BoardDateTimeHeader* header);
    // The widget whose focus close() takes away.
    void setFocusScope(QWidget* scope);

    void onCalendar();
    void onChangeByPicker(BoardPickerItemOption& column, int index);
    void changeDate(const QDateTime& date);
    void changeTime(const QDateTime& date);
    void setNewValue(const QDateTime& date);
    void close();
    void notifyInitialValue();
    void closeKeyboard();
    void yearKeyboardListener(BoardPickerItemOption& column);

Q_SIGNALS:
    // The switch moved (every frame of its animation).
    void calendarAnimationChanged(double value);

private:
    void setupOptions(const QDateTime& date, DateTimePickerType pickerType);
    void notify(const QDateTime& value);
    BoardPickerItemOption* firstColumn(DateType type);

    DateTimePickerType _pickerType;
    QDateTime _initialDate;
    BoardDateTimeContentCallbacks _callbacks;
    QList<BoardPickerItemOption> _items;
    std::unique_ptr<BoardDateState> _dateState;
    QVariantAnimation _openAnimation;
    QVariantAnimation _calendarAnimation;
    QEasingCurve _curve;
    double _calendarValue = 0;
    double _keyboardHeight = 0;
    bool _changed = false;
    QPointer<BoardDateTimeHeader> _header;
    QPointer<QWidget> _focusScope;
};

}  // namespace widgets
