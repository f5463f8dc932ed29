#pragma once

#include <QPointer>
#include <QWidget>
#include <functional>
#include <optional>

#include "widgets/date/board/board_date_state.h"
#include "widgets/date/board/board_date_time_options.h"

class QHBoxLayout;
class QPushButton;
class QToolButton;

namespace widgets {

struct BoardDateTimeHeaderConfig {
    bool wide = false;
    BoardDateState* dateState = nullptr;
    DateTimePickerType pickerType = DateTimePickerType::date;
    std::function<void()> onCalendar;
    std::function<void(const QDateTime&)> onChangeDate;
    std::function<void(const QDateTime&)> onChangeTime;
    std::function<void()> onClose;
    QColor backgroundColor;
    QColor foregroundColor;
    std::optional<QColor> textColor;
    QColor activeColor;
    QColor activeTextColor{Qt::white};
    BoardPickerLanguages languages;
    QDateTime minimumDate;
    QDateTime maximumDate;
};

// The bar above the wheels: the calendar toggle (standard layout only), "今天" and "明天" for
// dates or "现在" for times while they lie within the bounds, and "确认". The day buttons show
// whether the value is today or tomorrow. UI thread only.
class BoardDateTimeHeader : public QWidget {
    Q_OBJECT
public:
    explicit BoardDateTimeHeader(BoardDateTimeHeaderConfig config, QWidget* parent = nullptr);

    // Follows `dateState` from now on and judges its day at once.
    void setup(BoardDateState* dateState);
    void judgeDay();
    bool isToday() const { return _isToday; }
    bool isTomorrow() const { return _isTomorrow; }
    // 0 shows the wheels, 1 the calendar; turns the toggle's icon.
    void setCalendarAnimation(double value);

    QPushButton* todayButton() const { return _today; }
    QPushButton* tomorrowButton() const { return _tomorrow; }
    QPushButton* nowButton() const { return _now; }
    QPushButton* confirmButton() const { return _confirm; }
    QToolButton* calendarToggle() const { return _toggle; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QPushButton* textButton(const QString& text, QHBoxLayout* row);
    void styleButtons();

    BoardDateTimeHeaderConfig _config;
    QPointer<BoardDateState> _dateState;
    QMetaObject::Connection _listening;
    bool _isToday = true;
    bool _isTomorrow = false;
    double _calendarAnimation = 0;
    QToolButton* _toggle = nullptr;
    QPushButton* _today = nullptr;
    QPushButton* _tomorrow = nullptr;
    QPushButton* _now = nullptr;
    QPushButton* _confirm = nullptr;
};

}  // namespace widgets
