#include "framework/widgets/dialogs.h"

#include <QApplication>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QResizeEvent>
#include <QStyle>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include "framework/platform/confirm_dialog.h"
#include "framework/platform/flow_layout.h"
#include "framework/platform/in_window_modal.h"
#include "framework/platform/kit_icon.h"
#include "framework/platform/owner_bound.h"
#include "framework/theme/app_theme.h"
#include "framework/widgets/bottom_sheet_controller.h"

namespace framework {

namespace {

// Whether `focus` (none included) lies in the window beneath the barrier `layer`; a layer raised
// above it (another barrier, a sheet) keeps its own focus.
bool coveredBy(const QWidget* layer, QWidget* focus) {
    const QWidget* host = layer->parentWidget();
    if (!focus) return host->isActiveWindow();
    if (focus->window() != host || layer->isAncestorOf(focus)) return false;
    const QWidget* top = focus;
    while (top != host && top->parentWidget() != host) top = top->parentWidget();
    return top == host || host->children().indexOf(const_cast<QWidget*>(top)) <
                              host->children().indexOf(const_cast<QWidget*>(layer));
}

}  // namespace

CommonAlertDialog::CommonAlertDialog(QWidget* content, QList<QWidget*> actions, QWidget* title,
                                     QWidget* parent)
    : QDialog(parent), _panel(new QWidget(this)), _content(content) {
    setObjectName(QStringLiteral("commonAlertDialog"));
    setStyleSheet(QStringLiteral("#commonAlertDialog { border-radius: 12px; }"));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(_panel);
    auto* layout = new QVBoxLayout(_panel);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    if (title) {
        auto* titleBox = new QVBoxLayout();
        titleBox->setContentsMargins(10, 4, 10, 0);
        titleBox->addWidget(title);
        layout->addLayout(titleBox);
    }
    if (content) {
        auto* contentBox = new QVBoxLayout();
        contentBox->setContentsMargins(8, 8, 8, 8);
        contentBox->addWidget(content);
        layout->addLayout(contentBox, 1);
    }
    if (!actions.isEmpty()) {
        // Centred actions that wrap downward with 20 between runs when they do not fit.
        auto* holder = new QWidget(_panel);
        auto* flow = new FlowLayout(8, 20, holder);
        for (QWidget* action : actions) flow->addWidget(action);
        auto* actionsBox = new QVBoxLayout();
        actionsBox->setContentsMargins(0, 4, 0, 10);
        actionsBox->addWidget(holder);
        layout->addLayout(actionsBox);
    }
}

void CommonAlertDialog::setBarrierDismissible(bool barrier) {
    if (!parentWidget() || barrier == _barrier) return;
    _barrier = barrier;
    // Inside the window, not a window of its own: the window manager would stack such a window as
    // it likes (above the dialog's box, say), and without a compositor a translucent window
    // paints black.
    QWidget* host = parentWidget()->window();
    setParent(host, barrier ? Qt::Widget : Qt::Dialog);
    if (barrier) {
        host->installEventFilter(this);
        // Before a control of the box is focused while the box is still hidden; the window's
        // own, also while it is not active.
        _focusBefore = host->focusWidget();
        // The window beneath gets no focus while the layer is over it: not when the focused
        // control inside goes (a page of the box rebuilt) nor by a Tab from the bare window.
        connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) {
            if (_barrier && isVisible()) followDefaultButton(now);
            if (!_barrier || !isVisible() || !coveredBy(this, now)) return;
            QTimer::singleShot(0, this, [this] {
                if (isVisible() && coveredBy(this, QApplication::focusWidget())) focusInside();
            });
        });
    } else {
        host->removeEventFilter(this);
    }
    _panel->setAutoFillBackground(barrier);
    if (barrier) {
        setAttribute(Qt::WA_StyledBackground, false);
    } else if (!testAttribute(Qt::WA_StyledBackground)) {
        style()->unpolish(this);  // a window again: its style sheet background back
        style()->polish(this);
    }
    layout()->setAlignment(_panel, barrier ? Qt::AlignCenter : Qt::Alignment());
}

void CommonAlertDialog::showEvent(QShowEvent* event) {
    if (!_barrier) {
        QDialog::showEvent(event);
        return;
    }
    // Not QDialog's: it would place the layer as a window, centred in global coordinates.
    QWidget::showEvent(event);
    setGeometry(parentWidget()->rect());
    raise();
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

void CommonAlertDialog::focusInside() {
    if (isAncestorOf(QApplication::focusWidget())) return;
    QWidget* remembered = focusWidget();
    if (remembered && isAncestorOf(remembered) && remembered->isVisible() &&
        remembered->isEnabled()) {
        remembered->setFocus(Qt::OtherFocusReason);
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
// focus: Enter on a button that is no default ("取消") presses nothing.
void CommonAlertDialog::followDefaultButton(QWidget* focus) {
    if (!_mainDefault || !isAncestorOf(focus)) return;
    auto* button = qobject_cast<QPushButton*>(focus);
    _mainDefault->setDefault(!button || button == _mainDefault);
}

CommonAlertDialog::~CommonAlertDialog() {
    disconnect(qApp, &QApplication::focusChanged, this, nullptr);
}

void CommonAlertDialog::hideEvent(QHideEvent* event) {
    // Before Qt moves a focus left inside the hidden layer to the next control of the window.
    // The window's own focus, also while no window is active: the keys reach that control, and
    // it gets the focus when the window is activated again.
    QWidget* focus = parentWidget() ? parentWidget()->focusWidget() : nullptr;
    if (_barrier && isAncestorOf(focus)) {
        if (_focusBefore && _focusBefore->isVisible() && _focusBefore->isEnabled())
            _focusBefore->setFocus(Qt::OtherFocusReason);
        else
            focus->clearFocus();
    }
    QDialog::hideEvent(event);
}

bool CommonAlertDialog::focusNextPrevChild(bool next) {
    if (!_barrier || !isVisible()) return QDialog::focusNextPrevChild(next);
    cycleFocusWithin(this, next);
    return true;
}

bool CommonAlertDialog::event(QEvent* event) {
    // The window's back shortcuts would leave the page beneath while the layer stays; Escape
    // reaches keyPressEvent instead.
    if (_barrier && event->type() == QEvent::ShortcutOverride &&
        isWindowBackKey(*static_cast<QKeyEvent*>(event))) {
        event->accept();
        return true;
    }
    // Read before QDialog's handling, which deletes the dialog on a deferred delete.
    const bool restyled = event->type() == QEvent::Polish || event->type() == QEvent::StyleChange;
    const bool handled = QDialog::event(event);
    // A style sheet's dialog background would paint the whole layer opaque, hiding the window
    // it dims; the box keeps it through its palette. Polishing sets the attribute again.
    if (restyled && _barrier) setAttribute(Qt::WA_StyledBackground, false);
    return handled;
}

void CommonAlertDialog::resizeEvent(QResizeEvent* event) {
    // A layer resized to its content (adjustSize after a section appears) would stop covering
    // the window: the window beneath would show undimmed and take presses. Before it shows,
    // showEvent places it.
    if (_barrier && isVisible() && size() != parentWidget()->size()) {
        setGeometry(parentWidget()->rect());
        return;
    }
    QDialog::resizeEvent(event);
}

bool CommonAlertDialog::eventFilter(QObject* watched, QEvent* event) {
    if (_barrier && watched == parentWidget() && event->type() == QEvent::Resize)
        setGeometry(parentWidget()->rect());
    return QDialog::eventFilter(watched, event);
}

void CommonAlertDialog::mousePressEvent(QMouseEvent* event) {
    if (!_barrier) {
        QDialog::mousePressEvent(event);
        return;
    }
    // The window beneath takes no press while the layer is over it.
    event->accept();
    if (_dismissible && !_panel->geometry().contains(event->position().toPoint())) pop();
}

void CommonAlertDialog::paintEvent(QPaintEvent* event) {
    if (_barrier) QPainter(this).fillRect(rect(), QColor(0, 0, 0, 138));
    QDialog::paintEvent(event);
}

void CommonAlertDialog::pop(QVariant result) {
    _result = std::move(result);
    _popping = true;
    done(QDialog::Accepted);
    _popping = false;
}

void CommonAlertDialog::popDialog(QWidget* dialog, QVariant result) {
    if (auto* alert = qobject_cast<CommonAlertDialog*>(dialog)) {
        alert->pop(std::move(result));
    } else if (auto* plain = qobject_cast<QDialog*>(dialog)) {
        plain->accept();
    }
}

void CommonAlertDialog::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape && !_dismissible) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

void CommonAlertDialog::closeEvent(QCloseEvent* event) {
    if (!_dismissible && !_popping) {
        event->ignore();
        return;
    }
    QDialog::closeEvent(event);
}

QCoro::Task<QVariant> showCustomAlertDialog(QWidget* child, QWidget* context, QString title,
                                            CustomAlertDialogOptions options) {
    QPointer<BottomSheetController> controller = options.controller;
    if (controller) controller->notify();
    const ThemeTokens& t = AppTheme::tokens();

    auto* titleRow = new QWidget();
    auto* row = new QHBoxLayout(titleRow);
    row->setContentsMargins(0, 0, 0, 0);
    auto* titleLabel = new QLabel(title, titleRow);
    titleLabel->setProperty("kitRole", "dialogTitle");
    row->addWidget(titleLabel);
    row->addStretch(1);
    auto* close = new QToolButton(titleRow);
    close->setObjectName(QStringLiteral("dialogCloseButton"));
    close->setIcon(kitIcon(QStringLiteral("close"), t.kit.red, 24));
    close->setIconSize(QSize(24, 24));
    close->setAutoRaise(true);
    row->addWidget(close);

    QWidget* content = child;
    if (options.constraintsRate > 0 && context) {
        const QSize screen = context->window()->size();
        content = new QWidget();
        auto* box = new QVBoxLayout(content);
        box->setContentsMargins(0, 0, 0, 0);
        box->addWidget(child);
        content->setFixedSize(qRound(options.constraintsRate * screen.width()),
                              qRound(options.constraintsRate * screen.height() * 0.85));
    }

    QPointer<CommonAlertDialog> dialog = new CommonAlertDialog(
        content, options.actions, titleRow, context ? context->window() : nullptr);
    dialog->setWindowTitle(title);
    dialog->setModal(true);
    dialog->setDismissible(options.barrierDismissible);
    if (controller) controller->setContext(dialog);

    QObject::connect(close, &QToolButton::clicked, dialog,
                     [dialog, controller, onClose = options.onClose,
                      hasController = options.controller != nullptr] {
                         if (onClose) onClose();
                         if (!hasController) {
                             if (dialog) dialog->pop();
                         } else if (controller) {
                             controller->notify();
                         }
                     });

    auto result = std::make_shared<QVariant>();
    QObject::connect(dialog, &QDialog::finished, dialog,
                     [dialog, result] { *result = dialog->popResult(); });
    endWith(context, dialog, [dialog] { dialog->pop(); });
    dialog->open();
    // A dialog destroyed meanwhile is mid-destruction here: nothing is read from it.
    if (co_await signalOrGone(dialog.data(), &QDialog::finished)) dialog->deleteLater();
    co_return *result;
}

QCoro::Task<QVariant> showCustomModal(QList<QWidget*> actions, QWidget* child, QWidget* context,
                                      BottomSheetController* controller,
                                      std::function<void()> onClose) {
    // A named value: g++ 12 destroys an aggregate temporary in a co_await's arguments twice.
    CustomAlertDialogOptions options{.actions = std::move(actions),
                                     .barrierDismissible = true,
                                     .constraintsRate = 0.8,
                                     .controller = controller,
                                     .onClose = std::move(onClose)};
    co_return co_await showCustomAlertDialog(child, context, QStringLiteral("历史会话"),
                                             std::move(options));
}

QCoro::Task<std::optional<bool>> showConfirm(QWidget* context, QString message,
                                             ConfirmOptions options) {
    const ThemeTokens& t = AppTheme::tokens();
    QPointer<ConfirmDialog> dialog = new ConfirmDialog(
        context ? context->window() : nullptr,
        {.title = options.title,
         .message = std::move(message),
         .confirmText = options.confirmButtonText,
         .cancelText = options.cancelButtonText,
         .type = options.dialogType == DialogType::error     ? ConfirmDialog::Type::Error
                 : options.dialogType == DialogType::warning ? ConfirmDialog::Type::Warning
                                                             : ConfirmDialog::Type::Normal,
         .messageColor = t.kit.confirmMessage,
         .buttonTextColor = t.kit.white,
         .spacing = 24});
    auto answer = std::make_shared<std::optional<bool>>();
    QObject::connect(dialog, &QDialog::finished, dialog, [dialog, answer](int code) {
        if (dialog->answered()) *answer = code == QDialog::Accepted;
    });
    endWith(context, dialog, [dialog] { dialog->reject(); });
    dialog->open();
    // A dialog destroyed meanwhile is mid-destruction here: nothing is read from it.
    if (co_await signalOrGone(dialog.data(), &QDialog::finished)) dialog->deleteLater();
    // The dialog is closed before the callbacks run.
    if (*answer == true && options.confirm) options.confirm();
    if (*answer == false && options.cancel) options.cancel();
    co_return *answer;
}

QCoro::Task<std::optional<bool>> showConfirmDel(QWidget* context, QString message,
                                                std::function<void()> confirm,
                                                QString confirmButtonText) {
    // Named, not temporaries of the co_await expression: g++ 12 destroys those twice.
    ConfirmOptions options{.cancel = {},
                           .cancelButtonText = QStringLiteral("取消"),
                           .confirm = std::move(confirm),
                           .confirmButtonText = std::move(confirmButtonText),
                           .dialogType = DialogType::error};
    QCoro::Task<std::optional<bool>> asking =
        showConfirm(context, std::move(message), std::move(options));
    co_return co_await std::move(asking);
}

QWidget* closableDialogTitle(const QString& text, QToolButton** close) {
    auto* title = new QWidget();
    auto* titleRow = new QHBoxLayout(title);
    auto* label = new QLabel(text, title);
    label->setProperty("kitRole", "dialogTitle");
    *close = new QToolButton(title);
    (*close)->setText(QStringLiteral("✕"));
    (*close)->setAutoRaise(true);
    titleRow->addWidget(label);
    titleRow->addStretch(1);
    titleRow->addWidget(*close);
    return title;
}

}  // namespace framework
