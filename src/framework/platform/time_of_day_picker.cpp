#include "framework/platform/time_of_day_picker.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QTimeEdit>
#include <QVBoxLayout>

#include "framework/platform/in_window_modal.h"
#include "framework/platform/owner_bound.h"
#include "framework/theme/app_theme.h"

namespace framework {

TimeOfDayPicker::TimeOfDayPicker(QWidget* window, QTime initial)
    : QWidget(window), _opener(window ? window->focusWidget() : nullptr) {
    setFocusPolicy(Qt::StrongFocus);
    _panel = new QWidget(this);
    _panel->setObjectName(QStringLiteral("timeOfDayPanel"));
    _panel->setAutoFillBackground(true);
    auto* layout = new QVBoxLayout(_panel);
    layout->setContentsMargins(24, 24, 24, 24);
    layout->setSpacing(16);
    _edit = new QTimeEdit(initial.isValid() ? initial : QTime(0, 0), _panel);
    _edit->setDisplayFormat(QStringLiteral("HH:mm"));
    _edit->setMinimumWidth(160);
    layout->addWidget(_edit);
    auto* buttons = new QHBoxLayout();
    _cancel = new QPushButton(QStringLiteral("取消"), _panel);
    _confirm = new QPushButton(QStringLiteral("确定"), _panel);
    _confirm->setDefault(true);
    buttons->addWidget(_cancel);
    buttons->addWidget(_confirm);
    layout->addLayout(buttons);
    connect(_confirm, &QPushButton::clicked, this, [this] { finish(_edit->time()); });
    connect(_cancel, &QPushButton::clicked, this, [this] { finish(std::nullopt); });
    _edit->installEventFilter(this);
    if (window) {
        window->installEventFilter(this);
        setGeometry(window->rect());
    }
    _panel->adjustSize();
    _panel->move((width() - _panel->width()) / 2, (height() - _panel->height()) / 2);
}

void TimeOfDayPicker::finish(std::optional<QTime> result) {
    if (_finished) return;
    _finished = true;
    _result = result;
    hide();
    // Hiding let the focus fall to another control of the window, or to none.
    if (_opener && _opener->isVisible() && _opener->isEnabled())
        _opener->setFocus(Qt::OtherFocusReason);
    Q_EMIT finished();
}

bool TimeOfDayPicker::event(QEvent* event) {
    // A shortcut of the window (Escape goes back) would act on the page beneath and leave the
    // picker open; taken here, the key reaches keyPressEvent instead.
    if (event->type() == QEvent::ShortcutOverride) {
        event->accept();
        return true;
    }
    return QWidget::event(event);
}

bool TimeOfDayPicker::focusNextPrevChild(bool next) {
    // Modal: never to the controls behind the backdrop.
    cycleFocusWithin(this, next);
    return true;
}

bool TimeOfDayPicker::eventFilter(QObject* watched, QEvent* event) {
    if (watched == parentWidget() && event->type() == QEvent::Resize) {
        setGeometry(parentWidget()->rect());
        _panel->move((width() - _panel->width()) / 2, (height() - _panel->height()) / 2);
    }
    if (watched == _edit && event->type() == QEvent::KeyPress) {
        keyPressEvent(static_cast<QKeyEvent*>(event));
        return event->isAccepted();
    }
    return QWidget::eventFilter(watched, event);
}

void TimeOfDayPicker::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
        case Qt::Key_Escape:
            finish(std::nullopt);
            event->accept();
            return;
        case Qt::Key_Return:
        case Qt::Key_Enter:
            finish(_edit->time());
            event->accept();
            return;
        default:
            event->ignore();
    }
}

void TimeOfDayPicker::mousePressEvent(QMouseEvent* event) {
    if (!_panel->geometry().contains(event->position().toPoint())) finish(std::nullopt);
}

void TimeOfDayPicker::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), AppTheme::tokens().kit.overlay);
}

QCoro::Task<std::optional<QTime>> showTimeOfDayPicker(QWidget* context, QTime initial) {
    QPointer<TimeOfDayPicker> picker =
        new TimeOfDayPicker(context ? context->window() : nullptr, initial);
    endWith(context, picker, [picker] { picker->finish(std::nullopt); });
    picker->show();
    picker->raise();
    picker->timeEdit()->setFocus();
    if (!co_await signalOrGone(picker.data(), &TimeOfDayPicker::finished)) co_return std::nullopt;
    const std::optional<QTime> chosen = picker->result();
    picker->deleteLater();
    co_return chosen;
}

}  // namespace framework
