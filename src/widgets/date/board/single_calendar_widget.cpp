#include "widgets/date/board/single_calendar_widget.h"

#include <QLocale>
#include <QMouseEvent>
#include <QPainter>
#include <QToolButton>

#include "framework/platform/kit_icon.h"
#include "framework/theme/app_theme.h"
#include "widgets/date/board/board_date_time_options.h"
#include "widgets/date/board/date_time_util.h"

namespace widgets {

namespace {

constexpr int titleHeight = 40;
constexpr int weekdayGap = 20;
constexpr int weekdayHeight = 24;

QEasingCurve bezier(double x1, double x2) {
    QEasingCurve curve(QEasingCurve::BezierSpline);
    curve.addCubicBezierSegment(QPointF(x1, 0), QPointF(x2, 1), QPointF(1, 1));
    return curve;
}

const QLocale& zh() {
    static const QLocale locale(QLocale::Chinese, QLocale::China);
    return locale;
}

}  // namespace

SingleCalendarWidget::SingleCalendarWidget(SingleCalendarConfig config, QWidget* parent)
    : QWidget(parent),
      _config(std::move(config)),
      _back(new QToolButton(this)),
      _forward(new QToolButton(this)) {
    _initialDate = _config.dateState->value();
    _selectedDate = _initialDate;
    _pageCount = diffYMD(_config.minimumDate, _config.maximumDate) + 1;
    // A value outside the bounds opens on the nearest page that exists.
    _initialPage = std::clamp(diffYMD(_config.minimumDate, _initialDate), 0, _pageCount - 1);
    _currentPage = _initialPage;
    _fromPage = _initialPage;
    _turn.setDuration(300);
    _turn.setStartValue(0.0);
    _turn.setEndValue(1.0);
    connect(&_turn, &QVariantAnimation::valueChanged, this, [this] { update(); });
    connect(&_turn, &QVariantAnimation::finished, this, [this] {
        _fromPage = _currentPage;
        updateArrows();
        update();
    });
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

QRect SingleCalendarWidget::cellRect(int cell) const {
    const int size = width() / 7;
    const int top = topMargin() + titleHeight + weekdayGap + weekdayHeight;
    return {(cell % 7) * size, top + (cell / 7) * size, size, size};
}

QRect SingleCalendarWidget::dayRect(int day) const {
    const QDate first = monthOfPage(_currentPage).date();
    if (day < 1 || day > first.daysInMonth()) return {};
    return cellRect(first.dayOfWeek() % 7 + day - 1);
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

void SingleCalendarWidget::goToPage(int page, bool easeInOut) {
    page = std::clamp(page, 0, _pageCount - 1);
    if (page == _currentPage) return;
    _fromPage = _currentPage;
    _currentPage = page;
    _turn.stop();
    _turn.setEasingCurve(easeInOut ? bezier(0.42, 0.58) : bezier(0.42, 1));
    _turn.start();
}

void SingleCalendarWidget::changeListener(const QDateTime& value) {
    goToPage(_initialPage + diffYMD(_initialDate, value), true);
    _selectedDate = value;
    update();
}

void SingleCalendarWidget::onTap(const QDate& date) {
    _selectedDate = QDateTime(date, QTime(0, 0));
    update();
    // The wheels' hour and minute, which may have moved since the calendar opened.
    const QTime now = _config.dateState->value().time();
    if (_config.onChange) _config.onChange(QDateTime(date, QTime(now.hour(), now.minute())));
}

void SingleCalendarWidget::mouseReleaseEvent(QMouseEvent* event) {
    if (isTurning()) return;
    const QDate first = monthOfPage(_currentPage).date();
    for (int d = 1; d <= first.daysInMonth(); ++d) {
        if (!dayRect(d).contains(event->position().toPoint())) continue;
        const QDate date(first.year(), first.month(), d);
        if (!isDisabled(date)) onTap(date);
        return;
    }
}

void SingleCalendarWidget::paintPage(QPainter& p, int page, double dx) {
    p.save();
    p.translate(dx, 0);
    const QColor base =
        _config.textColor.value_or(framework::AppTheme::tokens().textTheme.bodyLarge.color);
    QFont titleFont = font();
    titleFont.setPixelSize(22);
    titleFont.setWeight(QFont::ExtraBold);
    p.setFont(titleFont);
    p.setPen(base);
    const QRect titleRow(12, topMargin(), width() - 12, titleHeight);
    const QString month = title(page);
    p.drawText(titleRow, Qt::AlignVCenter | Qt::AlignLeft, month);
    const int monthWidth = QFontMetrics(titleFont).horizontalAdvance(month);
    titleFont.setWeight(QFont::Normal);
    p.setFont(titleFont);
    p.setPen(withOpacity(base, 0.4));
    p.drawText(titleRow.adjusted(monthWidth + 8, 0, 0, 0), Qt::AlignVCenter | Qt::AlignLeft,
               yearTitle(page));

    QFont small = font();
    small.setPixelSize(12);
    p.setFont(small);
    const QStringList names = weekdayNames();
    const int weekdayTop = topMargin() + titleHeight + weekdayGap;
    for (int i = 0; i < 7; ++i) {
        p.setPen(textColor(DateTimeUtil::weekdayVals()[i], false));
        p.drawText(QRect(i * width() / 7, weekdayTop, width() / 7, weekdayHeight), Qt::AlignCenter,
                   names[i]);
    }

    const QDate first = monthOfPage(page).date();
    QFont dayFont = font();
    dayFont.setPixelSize(16);
    p.setFont(dayFont);
    for (int d = 1; d <= first.daysInMonth(); ++d) {
        const QDate date(first.year(), first.month(), d);
        const QRect cell = cellRect(first.dayOfWeek() % 7 + d - 1).adjusted(4, 4, -4, -4);
        const bool selected = date == _selectedDate.date();
        if (selected) {
            p.setPen(Qt::NoPen);
            p.setBrush(_config.activeColor);
            const int r = std::min(cell.width(), cell.height()) / 2;
            p.drawEllipse(cell.center() + QPointF(0.5, 0.5), r, r);
        }
        p.setPen(selected ? _config.activeTextColor
                          : textColor(date.dayOfWeek(), isDisabled(date)));
        p.drawText(cell, Qt::AlignCenter, QString::number(d));
    }
    p.restore();
}

void SingleCalendarWidget::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setClipRect(rect());
    if (!isTurning()) {
        paintPage(p, _currentPage, 0);
        return;
    }
    // The new page slides in over the old one from the side it lies on.
    const double t = _turn.currentValue().toDouble();
    const double dir = _currentPage > _fromPage ? 1 : -1;
    paintPage(p, _fromPage, -dir * t * width());
    paintPage(p, _currentPage, dir * (1 - t) * width());
}

}  // namespace widgets
