#pragma once

#include <functional>
#include <optional>

#include "widgets/date/board/board_date_state.h"
#include "widgets/date/board/board_date_time_options.h"
#include "widgets/date/month_grid_widget.h"

class QToolButton;

namespace widgets {

struct SingleCalendarConfig {
    bool wide = false;
    QColor decorationColor;  // behind the arrows
    std::optional<QColor> textColor;
    QColor activeColor;
    QColor activeTextColor{Qt::white};
    QDateTime minimumDate;
    QDateTime maximumDate;
    BoardPickerWeekendOptions weekend;
    BoardDateState* dateState = nullptr;  // outlives the calendar
    std::function<void(const QDateTime&)> onChange;
};

// The board picker's month calendar on the shared month grid: one page per month from the minimum's
// month to the maximum's, a title row ("一月" and "1970年"), the weekday row from "周日" and the
// day grid. The arrows turn pages (300 ms, the new page sliding over the old one); it follows the
// date state to its month. A tap on an enabled day reports that day at the hour and minute of the
// current value. UI thread only.
class SingleCalendarWidget : public MonthGridWidget {
    Q_OBJECT
public:
    explicit SingleCalendarWidget(SingleCalendarConfig config, QWidget* parent = nullptr);

    static int diffYMD(const QDateTime& from, const QDateTime& to);
    int topMargin() const { return _config.wide ? 8 : 20; }
    // A day number's colour by its weekday (1 Monday … 7 Sunday).
    QColor textColor(int weekday, bool disabled) const;

    int pageCount() const { return _pageCount; }
    int initialPage() const { return _initialPage; }
    int currentPage() const { return _currentPage; }
    const QDateTime& selectedDate() const { return _selectedDate; }
    // The 1st of the month page `page` shows.
    QDateTime monthOfPage(int page) const;
    QString title(int page) const;
    QString yearTitle(int page) const;
    static QStringList weekdayNames();
    bool isDisabled(const QDate& date) const;
    QToolButton* backButton() const { return _back; }
    QToolButton* forwardButton() const { return _forward; }

    void onTap(const QDate& date);

protected:
    void paintHeader(QPainter& painter, const QDate& month) const override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void goToPage(int page, bool easeInOut);
    void changeListener(const QDateTime& value);
    MonthGridPage pageModel(int page) const;
    void updateArrows();

    SingleCalendarConfig _config;
    QDateTime _initialDate;
    QDateTime _selectedDate;
    int _pageCount = 0;
    int _initialPage = 999;
    int _currentPage = 0;
    QToolButton* _back;
    QToolButton* _forward;
};

}  // namespace widgets
