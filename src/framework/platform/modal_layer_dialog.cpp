#include "framework/platform/modal_layer_dialog.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QResizeEvent>
#include <QShortcut>
#include <QStyle>
#include <QTextEdit>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <optional>

#include "framework/platform/confirm_dialog.h"
#include "framework/platform/in_window_modal.h"
#include "framework/platform/toast_overlay.h"

namespace framework {

namespace {

// Whether `focus` (none included) lies in the window beneath the layer `layer`; a layer raised
// above it (another layer, a sheet) keeps its own focus.
bool coveredBy(const QWidget* layer, QWidget* focus) {
    const QWidget* host = layer->parentWidget();
    if (!focus) return host->isActiveWindow();
    if (focus->window() != host || layer->isAncestorOf(focus)) return false;
    const QWidget* top = focus;
    while (top != host && top->parentWidget() != host) top = top->parentWidget();
    return top == host || host->children().indexOf(const_cast<QWidget*>(top)) <
                              host->children().indexOf(const_cast<QWidget*>(layer));
}

// The first control in `dialog`'s Tab order that takes typed text, or null.
QWidget* firstEditableField(QWidget* dialog) {
    for (QWidget* w = dialog->nextInFocusChain(); w && w != dialog; w = w->nextInFocusChain()) {
        if (!dialog->isAncestorOf(w) || !w->isVisible() || !w->isEnabled() ||
            !(w->focusPolicy() & Qt::TabFocus))
            continue;
        const auto* line = qobject_cast<const QLineEdit*>(w);
        const auto* text = qobject_cast<const QTextEdit*>(w);
        const auto* plain = qobject_cast<const QPlainTextEdit*>(w);
        if ((line && !line->isReadOnly()) || (text && !text->isReadOnly()) ||
            (plain && !plain->isReadOnly()))
            return w;
    }
    return nullptr;
}

// The text typed in `w`, or none for a widget that takes no typed text. A spin box's or a
// drop-down's own line edit holds a choice, not typed text.
std::optional<QString> fieldValue(const QWidget* w) {
    if (const auto* line = qobject_cast<const QLineEdit*>(w)) {
        if (line->isReadOnly() || qobject_cast<const QAbstractSpinBox*>(w->parentWidget()) ||
            qobject_cast<const QComboBox*>(w->parentWidget()))
            return std::nullopt;
        return line->text();
    }
    if (const auto* text = qobject_cast<const QTextEdit*>(w))
        return text->isReadOnly() ? std::nullopt : std::optional(text->toPlainText());
    if (const auto* plain = qobject_cast<const QPlainTextEdit*>(w))
        return plain->isReadOnly() ? std::nullopt : std::optional(plain->toPlainText());
    return std::nullopt;
}

// The focused button that Enter presses itself: a push or tool button, not a check box.
QAbstractButton* pressableButton(QWidget* focus) {
    if (!qobject_cast<QPushButton*>(focus) && !qobject_cast<QToolButton*>(focus)) return nullptr;
    auto* button = static_cast<QAbstractButton*>(focus);
    return button->isEnabled() && button->isVisible() ? button : nullptr;
}

}  // namespace

ModalLayerDialog::ModalLayerDialog(QWidget* parent) : QDialog(parent), _panel(new QWidget(this)) {
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(_panel);
}

void ModalLayerDialog::setLayer(bool layer) {
    if (!parentWidget() || layer == _layer) return;
    _layer = layer;
    // Inside the window, not a window of its own: the window manager would stack such a window as
    // it likes (above the dialog's box, say), and without a compositor a translucent window
    // paints black.
    QWidget* owner = parentWidget();
    QWidget* host = owner->window();
    // The owner's children went with it (a page closed under its dialog); the layer goes too.
    if (layer && owner != host) connect(owner, &QObject::destroyed, this, [this] { delete this; });
    // Reparenting forgets the control of the box that was to take the focus.
    if (isAncestorOf(focusWidget())) _focusChosen = focusWidget();
    setParent(host, layer ? Qt::Widget : Qt::Dialog);
    if (layer) {
        host->installEventFilter(this);
        // Before a control of the box is focused while the box is still hidden; the window's
        // own, also while it is not active.
        _focusBefore = host->focusWidget();
        // The window beneath gets no focus while the layer is over it: not when the focused
        // control inside goes (a page of the box rebuilt) nor by a Tab from the bare window.
        connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) {
            if (_layer && isVisible()) followDefaultButton(now);
            if (!_layer || !isVisible() || !coveredBy(this, now)) return;
            QTimer::singleShot(0, this, [this] {
                if (isVisible() && coveredBy(this, QApplication::focusWidget())) focusInside();
            });
        });
    } else {
        host->removeEventFilter(this);
    }
    _panel->setAutoFillBackground(layer && _boxRadius <= 0);
    if (layer) {
        setAttribute(Qt::WA_StyledBackground, false);
    } else if (!testAttribute(Qt::WA_StyledBackground)) {
        style()->unpolish(this);  // a window again: its style sheet background back
        style()->polish(this);
    }
    layout()->setAlignment(_panel, layer ? Qt::AlignCenter : Qt::Alignment());
}

void ModalLayerDialog::setBoxRadius(qreal radius) {
    _boxRadius = radius;
    // A rounded box is painted by the layer beneath it, so the box itself fills nothing.
    _panel->setAutoFillBackground(_layer && _boxRadius <= 0);
    update();
}

void ModalLayerDialog::setLayerIfWindowShown() {
    setLayer(parentWidget() && parentWidget()->window()->isVisible());
}

void ModalLayerDialog::setLayerIfWindowShownKeepingSize() {
    const QSize box = size();
    setLayerIfWindowShown();
    if (_layer) _panel->setFixedSize(box);
}

bool ModalLayerDialog::holdsInput() const {
    if (!_fieldsTaken) return false;
    for (const QWidget* w : findChildren<QWidget*>()) {
        const std::optional<QString> value = fieldValue(w);
        if (!value) continue;
        const auto shown = _fieldsShown.constFind(w);
        if (shown == _fieldsShown.cend() ? !value->isEmpty() : *shown != *value) return true;
    }
    return false;
}

void ModalLayerDialog::keyPressEvent(QKeyEvent* event) {
    const int key = event->key();
    if (key == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        event->accept();
        if (!event->isAutoRepeat()) escape();
        return;
    }
    if ((key == Qt::Key_Return || key == Qt::Key_Enter) &&
        (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
        // QDialog presses the default button, whatever button has the focus (a "✕", "取消").
        if (QAbstractButton* button = pressableButton(focusWidget());
            button && isAncestorOf(button)) {
            event->accept();
            if (!event->isAutoRepeat()) button->click();
            return;
        }
    }
    QDialog::keyPressEvent(event);
}

void ModalLayerDialog::escape() {
    if (_discardQuestion || !closesOnEscape()) return;
    if (!holdsInput()) {
        closeByEscape();
        return;
    }
    // Red: the keyboard starts on the answer that keeps what was typed.
    auto* question =
        new ConfirmDialog(this, {.title = QStringLiteral("提示"),
                                 .message = QStringLiteral("填写的内容尚未保存，确定关闭吗？"),
                                 .confirmText = QStringLiteral("放弃并关闭"),
                                 .cancelText = QStringLiteral("继续编辑"),
                                 .type = ConfirmDialog::Type::Error});
    question->setAttribute(Qt::WA_DeleteOnClose);
    _discardQuestion = question;
    connect(question, &QDialog::finished, this, [this](int result) {
        _discardQuestion = nullptr;  // it is deleted later
        if (result == QDialog::Accepted) closeByEscape();
    });
    question->open();
}

void ModalLayerDialog::showEvent(QShowEvent* event) {
    if (!_fieldsTaken) {
        _fieldsTaken = true;
        for (const QWidget* w : findChildren<QWidget*>())
            if (std::optional<QString> value = fieldValue(w)) _fieldsShown.insert(w, *value);
    }
    if (!_layer) {
        QDialog::showEvent(event);
        return;
    }
    // Not QDialog's: it would place the layer as a window, centred in global coordinates.
    QWidget::showEvent(event);
    setGeometry(parentWidget()->rect());
    raise();
    ToastOverlay::keepAbove(parentWidget());
    if (!_mainDefault) {
        for (QPushButton* button : findChildren<QPushButton*>()) {
            if (button->isDefault()) {
                _mainDefault = button;
                break;
            }
        }
    }
    if (QWidget* focus = parentWidget()->focusWidget(); focus && !isAncestorOf(focus))
        _focusBefore = focus;
    focusInside();
}

void ModalLayerDialog::focusInside() {
    if (isAncestorOf(QApplication::focusWidget())) return;
    QWidget* remembered = isAncestorOf(focusWidget()) ? focusWidget() : _focusChosen.data();
    if (remembered && isAncestorOf(remembered) && remembered->isVisible() &&
        remembered->isEnabled()) {
        remembered->setFocus(Qt::OtherFocusReason);
        return;
    }
    // A form opens with the cursor in its first field, as a dialog window does.
    if (QWidget* field = firstEditableField(this)) {
        field->setFocus(Qt::OtherFocusReason);
        return;
    }
    for (QPushButton* button : findChildren<QPushButton*>()) {
        if (button->isDefault() && button->isVisible() && button->isEnabled()) {
            button->setFocus(Qt::OtherFocusReason);
            return;
        }
    }
    cycleFocusWithin(this, true);
}

// Qt hands the default back to a dialog's main default button only inside a window of its own:
// in a layer, a focused auto-default button takes the default and leaves none when it loses the
// focus, and Enter then presses nothing. The main default holds it while no other button has the
// focus; a focused button is pressed by keyPressEvent.
void ModalLayerDialog::followDefaultButton(QWidget* focus) {
    if (!_mainDefault || !isAncestorOf(focus)) return;
    auto* button = qobject_cast<QPushButton*>(focus);
    _mainDefault->setDefault(!button || button == _mainDefault);
}

ModalLayerDialog::~ModalLayerDialog() {
    disconnect(qApp, &QApplication::focusChanged, this, nullptr);
}

void ModalLayerDialog::hideEvent(QHideEvent* event) {
    // Before Qt moves a focus left inside the hidden layer to the next control of the window.
    // The window's own focus, also while no window is active: the keys reach that control, and
    // it gets the focus when the window is activated again.
    QWidget* focus = parentWidget() ? parentWidget()->focusWidget() : nullptr;
    if (_layer && isAncestorOf(focus)) {
        if (_focusBefore && _focusBefore->isVisible() && _focusBefore->isEnabled())
            _focusBefore->setFocus(Qt::OtherFocusReason);
        else
            focus->clearFocus();
    }
    QDialog::hideEvent(event);
}

bool ModalLayerDialog::focusNextPrevChild(bool next) {
    if (!_layer || !isVisible()) return QDialog::focusNextPrevChild(next);
    cycleFocusWithin(this, next);
    return true;
}

bool ModalLayerDialog::event(QEvent* event) {
    // The window's back shortcuts would leave the page beneath while the layer stays; Escape
    // reaches keyPressEvent instead, unless a shortcut of the layer's own content takes it.
    if (_layer && event->type() == QEvent::ShortcutOverride &&
        isWindowBackKey(*static_cast<QKeyEvent*>(event))) {
        event->accept();
        return true;
    }
    if (_layer && event->type() == QEvent::KeyPress &&
        isWindowBackKey(*static_cast<QKeyEvent*>(event)) &&
        activateOwnShortcut(*static_cast<QKeyEvent*>(event))) {
        event->accept();
        return true;
    }
    // Read before QDialog's handling, which deletes the dialog on a deferred delete.
    const bool restyled = event->type() == QEvent::Polish || event->type() == QEvent::StyleChange;
    const bool handled = QDialog::event(event);
    // A style sheet's dialog background would paint the whole layer opaque, hiding the window
    // it dims; the box keeps it through its palette. Polishing sets the attribute again.
    if (restyled && _layer) setAttribute(Qt::WA_StyledBackground, false);
    return handled;
}

bool ModalLayerDialog::activateOwnShortcut(const QKeyEvent& key) {
    const QKeySequence pressed(key.keyCombination());
    for (QShortcut* shortcut : findChildren<QShortcut*>()) {
        const auto* owner = qobject_cast<const QWidget*>(shortcut->parent());
        if (!shortcut->isEnabled() || !owner || !owner->isVisible() ||
            !shortcut->keys().contains(pressed))
            continue;
        Q_EMIT shortcut->activated();
        return true;
    }
    return false;
}

void ModalLayerDialog::resizeEvent(QResizeEvent* event) {
    // A layer resized to its content (adjustSize after a section appears) would stop covering
    // the window: the window beneath would show undimmed and take presses. Before it shows,
    // showEvent places it.
    if (_layer && isVisible() && size() != parentWidget()->size()) {
        setGeometry(parentWidget()->rect());
        return;
    }
    QDialog::resizeEvent(event);
}

bool ModalLayerDialog::eventFilter(QObject* watched, QEvent* event) {
    if (_layer && watched == parentWidget() && event->type() == QEvent::Resize)
        setGeometry(parentWidget()->rect());
    return QDialog::eventFilter(watched, event);
}

void ModalLayerDialog::mousePressEvent(QMouseEvent* event) {
    if (!_layer) {
        QDialog::mousePressEvent(event);
        return;
    }
    // The window beneath takes no press while the layer is over it.
    event->accept();
    if (!_panel->geometry().contains(event->position().toPoint())) pressedOutside();
}

void ModalLayerDialog::paintEvent(QPaintEvent* event) {
    if (_layer) {
        QPainter painter(this);
        painter.fillRect(rect(), QColor(0, 0, 0, 138));
        if (_boxRadius > 0) {
            painter.setRenderHint(QPainter::Antialiasing);
            painter.setPen(Qt::NoPen);
            painter.setBrush(_panel->palette().color(_panel->backgroundRole()));
            painter.drawRoundedRect(QRectF(_panel->geometry()), _boxRadius, _boxRadius);
        }
    }
    QDialog::paintEvent(event);
}

}  // namespace framework
