#include "widgets/date/board/single_calendar_widget.h"

#include <QLocale>
#include <QPainter>
#include <QToolButton>

#include "framework/platform/kit_icon.h"
#include "framework/theme/app_theme.h"
#include "widgets/date/board/board_date_time_options.h"
#include "widgets/date/board/date_time_util.h"

namespace widgets {

namespace {

constexpr int titleHeight = 40;

const QLocale& zh() {
    static const QLocale locale(QLocale::Chinese, QLocale::China);
    return locale;
}

QColor weekdayColor(const SingleCalendarConfig& config, int weekday) {
    if (weekday == 7) return config.weekend.sunday;
    if (weekday == 6) return config.weekend.saturday;
    return config.textColor.value_or(framework::AppTheme::tokens().textTheme.bodyLarge.color);
}

MonthGridWidget::Style boardMonthStyle(const SingleCalendarConfig& config) {
    MonthGridWidget::Style style;
    style.top = config.wide ? 8 : 20;
    style.headerHeight = titleHeight;
    style.weekdayGap = 20;
    style.weekdayHeight = 24;
    style.weekdayNames = SingleCalendarWidget::weekdayNames();
    for (int d : DateTimeUtil::weekdayVals()) style.weekdayColors.append(weekdayColor(config, d));
    style.weekdayTextSize = 12;
    style.dayTextSize = 16;
    style.cellInset = 4;
    return style;
}

}  // namespace

SingleCalendarWidget::SingleCalendarWidget(SingleCalendarConfig config, QWidget* parent)
    : MonthGridWidget(boardMonthStyle(config), parent),
      _config(std::move(config)),
      _back(new QToolButton(this)),
      _forward(new QToolButton(this)) {
    _initialDate = _config.dateState->value();
    _selectedDate = _initialDate;
    _pageCount = diffYMD(_config.minimumDate, _config.maximumDate) + 1;
    // A value outside the bounds opens on the nearest page that exists.
    _initialPage = std::clamp(diffYMD(_config.minimumDate, _initialDate), 0, _pageCount - 1);
    _currentPage = _initialPage;
    setPage(pageModel(_currentPage));
    connect(this, &MonthGridWidget::dayTapped, this, &SingleCalendarWidget::onTap);
    connect(_config.dateState, &BoardDateState::changed, this,
            &SingleCalendarWidget::changeListener);

    const QColor arrows = withOpacity(
        _config.textColor.value_or(framework::AppTheme::tokens().textTheme.bodyLarge.color), 0.6);
    for (auto [button, icon, name] : {std::tuple(_back, "arrow_back", "上个月"),
                                      std::tuple(_forward, "arrow_forward", "下个月")}) {
        button->setIcon(framework::kitIcon(QString::fromLatin1(icon), arrows, 20));
        button->setAutoRaise(true);
        button->setAccessibleName(QString::fromUtf8(name));
        button->setStyleSheet(
            QStringLiteral("QToolButton { background: %1; }").arg(_config.decorationColor.name()));
    }
    connect(_back, &QToolButton::clicked, this, [this] { goToPage(_currentPage - 1, false); });
    connect(_forward, &QToolButton::clicked, this, [this] { goToPage(_currentPage + 1, false); });
    updateArrows();
}

int SingleCalendarWidget::diffYMD(const QDateTime& from, const QDateTime& to) {
    return (to.date().year() - from.date().year()) * 12 + to.date().month() - from.date().month();
}

QColor SingleCalendarWidget::textColor(int weekday, bool disabled) const {
    const QColor base =
        _config.textColor.value_or(framework::AppTheme::tokens().textTheme.bodyLarge.color);
    if (disabled) return withOpacity(base, 0.4);
    if (weekday == 7) return _config.weekend.sunday;
    if (weekday == 6) return _config.weekend.saturday;
    return base;
}

QDateTime SingleCalendarWidget::monthOfPage(int page) const {
    return DateTimeExtension::calcMonth(
        QDateTime(QDate(_initialDate.date().year(), _initialDate.date().month(), 1), QTime(0, 0)),
        page - diffYMD(_config.minimumDate, _initialDate));
}

QString SingleCalendarWidget::title(int page) const {
    return zh().standaloneMonthName(monthOfPage(page).date().month());
}

QString SingleCalendarWidget::yearTitle(int page) const {
    return QString::number(monthOfPage(page).date().year()) + QStringLiteral("年");
}

QStringList SingleCalendarWidget::weekdayNames() {
    QStringList names;
    for (int d : DateTimeUtil::weekdayVals()) names.append(zh().dayName(d, QLocale::ShortFormat));
    return names;
}

bool SingleCalendarWidget::isDisabled(const QDate& date) const {
    const QDate min = _config.minimumDate.date();
    const QDate max = _config.maximumDate.date();
    if (date.year() == min.year() && date.month() == min.month()) return date.day() < min.day();
    if (date.year() == max.year() && date.month() == max.month()) return date.day() > max.day();
    return false;
}

void SingleCalendarWidget::resizeEvent(QResizeEvent*) {
    const int y = topMargin() + (titleHeight - 32) / 2;
    _forward->setGeometry(width() - 8 - 32, y, 32, 32);
    _back->setGeometry(width() - 8 - 32 - 4 - 32, y, 32, 32);
}

void SingleCalendarWidget::updateArrows() {
    _back->setEnabled(_currentPage > 0);
    _forward->setEnabled(_currentPage + 1 < _pageCount);
}

MonthGridPage SingleCalendarWidget::pageModel(int page) const {
    MonthGridPage model;
    model.month = monthOfPage(page).date();
    model.leading = model.month.dayOfWeek() % 7;
    for (int d = 1; d <= model.month.daysInMonth(); ++d) {
        const QDate date(model.month.year(), model.month.month(), d);
        MonthGridCell cell;
        const bool disabled = isDisabled(date);
        if (date == _selectedDate.date()) {
            cell.fillColor = _config.activeColor;
            cell.inner = {.left = 1000, .right = 1000};  // a circle
            cell.textColor = _config.activeTextColor;
        } else {
            cell.textColor = textColor(date.dayOfWeek(), disabled);
        }
        cell.tappable = !disabled;
        model.cells.append(cell);
    }
    return model;
}

void SingleCalendarWidget::goToPage(int page, bool easeInOut) {
    page = std::clamp(page, 0, _pageCount - 1);
    if (page == _currentPage) return;
    const int direction = page > _currentPage ? 1 : -1;
    _currentPage = page;
    updateArrows();
    turnTo(pageModel(page), direction,
           easeInOut ? DateTimeUtil::easeInOut() : DateTimeUtil::easeIn());
}

void SingleCalendarWidget::changeListener(const QDateTime& value) {
    _selectedDate = value;
    goToPage(_initialPage + diffYMD(_initialDate, value), true);
    replacePage(pageModel(_currentPage));
}

void SingleCalendarWidget::onTap(const QDate& date) {
    _selectedDate = QDateTime(date, QTime(0, 0));
    replacePage(pageModel(_currentPage));
    // The wheels' hour and minute, which may have moved since the calendar opened.
    const QTime now = _config.dateState->value().time();
    if (_config.onChange) _config.onChange(QDateTime(date, QTime(now.hour(), now.minute())));
}

void SingleCalendarWidget::paintHeader(QPainter& p, const QDate& month) const {
    const QColor base =
        _config.textColor.value_or(framework::AppTheme::tokens().textTheme.bodyLarge.color);
    QFont titleFont = font();
    titleFont.setPixelSize(22);
    titleFont.setWeight(QFont::ExtraBold);
    p.setFont(titleFont);
    p.setPen(base);
    const QRect titleRow(12, topMargin(), width() - 12, titleHeight);
    const int page = diffYMD(_config.minimumDate, QDateTime(month, QTime(0, 0)));
    const QString monthName = title(page);
    p.drawText(titleRow, Qt::AlignVCenter | Qt::AlignLeft, monthName);
    const int monthWidth = QFontMetrics(titleFont).horizontalAdvance(monthName);
    titleFont.setWeight(QFont::Normal);
    p.setFont(titleFont);
    p.setPen(withOpacity(base, 0.4));
    p.drawText(titleRow.adjusted(monthWidth + 8, 0, 0, 0), Qt::AlignVCenter | Qt::AlignLeft,
               yearTitle(page));
}

}  // namespace widgets
