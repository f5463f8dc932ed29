#include "framework/platform/timeline_month_view.h"

#include <QHBoxLayout>
#include <QHash>
#include <QLabel>
#include <QLocale>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>

#include "framework/constants/app_colors.h"
#include "framework/platform/date_picker_dialog.h"
#include "framework/platform/kit_icon.h"
#include "framework/platform/owner_bound.h"

namespace framework {

class TimelineMonthCanvas : public QWidget {
public:
    explicit TimelineMonthCanvas(TimelineMonthView* view) : QWidget(nullptr), _view(view) {}

protected:
    void paintEvent(QPaintEvent* event) override {
        QPainter painter(this);
        _view->paintCanvas(painter, event->rect());
    }
    void mousePressEvent(QMouseEvent* event) override {
        if (event->button() == Qt::LeftButton) _view->tapAt(event->position().toPoint());
    }

private:
    TimelineMonthView* _view;
};

namespace {

QToolButton* headerButton(const QString& icon, const QString& tip, QWidget* parent) {
    auto* button = new QToolButton(parent);
    button->setIcon(kitIcon(icon, AppColors::mainColor(), 20));
    button->setToolTip(tip);
    button->setAutoRaise(true);
    return button;
}

QDate monthStart(QDate date) { return QDate(date.year(), date.month(), 1); }

}  // namespace

TimelineMonthView::TimelineMonthView(Fit fit, QWidget* parent)
    : QWidget(parent),
      _fit(fit),
      _month(monthStart(QDate::currentDate())),
      _previous(headerButton(QStringLiteral("chevron_left"), QStringLiteral("上个月"), this)),
      _title(new QLabel(this)),
      _next(headerButton(QStringLiteral("chevron_right"), QStringLiteral("下个月"), this)),
      _today(headerButton(QStringLiteral("access_time"), QStringLiteral("今天"), this)),
      _picker(headerButton(QStringLiteral("calendar_month"), QStringLiteral("选择日期"), this)),
      _scroll(new QScrollArea(this)),
      _canvas(new TimelineMonthCanvas(this)) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto* header = new QHBoxLayout;
    header->setContentsMargins(8, 0, 8, 0);
    QFont font = _title->font();
    font.setBold(true);
    _title->setFont(font);
    _title->setFixedHeight(kHeaderHeight);
    header->addWidget(_title);
    header->addStretch(1);
    for (QToolButton* b : {_today, _picker, _previous, _next}) header->addWidget(b);
    _today->setVisible(false);
    _picker->setVisible(false);
    layout->addLayout(header);
    _scroll->setFrameShape(QFrame::NoFrame);
    _scroll->setWidgetResizable(false);
    _scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    _scroll->setWidget(_canvas);
    _scroll->viewport()->installEventFilter(this);
    layout->addWidget(_scroll, 1);

    connect(_previous, &QToolButton::clicked, this, &TimelineMonthView::previous);
    connect(_next, &QToolButton::clicked, this, &TimelineMonthView::next);
    connect(_today, &QToolButton::clicked, this, [this] { showMonth(QDate::currentDate()); });
    connect(_picker, &QToolButton::clicked, this, [this] {
        const QDate first = _first.value_or(QDate(1970, 1, 1));
        const QDate last = _last.value_or(QDate(2050, 12, 31));
        bindTo(
            this, DatePickerDialog::pick(this, std::clamp(_month, first, last), first, last),
            [this](const std::optional<QDate>& date) {
                if (date) showMonth(*date);
            },
            QStringLiteral("Calendar month"));
    });
    refreshHeader();
}

void TimelineMonthView::setAppointments(QList<CalendarAppointment> appointments) {
    _appointments = std::move(appointments);
    relayout();
}

void TimelineMonthView::setBoxPainter(BoxPainter painter) {
    _boxPainter = std::move(painter);
    _canvas->update();
}

void TimelineMonthView::setFirstDate(std::optional<QDate> first) {
    _first = first;
    showMonth(_month);
}

void TimelineMonthView::setLastDate(std::optional<QDate> last) {
    _last = last;
    showMonth(_month);
}

void TimelineMonthView::setTodayButtonVisible(bool visible) { _today->setVisible(visible); }
void TimelineMonthView::setDatePickerButtonVisible(bool visible) { _picker->setVisible(visible); }

void TimelineMonthView::showMonth(QDate date) {
    QDate month = monthStart(date);
    if (_last && month > monthStart(*_last)) month = monthStart(*_last);
    if (_first && month < monthStart(*_first)) month = monthStart(*_first);
    if (month == _month) {
        refreshHeader();
        return;
    }
    _month = month;
    _selected = QDate();
    refreshHeader();
    relayout();
    _scroll->horizontalScrollBar()->setValue(0);
    if (_shown) Q_EMIT viewChanged(_month);
}

bool TimelineMonthView::canGoBack() const { return !_first || _month > monthStart(*_first); }
bool TimelineMonthView::canGoForward() const { return !_last || _month < monthStart(*_last); }

void TimelineMonthView::previous() {
    if (canGoBack()) showMonth(_month.addMonths(-1));
}

void TimelineMonthView::next() {
    if (canGoForward()) showMonth(_month.addMonths(1));
}

int TimelineMonthView::columnWidth() const {
    const int width = std::max(1, _scroll->viewport()->width());
    return std::max(1, width / (_fit == Fit::sevenDays ? 7 : _month.daysInMonth()));
}

QString TimelineMonthView::weekdayName(QDate date) {
    return QLocale().toString(date, QStringLiteral("ddd"));
}

QRect TimelineMonthView::columnRect(QDate date) const {
    if (monthStart(date) != _month) return {};
    const int w = columnWidth();
    return QRect((date.day() - 1) * w, 0, w, _canvas->height());
}

QRect TimelineMonthView::boxRect(int index) const {
    if (index < 0 || index >= _appointments.size()) return {};
    const QDate day = _appointments[index].start.date();
    const QRect column = columnRect(day);
    if (column.isEmpty()) return {};
    int row = 0;
    for (int i = 0; i < index; ++i) row += _appointments[i].start.date() == day;
    return QRect(column.x() + 2, kDayHeaderHeight + kBoxGap + row * (kBoxHeight + kBoxGap),
                 column.width() - 4, kBoxHeight);
}

void TimelineMonthView::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    relayout();
    if (_shown) return;
    _shown = true;
    Q_EMIT viewChanged(_month);
}

void TimelineMonthView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    relayout();
}

bool TimelineMonthView::eventFilter(QObject* watched, QEvent* event) {
    // A scroll bar coming or going narrows the columns' room without resizing the view.
    if (watched == _scroll->viewport() && event->type() == QEvent::Resize) relayout();
    return QWidget::eventFilter(watched, event);
}

void TimelineMonthView::relayout() {
    QHash<QDate, int> perDay;
    int most = 0;
    for (const CalendarAppointment& a : _appointments) {
        if (monthStart(a.start.date()) == _month) most = std::max(most, ++perDay[a.start.date()]);
    }
    const int width = columnWidth() * _month.daysInMonth();
    const int height = std::max(_scroll->viewport()->height(),
                                kDayHeaderHeight + kBoxGap + most * (kBoxHeight + kBoxGap));
    _canvas->resize(width, height);
    _canvas->update();
}

void TimelineMonthView::refreshHeader() {
    _title->setText(QLocale().toString(_month, QStringLiteral("yyyy年M月")));
    _previous->setEnabled(canGoBack());
    _next->setEnabled(canGoForward());
}

void TimelineMonthView::tapAt(const QPoint& point) {
    for (int i = 0; i < _appointments.size(); ++i) {
        if (boxRect(i).contains(point)) {
            Q_EMIT appointmentTapped(i);
            return;
        }
    }
    const int day = point.x() / columnWidth() + 1;
    if (day < 1 || day > _month.daysInMonth()) return;
    _selected = _month.addDays(day - 1);
    _canvas->update();
    Q_EMIT selectionChanged(_selected);
}

void TimelineMonthView::paintCanvas(QPainter& painter, const QRect& dirty) {
    painter.setRenderHint(QPainter::Antialiasing);
    const QDate today = QDate::currentDate();
    QFont small = painter.font();
    small.setPixelSize(11);
    for (int d = 0; d < _month.daysInMonth(); ++d) {
        const QDate date = _month.addDays(d);
        const QRect column = columnRect(date);
        if (!column.intersects(dirty)) continue;
        if (date == _selected) painter.fillRect(column, QColor::fromRgba(0x1A438AFF));
        painter.setPen(QColor(0xFFE0E0E0));
        painter.drawLine(column.topRight(), column.bottomRight());
        painter.setPen(date == today ? AppColors::mainColor() : QColor(0xFF616161));
        painter.setFont(small);
        const QRect head(column.x(), 0, column.width(), kDayHeaderHeight / 2);
        painter.drawText(head, Qt::AlignCenter, weekdayName(date));
        painter.drawText(head.translated(0, kDayHeaderHeight / 2), Qt::AlignCenter,
                         QString::number(date.day()));
    }
    for (int i = 0; i < _appointments.size(); ++i) {
        const QRect box = boxRect(i);
        if (box.isEmpty() || !box.intersects(dirty)) continue;
        painter.save();
        if (_boxPainter) {
            _boxPainter(painter, box, i);
        } else {
            painter.fillRect(box, _appointments[i].color);
        }
        painter.restore();
    }
}

}  // namespace framework
