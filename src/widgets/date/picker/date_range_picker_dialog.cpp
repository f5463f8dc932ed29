#include "widgets/date/picker/date_range_picker_dialog.h"

#include <QGraphicsDropShadowEffect>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

#include "framework/platform/in_window_modal.h"
#include "framework/platform/owner_bound.h"

namespace widgets {

void closeDateRangePopup(QWidget* inside, const std::optional<DateRange>& result) {
    for (QWidget* w = inside; w; w = w->parentWidget()) {
        if (auto* overlay = qobject_cast<DateRangePopupOverlay*>(w)) {
            overlay->finish(result);
            return;
        }
    }
}

std::pair<QPushButton*, QPushButton*> addFooterButtons(QWidget* footer, const QString& cancelText,
                                                       const QString& confirmText) {
    auto* row = new QHBoxLayout(footer);
    auto* cancel = new QPushButton(cancelText, footer);
    auto* confirm = new QPushButton(confirmText, footer);
    cancel->setFlat(true);
    confirm->setFlat(true);
    row->addWidget(cancel);
    row->addWidget(confirm);
    return {cancel, confirm};
}

DateRangePickerDialogFooter::DateRangePickerDialogFooter(std::optional<DateRange> selected,
                                                         QString cancelText, QString confirmText,
                                                         QWidget* parent)
    : QWidget(parent) {
    const auto [cancel, confirm] = addFooterButtons(this, cancelText, confirmText);
    connect(cancel, &QPushButton::clicked, this,
            [this] { closeDateRangePopup(this, std::nullopt); });
    connect(confirm, &QPushButton::clicked, this,
            [this, selected] { closeDateRangePopup(this, selected); });
}

DateRangePickerDialog::DateRangePickerDialog(const PickerBuilder& pickerBuilder,
                                             FooterBuilder footerBuilder, QWidget* parent)
    : QFrame(parent), _footerBuilder(std::move(footerBuilder)) {
    if (!_footerBuilder) {
        _footerBuilder = [](const std::optional<DateRange>& selected) {
            return new DateRangePickerDialogFooter(selected);
        };
    }
    setObjectName(QStringLiteral("dateRangePickerDialog"));
    setStyleSheet(
        QStringLiteral("#dateRangePickerDialog { background: white; border-radius: 8px; }"));
    auto* shadow = new QGraphicsDropShadowEffect(this);
    shadow->setBlurRadius(12);
    shadow->setOffset(0, 2);
    shadow->setColor(QColor(0, 0, 0, 40));
    setGraphicsEffect(shadow);

    auto* column = new QVBoxLayout(this);
    column->setSizeConstraint(QLayout::SetFixedSize);
    QPointer<DateRangePickerDialog> self(this);
    _picker = pickerBuilder(this, [self](const std::optional<DateRange>& range) {
        if (!self) return;
        self->_selected = range;
        self->rebuildFooter();
    });
    column->addWidget(_picker);
    auto* line = new QFrame(this);
    line->setFrameShape(QFrame::HLine);
    line->setStyleSheet(QStringLiteral("color: #E0E0E0;"));
    column->addWidget(line);
    rebuildFooter();
}

void DateRangePickerDialog::rebuildFooter() {
    QWidget* footer = _footerBuilder(_selected);
    auto* column = static_cast<QVBoxLayout*>(layout());
    if (_footer) {
        // The layout hands back the old footer's item, which is ours to delete.
        delete column->replaceWidget(_footer, footer);
        // Deleted later: the footer may be rebuilt from within one of its own handlers.
        _footer->hide();
        _footer->deleteLater();
    } else {
        column->addWidget(footer, 0, Qt::AlignRight);
    }
    _footer = footer;
}

DateRangePopupOverlay::DateRangePopupOverlay(QWidget* window, QColor barrierColor, QPoint at,
                                             DateRangePickerDialog* dialog)
    : QWidget(window),
      _barrierColor(std::move(barrierColor)),
      _at(at),
      _dialog(dialog),
      _focusBefore(window->focusWidget()) {
    _dialog->setParent(this);
    setFocusPolicy(Qt::StrongFocus);
    window->installEventFilter(this);
    place();
    show();
    raise();
    setFocus(Qt::PopupFocusReason);
    // On to the card's first control, where the focus shows.
    framework::cycleFocusWithin(this, true);
}

void DateRangePopupOverlay::place() {
    setGeometry(parentWidget()->rect());
    _dialog->adjustSize();
    const QSize size = _dialog->sizeHint().expandedTo(_dialog->size());
    const int x = std::max(0, std::min(_at.x(), width() - size.width()));
    const int y = std::max(0, std::min(_at.y(), height() - size.height()));
    _dialog->move(x, y);
}

void DateRangePopupOverlay::finish(const std::optional<DateRange>& result) {
    if (std::exchange(_finished, true)) return;
    // Before hiding: hidden with the focus inside, the window would give it to its first control.
    if (_focusBefore && _focusBefore->isVisible() && _focusBefore->isEnabled())
        _focusBefore->setFocus(Qt::PopupFocusReason);
    hide();
    Q_EMIT closedWith(result);
    deleteLater();
}

bool DateRangePopupOverlay::eventFilter(QObject* watched, QEvent* event) {
    if (watched == parentWidget() && event->type() == QEvent::Resize) place();
    return QWidget::eventFilter(watched, event);
}

void DateRangePopupOverlay::paintEvent(QPaintEvent*) {
    if (_barrierColor.alpha() == 0) return;
    QPainter(this).fillRect(rect(), _barrierColor);
}

void DateRangePopupOverlay::mousePressEvent(QMouseEvent* event) {
    // Presses inside the card that no control took arrive here too.
    if (!_dialog->geometry().contains(event->position().toPoint())) finish(std::nullopt);
}

bool DateRangePopupOverlay::focusNextPrevChild(bool next) {
    // Modal: Tab goes round the popup's own controls, never to the page behind it.
    framework::cycleFocusWithin(this, next);
    return true;
}

bool DateRangePopupOverlay::event(QEvent* event) {
    // The window's back shortcuts would take Escape from the popup's controls and leave the
    // popup open over the page: the popup takes them.
    if (event->type() == QEvent::ShortcutOverride &&
        framework::isWindowBackKey(*static_cast<QKeyEvent*>(event))) {
        event->accept();
        return true;
    }
    return QWidget::event(event);
}

void DateRangePopupOverlay::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape) {
        finish(std::nullopt);
        return;
    }
    QWidget::keyPressEvent(event);
}

QCoro::Task<std::optional<DateRange>> showDateRangePickerDialog(QWidget* context,
                                                                PickerBuilder pickerBuilder,
                                                                FooterBuilder dialogFooterBuilder,
                                                                QColor barrierColor,
                                                                QPoint globalPosition) {
    if (!context) co_return std::nullopt;
    QWidget* window = context->window();
    auto* dialog = new DateRangePickerDialog(pickerBuilder, std::move(dialogFooterBuilder));
    QPointer<DateRangePopupOverlay> overlay = new DateRangePopupOverlay(
        window, std::move(barrierColor), window->mapFromGlobal(globalPosition), dialog);
    auto result = std::make_shared<std::optional<DateRange>>();
    QObject::connect(overlay, &DateRangePopupOverlay::closedWith, overlay,
                     [result](const std::optional<DateRange>& r) { *result = r; });
    co_await framework::signalOrGone(overlay.data(), &DateRangePopupOverlay::closedWith);
    co_return *result;
}

}  // namespace widgets
