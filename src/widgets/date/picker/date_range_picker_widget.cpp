#include "widgets/date/picker/date_range_picker_widget.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QToolButton>

#include "framework/platform/kit_icon.h"
#include "widgets/date/picker/enriched_month_wrap_widget.h"
#include "widgets/date/picker/quick_selector_widget.h"

namespace widgets {

namespace {

QToolButton* chevron(const QString& icon, const QString& name, QWidget* parent) {
    auto* button = new QToolButton(parent);
    button->setIcon(framework::kitIcon(icon, Qt::black, 24));
    button->setAutoRaise(true);
    button->setAccessibleName(name);
    return button;
}

QFrame* verticalLine(QWidget* parent) {
    auto* line = new QFrame(parent);
    line->setFrameShape(QFrame::VLine);
    line->setFixedWidth(1);
    return line;
}

}  // namespace

MonthSelectorAndDoubleIndicator::MonthSelectorAndDoubleIndicator(QWidget* parent)
    : QWidget(parent),
      _previous(chevron(QStringLiteral("chevron_left"), QStringLiteral("上个月"), this)),
      _currentTitle(new QLabel(this)),
      _nextTitle(new QLabel(this)),
      _next(chevron(QStringLiteral("chevron_right"), QStringLiteral("下个月"), this)) {
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    _currentTitle->setAlignment(Qt::AlignCenter);
    _nextTitle->setAlignment(Qt::AlignCenter);
    row->addWidget(_previous);
    row->addWidget(_currentTitle, 1);
    row->addWidget(_nextTitle, 1);
    row->addWidget(_next);
    connect(_previous, &QToolButton::clicked, this,
            &MonthSelectorAndDoubleIndicator::previousClicked);
    connect(_next, &QToolButton::clicked, this, &MonthSelectorAndDoubleIndicator::nextClicked);
}

void MonthSelectorAndDoubleIndicator::setMonths(const QDateTime& current, const QDateTime& next) {
    const QString f = QStringLiteral("yyyy年MM月");
    _currentTitle->setText(current.toString(f));
    _nextTitle->setText(next.toString(f));
}

QString MonthSelectorAndDoubleIndicator::currentTitle() const { return _currentTitle->text(); }
QString MonthSelectorAndDoubleIndicator::nextTitle() const { return _nextTitle->text(); }

DateRangePickerWidget::DateRangePickerWidget(DateRangePickerConfig config, QWidget* parent)
    : QWidget(parent),
      _controller(std::make_unique<RangePickerController>(config.initialRange, config.maxRangeDays,
                                                          config.minRangeDays,
                                                          std::move(config.onRangeChanged))),
      _calendarController(
          new CalendarWidgetController(_controller.get(), config.initialRange.start(), this)),
      _quickPanel(new QWidget(this)),
      _quick(new QuickSelectorWidget(
          {}, [this](const std::optional<DateRange>& r) { _calendarController->setDateRange(r); },
          _quickPanel)),
      _header(new MonthSelectorAndDoubleIndicator(this)),
      _currentMonth(new EnrichedMonthWrapWidget(
          [this](const QDateTime& d) { _calendarController->onDateChanged(d); }, this)),
      _nextMonth(new EnrichedMonthWrapWidget(
          [this](const QDateTime& d) { _calendarController->onDateChanged(d); }, this)) {
    auto* outer = new QHBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);

    auto* quickRow = new QHBoxLayout(_quickPanel);
    quickRow->setContentsMargins(0, 0, 0, 0);
    quickRow->setSpacing(0);
    auto* scroll = new QScrollArea(_quickPanel);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setFocusPolicy(Qt::NoFocus);  // the list inside takes the focus and shows it
    scroll->setWidgetResizable(true);
    scroll->setWidget(_quick);
    scroll->setFixedWidth(200);
    quickRow->addWidget(scroll);
    quickRow->addWidget(verticalLine(_quickPanel));
    outer->addWidget(_quickPanel);

    auto* column = new QVBoxLayout();
    column->setContentsMargins(0, 0, 0, 0);
    _header->setFixedWidth(560);
    column->addWidget(_header, 0, Qt::AlignLeft);
    auto* months = new QHBoxLayout();
    months->setSpacing(0);
    months->addWidget(_currentMonth, 0, Qt::AlignTop);
    months->addWidget(verticalLine(this));
    months->addWidget(_nextMonth, 0, Qt::AlignTop);
    column->addLayout(months, 1);
    outer->addLayout(column);
    setFixedHeight(340);

    connect(_header, &MonthSelectorAndDoubleIndicator::previousClicked, _calendarController,
            &CalendarWidgetController::previous);
    connect(_header, &MonthSelectorAndDoubleIndicator::nextClicked, _calendarController,
            &CalendarWidgetController::next);
    connect(_calendarController, &CalendarWidgetController::updated, this,
            &DateRangePickerWidget::refresh);
    setQuickRanges(std::move(config.quickRanges));
    refresh();
}

DateRangePickerWidget::~DateRangePickerWidget() {
    // The views call into the controllers: they go first.
    delete _currentMonth;
    delete _nextMonth;
    delete _quickPanel;
}

void DateRangePickerWidget::setQuickRanges(QList<QuickDateRange> ranges) {
    _quickPanel->setVisible(!ranges.isEmpty());
    _quick->setRanges(std::move(ranges));
    _quick->setSelected(_controller->dateRange());
}

void DateRangePickerWidget::refresh() {
    _header->setMonths(_calendarController->currentMonth(), _calendarController->nextMonth());
    _currentMonth->setDays(_calendarController->retrieveDatesForMonth(),
                           _calendarController->retrieveDeltaForMonth());
    _nextMonth->setDays(_calendarController->retrieveDatesForNextMonth(),
                        _calendarController->retrieveDeltaForNextMonth());
    _quick->setSelected(_controller->dateRange());
}

}  // namespace widgets
