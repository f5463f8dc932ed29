#include "widgets/date/board/board_date_time_content_state.h"

#include <QApplication>
#include <QWidget>
#include <algorithm>

#include "widgets/date/board/board_date_time_header.h"
#include "widgets/date/board/date_time_util.h"
#include "widgets/date/board/item_widget.h"

namespace widgets {

BoardDatetimeContentState::BoardDatetimeContentState(DateTimePickerType pickerType,
                                                     QDateTime initialDate,
                                                     BoardDateTimeContentCallbacks callbacks,
                                                     QObject* parent)
    : QObject(parent),
      _pickerType(pickerType),
      _initialDate(std::move(initialDate)),
      _callbacks(std::move(callbacks)),
      _curve(DateTimeUtil::easeInOut()) {
    _openAnimation.setDuration(300);
    _openAnimation.setStartValue(0.0);
    _openAnimation.setEndValue(1.0);
    _calendarAnimation.setDuration(400);
    connect(&_calendarAnimation, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) {
        _calendarValue = v.toDouble();
        if (_header) _header->setCalendarAnimation(calendarAnimation());
        Q_EMIT calendarAnimationChanged(_calendarValue);
    });
    setupOptions(_initialDate, _pickerType);
}

BoardDatetimeContentState::~BoardDatetimeContentState() {
    _calendarAnimation.stop();
    _openAnimation.stop();
    if (_dateState) _dateState->disconnect(this);
}

void BoardDatetimeContentState::setupOptions(const QDateTime& date, DateTimePickerType type) {
    QList<BoardPickerItemOption> items;
    if (type != DateTimePickerType::time) {
        for (DateType unit : BoardDateTimeOptions::standard().dateColumns())
            items.append(BoardPickerItemOption::init(unit, date));
    }
    if (type != DateTimePickerType::date) {
        items.append(initItemOption(DateType::hour, date));
        items.append(initItemOption(DateType::minute, date));
    }
    _items = std::move(items);
    _pickerType = type;
    _dateState = std::make_unique<BoardDateState>(date);
    connect(_dateState.get(), &BoardDateState::changed, this, &BoardDatetimeContentState::notify);
    if (_header) _header->setup(_dateState.get());
}

double BoardDatetimeContentState::calendarAnimation() const {
    return _curve.valueForProgress(std::clamp(_calendarValue, 0.0, 1.0));
}

double BoardDatetimeContentState::openAnimation() const {
    // Nothing moves the open controller after it starts at its end.
    return _curve.valueForProgress(1.0);
}

double BoardDatetimeContentState::keyboardHeightRatio() const {
    return 1 - std::min(std::max(_keyboardHeight, 0.0), 172.0) / 172;
}

void BoardDatetimeContentState::setHeader(BoardDateTimeHeader* header) {
    _header = header;
    if (_header) _header->setCalendarAnimation(calendarAnimation());
}

void BoardDatetimeContentState::setFocusScope(QWidget* scope) { _focusScope = scope; }

BoardPickerItemOption* BoardDatetimeContentState::firstColumn(DateType type) {
    const auto it =
        std::find_if(_items.begin(), _items.end(),
                     [type](const BoardPickerItemOption& c) { return c.type() == type; });
    return it == _items.end() ? nullptr : &*it;
}

void BoardDatetimeContentState::onCalendar() {
    if (_calendarAnimation.state() == QAbstractAnimation::Running) return;
    if (_calendarValue == 0) {
        closeKeyboard();
        _calendarAnimation.setStartValue(0.0);
        _calendarAnimation.setEndValue(1.0);
        _calendarAnimation.start();
    } else if (_calendarValue == 1) {
        _calendarAnimation.setStartValue(1.0);
        _calendarAnimation.setEndValue(0.0);
        _calendarAnimation.start();
    }
}

void BoardDatetimeContentState::onChangeByPicker(BoardPickerItemOption& column, int index) {
    const QDateTime current = currentDate();
    column.updateState(column.map().value(index));
    const int value = column.map().value(index);
    QDateTime date;
    if (column.type() == DateType::year || column.type() == DateType::month) {
        const int year = column.type() == DateType::year ? value : current.date().year();
        const int month = column.type() == DateType::month ? value : current.date().month();
        date = column.calcDate(current, DateTimeUtil::existDay(year, month, current.date().day()));
    } else {
        date = column.calcDate(current);
    }
    std::optional<int> lastDay = getExistsMaxDate(_items, column, value);
    if (lastDay) {
        if (BoardPickerItemOption* day = firstColumn(DateType::day)) {
            if (*lastDay >= current.date().day()) lastDay.reset();
            date = day->calcDate(date, lastDay);
            day->updateDayMap(date);
        }
    }
    setNewValue(column.calcDate(date));
}

void BoardDatetimeContentState::changeDate(const QDateTime& date) {
    BoardPickerItemOption* year = firstColumn(DateType::year);
    BoardPickerItemOption* month = firstColumn(DateType::month);
    if (BoardPickerItemOption* day = firstColumn(DateType::day)) {
        if ((year && year->value() != date.date().year()) ||
            (month && month->value() != date.date().month()))
            day->updateDayMap(date);
    }
    for (BoardPickerItemOption& column : _items) {
        const bool differs =
            (column.type() == DateType::year && column.value() != date.date().year()) ||
            (column.type() == DateType::month && column.value() != date.date().month()) ||
            (column.type() == DateType::day && column.value() != date.date().day());
        if (differs) column.changeDate(date);
    }
    setNewValue(date);
}

void BoardDatetimeContentState::changeTime(const QDateTime& date) {
    for (BoardPickerItemOption& column : _items) {
        const QTime t = date.time();
        const bool differs = (column.type() == DateType::hour && column.value() != t.hour()) ||
                             (column.type() == DateType::minute && column.value() != t.minute()) ||
                             (column.type() == DateType::second && column.value() != t.second());
        if (differs) column.changeDate(date);
    }
    setNewValue(date);
}

void BoardDatetimeContentState::setNewValue(const QDateTime& date) { _dateState->setValue(date); }

void BoardDatetimeContentState::notify(const QDateTime& value) {
    for (BoardPickerItemOption& column : _items) column.updateList(value);
    if (_callbacks.onChange) _callbacks.onChange(value);
    if (_callbacks.onResult)
        _callbacks.onResult(*BoardDateTimeCommonResult::init(_pickerType, value));
    _changed = true;
}

void BoardDatetimeContentState::close() {
    QWidget* focus = QApplication::focusWidget();
    if (focus && _focusScope && _focusScope->isAncestorOf(focus)) focus->clearFocus();
    notifyInitialValue();
    if (_callbacks.onClose) _callbacks.onClose();
}

void BoardDatetimeContentState::notifyInitialValue() {
    if (!_changed && _callbacks.onCloseUnchanged)
        _callbacks.onCloseUnchanged(_initialDate, nullptr);
}

void BoardDatetimeContentState::closeKeyboard() {
    QWidget* focus = QApplication::focusWidget();
    if (!focus) return;
    // Only a column takes the keyboard: its wheel or its field, by exact class.
    const QMetaObject* type = focus->metaObject();
    if (type == &PickerItemLineEdit::staticMetaObject || type == &ItemWidget::staticMetaObject)
        focus->clearFocus();
}

void BoardDatetimeContentState::yearKeyboardListener(BoardPickerItemOption& column) {
    if (column.type() == DateType::year) column.checkInputField();
}

}  // namespace widgets
