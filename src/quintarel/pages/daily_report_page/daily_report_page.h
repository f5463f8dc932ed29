#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QWidget>
#include <optional>

#include "framework/platform/latest_only.h"
#include "quintarel/widgets/murn_page_services.h"

class QLabel;
class QStackedLayout;
class QPushButton;
class QToolButton;

namespace framework {
class PageAppBar;
}
namespace widgets {
class DriskMarkdown;
}

namespace quintarel {

// "日报 · yyyy/M/d": the active Murn's daily report file of one day, read only, stepped day by
// day ("前一天", "今天", "后一天" until today, "选择日期" from 2020-01-01 to today). The Murn is
// looked up at every load; a missing file (or no Murn, no directory service) gives "暂无日报", a
// read failure is logged and gives the same. Only the answer for the date shown is applied. UI
// thread.
class DailyReportPage : public QWidget {
    Q_OBJECT
public:
    DailyReportPage(QDateTime date, MurnPageServices services, QWidget* parent = nullptr);

    QDate currentDate() const { return _currentDate; }
    bool isLoading() const { return _loading; }
    const std::optional<QString>& reportText() const { return _report; }
    QLabel* titleLabel() const;
    QToolButton* prevButton() const { return _prev; }
    QToolButton* todayButton() const { return _today; }
    QToolButton* nextButton() const { return _next; }
    QToolButton* pickButton() const { return _pick; }
    // 0 loading, 1 "暂无日报", 2 the report.
    int page() const;
    QLabel* emptyTitle() const { return _emptyTitle; }
    QLabel* dateBar() const { return _dateBar; }
    QLabel* todayBadge() const { return _todayBadge; }
    widgets::DriskMarkdown* reportView() const { return _view; }

    void _loadReport();
    void _goPrevDay();
    void _goNextDay();
    void _goToday();
    void _pickDate();
    bool _isToday() const;

private:
    void setDate(QDate date);
    void refresh();

    MurnPageServices _services;
    QDate _currentDate;
    std::optional<QString> _report;
    bool _loading = true;
    framework::LatestOnly _loads;
    framework::PageAppBar* _bar;
    QToolButton* _prev;
    QToolButton* _today;
    QToolButton* _next;
    QToolButton* _pick;
    QStackedLayout* _stack;
    QPushButton* _emptyPrev;
    QPushButton* _emptyToday;
    // The bar action whose empty-state twin the keyboard pressed: the load hides that button,
    // and the focus goes back to it, or to the bar's action when a report is shown.
    QToolButton* _keyboardStep = nullptr;
    QLabel* _emptyTitle;
    QLabel* _dateBar;
    QLabel* _todayBadge;
    widgets::DriskMarkdown* _view;
};

}  // namespace quintarel
