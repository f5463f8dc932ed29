#include "widgets/date/board/board_picker_item_option.h"

#include "framework/core/clock.h"
#include "widgets/date/board/date_time_util.h"

namespace widgets {

namespace {

int component(const QDateTime& date, DateType type) {
    switch (type) {
        case DateType::year:
            return date.date().year();
        case DateType::month:
            return date.date().month();
        case DateType::day:
            return date.date().day();
        case DateType::hour:
            return date.time().hour();
        case DateType::minute:
            return date.time().minute();
        case DateType::second:
            break;
    }
    return date.time().second();
}

QMap<int, int> consecutive(int first, int last) {
    QMap<int, int> map;
    for (int v = first, k = 0; v <= last; ++v, ++k) map.insert(k, v);
    return map;
}

const QDateTime& yearMinimum() {
    static const QDateTime min(QDate(1970, 1, 1), QTime(0, 0));
    return min;
}

const QDateTime& yearMaximum() {
    static const QDateTime max(QDate(2050, 12, 31), QTime(23, 59));
    return max;
}

}  // namespace

BoardPickerItemOption::BoardPickerItemOption(DateType type, QMap<int, int> map, int selectedIndex,
                                             QDateTime minimumDate, QDateTime maximumDate)
    : _type(type),
      _map(std::move(map)),
      _selectedIndex(selectedIndex),
      _minimumDate(std::move(minimumDate)),
      _maximumDate(std::move(maximumDate)) {}

BoardPickerItemOption BoardPickerItemOption::init(DateType type, const QDateTime& date) {
    if (type == DateType::year) return year(date);
    const QDateTime& min = DateTimeUtil::defaultMinDate();
    const QDateTime& max = DateTimeUtil::defaultMaxDate();
    QMap<int, int> map = minmaxList(type, date, min, max);
    const int index = indexFromValue(component(date, type), map);
    return {type, std::move(map), index, min, max};
}

BoardPickerItemOption BoardPickerItemOption::year(const QDateTime& date) {
    QMap<int, int> map = minmaxList(DateType::year, date, yearMinimum(), yearMaximum());
    const int y = std::clamp(date.date().year(), 1970, 2050);
    const int index = indexFromValue(y, map);
    return {DateType::year, std::move(map), index, yearMinimum(), yearMaximum()};
}

int BoardPickerItemOption::monthLength(const QDateTime& date) {
    return QDate(date.date().year(), date.date().month(), 1).daysInMonth();
}

QMap<int, int> BoardPickerItemOption::minmaxList(DateType type, const QDateTime& date,
                                                 const QDateTime& minimum,
                                                 const QDateTime& maximum) {
    using E = DateTimeExtension;
    const auto atMin = [&](DateType unit) { return E::isMinimum(date, minimum, unit); };
    const auto atMax = [&](DateType unit) { return E::isMaximum(date, maximum, unit); };
    switch (type) {
        case DateType::year:
            return consecutive(minimum.date().year(), maximum.date().year());
        case DateType::month:
            return consecutive(atMin(DateType::year) ? minimum.date().month() : 1,
                               atMax(DateType::year) ? maximum.date().month() : 12);
        case DateType::day:
            return consecutive(
                atMin(DateType::month) ? minimum.date().day() : 1,
                std::min(monthLength(date), atMax(DateType::month) ? maximum.date().day() : 31));
        case DateType::hour:
            return consecutive(atMin(DateType::day) ? minimum.time().hour() : 0,
                               atMax(DateType::day) ? maximum.time().hour() : 23);
        case DateType::minute:
            return consecutive(atMin(DateType::hour) ? minimum.time().minute() : 0,
                               atMax(DateType::hour) ? maximum.time().minute() : 59);
        case DateType::second:
            break;
    }
    return consecutive(atMin(DateType::minute) ? minimum.time().second() : 0,
                       atMax(DateType::minute) ? maximum.time().second() : 59);
}

int BoardPickerItemOption::indexFromValue(int value, const QMap<int, int>& map) {
    for (auto it = map.cbegin(); it != map.cend(); ++it) {
        if (it.value() == value) return it.key();
    }
    return 0;
}

std::optional<int> BoardPickerItemOption::getIndexFromValue(int value) const {
    for (auto it = _map.cbegin(); it != _map.cend(); ++it) {
        if (it.value() == value) return it.key();
    }
    return std::nullopt;
}

QDateTime BoardPickerItemOption::calcDate(const QDateTime& date, std::optional<int> newDay) const {
    const QDate d = date.date();
    const QTime t = date.time();
    int y = d.year(), mo = d.month(), day = newDay.value_or(d.day());
    int h = t.hour(), mi = t.minute(), s = 0;
    switch (_type) {
        case DateType::year:
            y = value();
            break;
        case DateType::month:
            mo = value();
            break;
        case DateType::day:
            day = newDay.value_or(value());
            break;
        case DateType::hour:
            h = value();
            day = d.day();
            break;
        case DateType::minute:
            mi = value();
            day = d.day();
            break;
        case DateType::second:
            s = value();
            day = d.day();
            break;
    }
    return DateTimeUtil::local(y, mo, day, h, mi, s);
}

void BoardPickerItemOption::changeDate(const QDateTime& date) {
    _selectedIndex = getIndexFromValue(component(date, _type)).value_or(0);
    if (_state) _state->animateTo(_selectedIndex);
}

void BoardPickerItemOption::updateList(const QDateTime& date) {
    const int remembered = value();
    _map = minmaxList(_type, date, _minimumDate, _maximumDate);
    updateState(remembered);
}

void BoardPickerItemOption::updateState(int value) {
    if (const auto key = getIndexFromValue(value)) {
        _selectedIndex = *key;
    } else if (!_map.isEmpty() && value < _map.first()) {
        _selectedIndex = 0;
    } else if (_selectedIndex >= _map.size()) {
        _selectedIndex = _map.isEmpty() ? 0 : _map.lastKey();
    }
    if (_state) _state->updateState(_map, _selectedIndex);
}

void BoardPickerItemOption::updateDayMap(const QDateTime& date) {
    using E = DateTimeExtension;
    const int remembered = value();
    const int first =
        E::isMinimum(date, _minimumDate, DateType::month) ? _minimumDate.date().day() : 1;
    const int lastBound = E::isMaximum(date, _maximumDate, DateType::month)
                              ? std::min(_maximumDate.date().day(), 31)
                              : 31;
    _map = consecutive(first, std::min(monthLength(date), lastBound));
    updateState(remembered);
}

void BoardPickerItemOption::checkInputField() {
    const QString text = _state ? _state->inputText() : QString();
    bool ok = false;
    const int typed = text.toInt(&ok, 10);
    if (ok && getIndexFromValue(typed)) return;
    const QDateTime now = framework::Clock::now();
    changeDate(now);
    if (_state) _state->setInputText(QString::number(now.date().year()));
}

std::optional<int> getExistsMaxDate(const QList<BoardPickerItemOption>& columns,
                                    const BoardPickerItemOption& changed, int newValue) {
    if (changed.type() != DateType::year && changed.type() != DateType::month) return std::nullopt;
    int year = 0, month = 0;
    for (const auto& c : columns) {
        if (c.type() == DateType::year) {
            year = c.value();
            break;
        }
    }
    for (const auto& c : columns) {
        if (c.type() == DateType::month) {
            month = c.value();
            break;
        }
    }
    if (changed.type() == DateType::year) year = newValue;
    if (changed.type() == DateType::month) month = newValue;
    const int nextMonth = month == 12 ? 1 : month + 1;
    return DateTimeExtension::addDay(DateTimeUtil::local(year, nextMonth, 1), -1).date().day();
}

}  // namespace widgets
