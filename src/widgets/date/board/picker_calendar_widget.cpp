#include "widgets/date/board/picker_calendar_widget.h"

#include <QEvent>
#include <QGraphicsOpacityEffect>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPainter>
#include <QStackedLayout>
#include <QVBoxLayout>
#include <QVariantAnimation>

#include "widgets/date/board/custom_icon_button.h"
#include "widgets/date/board/date_time_util.h"
#include "widgets/date/board/during_calendar_widget.h"
#include "widgets/date/board/item_widget.h"
#include "widgets/date/board/single_calendar_widget.h"

namespace widgets {

namespace {

void fillWith(QWidget* widget, const QColor& color) {
    widget->setAutoFillBackground(true);
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Window, color);
    widget->setPalette(palette);
}

// The wide body's calendar panel: its colour with corners of radius 12, painted directly since
// every frame of a page turn repaints it.
class CalendarPanel final : public QWidget {
public:
    CalendarPanel(QColor color, QWidget* parent) : QWidget(parent), _color(color) {}

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(_color);
        p.drawRoundedRect(rect(), 12, 12);
    }

private:
    QColor _color;
};

QColor textColorOf(const QWidget* context) {
    return BoardDateTimeOptionsExtension::getTextColor(context).value_or(Qt::black);
}

}  // namespace

PickerCalendarWidget::PickerCalendarWidget(PickerCalendarArgs args, QWidget* parent)
    : QWidget(parent), _args(std::move(args)) {}

QWidget* PickerCalendarWidget::picker(bool wide) {
    auto* row = new QWidget(this);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->setAlignment(Qt::AlignTop | Qt::AlignHCenter);
    for (qsizetype i = 0; i < _args.items->size(); ++i) {
        BoardPickerItemOption& column = (*_args.items)[i];
        auto* wheel = new ItemWidget(
            {.option = &column,
             .onChange = [this, &column](int index) { _args.onChangeByPicker(column, index); },
             .foregroundColor = BoardDateTimeOptionsExtension::getForegroundColor(this),
             .textColor = BoardDateTimeOptionsExtension::getTextColor(this),
             .showedKeyboard = [this] { return _args.keyboardHeightRatio() < 0.5; },
             .wide = wide},
            row);
        wheel->textField()->installEventFilter(this);
        connect(wheel, &ItemWidget::fieldFocusLost, this, [this, &column] {
            if (_args.onFieldFocusLost) _args.onFieldFocusLost(column);
        });
        layout->addWidget(wheel, column.type() == DateType::year ? 2 : 1);
        _wheels.append(wheel);
    }
    return row;
}

SingleCalendarWidget* PickerCalendarWidget::calendar(const QColor& background, bool wide) {
    _calendar = new SingleCalendarWidget(
        {.wide = wide,
         .decorationColor = background,
         .textColor = BoardDateTimeOptionsExtension::getTextColor(this),
         .activeColor = BoardDateTimeOptionsExtension::getActiveColor(this),
         .activeTextColor = BoardDateTimeOptionsExtension::activeTextColor(),
         .minimumDate = DateTimeUtil::defaultMinDate(),
         .maximumDate = DateTimeUtil::defaultMaxDate(),
         .weekend = _args.options->weekend,
         .dateState = _args.dateState,
         .onChange = _args.onChangeByCalendar},
        this);
    return _calendar;
}

QWidget* PickerCalendarWidget::keyboardMenu() {
    _menu = new QWidget(this);
    _menu->setObjectName(QStringLiteral("keyboardMenu"));
    const QColor foreground = BoardDateTimeOptionsExtension::getForegroundColor(this);
    fillWith(_menu, withOpacity(foreground, 0.9));
    const std::optional<QColor> text = BoardDateTimeOptionsExtension::getTextColor(this);
    const std::optional<QColor> ink = text ? std::optional(withOpacity(*text, 0.6)) : std::nullopt;
    auto* row = new QHBoxLayout(_menu);
    row->setContentsMargins(18, 0, 18, 0);
    row->setSpacing(0);
    auto* back = new CustomIconButton(QStringLiteral("arrow_back"), foreground, ink, _menu);
    auto* forward = new CustomIconButton(QStringLiteral("arrow_forward"), foreground, ink, _menu);
    auto* hide = new CustomIconButton(QStringLiteral("keyboard_hide"), foreground, ink, _menu);
    back->setAccessibleName(QStringLiteral("上一列"));
    forward->setAccessibleName(QStringLiteral("下一列"));
    hide->setAccessibleName(QStringLiteral("收起键盘"));
    row->addWidget(back);
    row->addSpacing(8);
    row->addWidget(forward);
    row->addStretch(1);
    row->addWidget(hide);
    connect(back, &QAbstractButton::clicked, this, [this] { moveFocus(false); });
    connect(forward, &QAbstractButton::clicked, this, [this] { moveFocus(true); });
    connect(hide, &QAbstractButton::clicked, this, [this] { _args.closeKeyboard(); });
    return _menu;
}

void PickerCalendarWidget::moveFocus(bool forward) {
    qsizetype focused = -1;
    for (qsizetype i = 0; i < _wheels.size() && focused < 0; ++i) {
        if (_wheels[i]->hasColumnFocus()) focused = i;
    }
    if (focused < 0) return;
    const qsizetype next = forward ? focused + 1 : focused - 1;
    if (next < 0 || next >= _wheels.size()) return;
    _wheels[next]->focusField();
}

bool PickerCalendarWidget::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        const bool first = !_wheels.isEmpty() && watched == _wheels.first()->textField();
        const bool last = !_wheels.isEmpty() && watched == _wheels.last()->textField();
        if ((key == Qt::Key_Tab && !last) || (key == Qt::Key_Backtab && !first)) {
            moveFocus(key == Qt::Key_Tab);
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

PickerCalendarWideWidget::PickerCalendarWideWidget(PickerCalendarArgs args,
                                                   std::function<void()> closeKeyboard,
                                                   QWidget* parent)
    : PickerCalendarWidget(std::move(args), parent), _closeKeyboard(std::move(closeKeyboard)) {
    fillWith(this, BoardDateTimeOptionsExtension::getBackgroundColor(this));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(40, 8, 40, 8);
    row->setSpacing(0);
    if (this->args().pickerType != DateTimePickerType::time) {
        const QColor foreground = BoardDateTimeOptionsExtension::getForegroundColor(this);
        _panel = new CalendarPanel(foreground, this);
        _panel->setObjectName(QStringLiteral("boardCalendarPanel"));
        _panel->setFixedWidth(400);
        auto* inside = new QGridLayout(_panel);
        inside->setContentsMargins(24, 8, 24, 8);
        inside->addWidget(calendar(foreground, true), 0, 0);
        _cover = new DuringCalendarWidget(_closeKeyboard, foreground, textColorOf(this), _panel);
        inside->addWidget(_cover, 0, 0);
        auto* margin = new QVBoxLayout();
        margin->setContentsMargins(16, 20, 16, 20);
        margin->addWidget(_panel);
        row->addLayout(margin);
        row->addSpacing(16);
    }
    auto* column = new QVBoxLayout();
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(this->args().headerBuilder(this));
    column->addWidget(picker(true), 1);
    row->addLayout(column, 1);
    refresh();
}

int PickerCalendarWideWidget::heightFor(DateTimePickerType type, double keyboardRatio) {
    return (type == DateTimePickerType::time ? 240 : 304) + qRound(keyboardRatio * 172);
}

int PickerCalendarWideWidget::bodyHeight() const {
    return heightFor(args().pickerType, args().keyboardHeightRatio());
}

void PickerCalendarWideWidget::refresh() {
    setFixedHeight(bodyHeight());
    if (_cover) {
        _cover->setVisible(args().keyboardHeightRatio() < 0.5);
        _cover->raise();
    }
}

PickerCalendarStandardWidget::PickerCalendarStandardWidget(
    PickerCalendarArgs args, QVariantAnimation* calendarAnimationController,
    std::function<double()> calendarAnimation, QWidget* parent)
    : PickerCalendarWidget(std::move(args), parent),
      _calendarAnimation(std::move(calendarAnimation)) {
    const QColor background = BoardDateTimeOptionsExtension::getBackgroundColor(this);
    fillWith(this, background);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    auto* top = new QVBoxLayout();
    top->setContentsMargins(8, 0, 8, 0);
    top->setSpacing(0);
    top->addWidget(this->args().headerBuilder(this));
    _area = new QWidget(this);
    auto* stack = new QStackedLayout(_area);
    stack->setStackingMode(QStackedLayout::StackAll);
    _calendarLayer = calendar(background, false);
    _pickerLayer = picker(false);
    stack->addWidget(_calendarLayer);
    stack->addWidget(_pickerLayer);
    _calendarFade = new QGraphicsOpacityEffect(_calendarLayer);
    _calendarLayer->setGraphicsEffect(_calendarFade);
    _pickerFade = new QGraphicsOpacityEffect(_pickerLayer);
    _pickerLayer->setGraphicsEffect(_pickerFade);
    top->addWidget(_area, 1);
    outer->addLayout(top, 1);
    outer->addWidget(keyboardMenu());
    connect(calendarAnimationController, &QVariantAnimation::valueChanged, this,
            &PickerCalendarStandardWidget::refresh);
    connect(calendarAnimationController, &QAbstractAnimation::finished, this,
            &PickerCalendarStandardWidget::refresh);
    refresh();
}

int PickerCalendarStandardWidget::heightFor(double calendarAnimation, double keyboardRatio) {
    return qRound(calendarAnimation * 220 + 200 + (1 - keyboardRatio) * 48 + keyboardRatio * 172);
}

int PickerCalendarStandardWidget::bodyHeight() const {
    return heightFor(_calendarAnimation(), args().keyboardHeightRatio());
}

double PickerCalendarStandardWidget::calendarOpacity() const { return _calendarAnimation(); }
double PickerCalendarStandardWidget::pickerOpacity() const { return 1 - _calendarAnimation(); }

void PickerCalendarStandardWidget::refresh() {
    const double t = _calendarAnimation();
    _calendarFade->setOpacity(calendarOpacity());
    _pickerFade->setOpacity(pickerOpacity());
    _calendarLayer->setVisible(t != 0);
    _pickerLayer->setVisible(t != 1);
    _pickerLayer->raise();
    const int menu = qRound(keyboardMenuHeight());
    keyboardMenuBar()->setFixedHeight(menu);
    keyboardMenuBar()->setVisible(menu > 0);
    setFixedHeight(bodyHeight());
}

}  // namespace widgets
