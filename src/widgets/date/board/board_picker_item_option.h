#pragma once

#include <QDateTime>
#include <QList>
#include <QMap>
#include <QString>
#include <optional>

#include "widgets/date/board/board_date_time_options.h"

namespace widgets {

// What a column drives of the wheel that shows it; the wheel attaches itself while it lives.
class BoardPickerItemState {
public:
    virtual ~BoardPickerItemState() = default;
    virtual void animateTo(int index) = 0;
    // Takes the list, animating when the index differs from the one shown.
    virtual void updateState(const QMap<int, int>& map, int selectedIndex) = 0;
    virtual QString inputText() const = 0;
    virtual void setInputText(const QString& text) = 0;
};

// One wheel column of the board picker: its unit, the values it offers between its bounds
// (keys 0, 1, … to consecutive values) and the selected key. UI thread only.
class BoardPickerItemOption {
public:
    static BoardPickerItemOption init(DateType type, const QDateTime& date);
    // 1970 … 2050; a year outside them selects the nearer end.
    static BoardPickerItemOption year(const QDateTime& date);

    static QMap<int, int> minmaxList(DateType type, const QDateTime& date, const QDateTime& minimum,
                                     const QDateTime& maximum);
    // The first key of `value`, else 0.
    static int indexFromValue(int value, const QMap<int, int>& map);
    // Days of the month of `date`.
    static int monthLength(const QDateTime& date);

    DateType type() const { return _type; }
    const QMap<int, int>& map() const { return _map; }
    int selectedIndex() const { return _selectedIndex; }
    const QDateTime& minimumDate() const { return _minimumDate; }
    const QDateTime& maximumDate() const { return _maximumDate; }
    int value() const { return _map.value(_selectedIndex); }
    std::optional<int> getIndexFromValue(int value) const;

    // `date` with this column's value in its unit, seconds and below zero; `newDay` replaces
    // the day for the year, month and day columns.
    QDateTime calcDate(const QDateTime& date, std::optional<int> newDay = std::nullopt) const;
    void changeDate(const QDateTime& date);
    void updateList(const QDateTime& date);
    void updateState(int value);
    void updateDayMap(const QDateTime& date);
    // A typed year that is not in the list resets the column and its text to the current year.
    void checkInputField();

    void attach(BoardPickerItemState* state) { _state = state; }
    void detach(BoardPickerItemState* state) {
        if (_state == state) _state = nullptr;
    }
    BoardPickerItemState* state() const { return _state; }

private:
    BoardPickerItemOption(DateType type, QMap<int, int> map, int selectedIndex,
                          QDateTime minimumDate, QDateTime maximumDate);

    DateType _type;
    QMap<int, int> _map;
    int _selectedIndex;
    QDateTime _minimumDate;
    QDateTime _maximumDate;
    BoardPickerItemState* _state = nullptr;
};

inline BoardPickerItemOption initItemOption(DateType type, const QDateTime& date) {
    return BoardPickerItemOption::init(type, date);
}

// The days of the month a change of the year or month column leads to; none for other columns.
std::optional<int> getExistsMaxDate(const QList<BoardPickerItemOption>& columns,
                                    const BoardPickerItemOption& changed, int newValue);

}  // namespace widgets
