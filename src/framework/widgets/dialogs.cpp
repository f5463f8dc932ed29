#include "framework/widgets/dialogs.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include "framework/platform/confirm_dialog.h"
#include "framework/platform/flow_layout.h"
#include "framework/platform/kit_icon.h"
#include "framework/platform/owner_bound.h"
#include "framework/theme/app_theme.h"
#include "framework/widgets/bottom_sheet_controller.h"

namespace framework {

CommonAlertDialog::CommonAlertDialog(QWidget* content, QList<QWidget*> actions, QWidget* title,
                                     QWidget* parent)
    : ModalLayerDialog(parent), _content(content) {
    setObjectName(QStringLiteral("commonAlertDialog"));
    setStyleSheet(QStringLiteral("#commonAlertDialog { border-radius: 12px; }"));
    setBoxRadius(12);
    auto* layout = new QVBoxLayout(panel());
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
        auto* holder = new QWidget(panel());
        auto* flow = new FlowLayout(8, 20, holder);
        flow->setRunAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
        for (QWidget* action : actions) flow->addWidget(action);
        auto* actionsBox = new QVBoxLayout();
        actionsBox->setContentsMargins(0, 4, 0, 10);
        actionsBox->addWidget(holder);
        layout->addLayout(actionsBox);
    }
}

void CommonAlertDialog::setVisible(bool visible) {
    // Decided as it shows: only then is it known whether the window beneath is shown.
    if (visible && !isVisible() && !isLayer()) {
        setLayerIfWindowShown();
        _layeredByShow = isLayer();
    }
    ModalLayerDialog::setVisible(visible);
}

void CommonAlertDialog::pressedOutside() {
    // Without a barrier a press beside the box does nothing, as beside a modal window.
    if (isBarrierDismissible() && _dismissible) pop();
}

void CommonAlertDialog::pop(QVariant result) {
    _result = std::move(result);
    _popping = true;
    done(QDialog::Accepted);
    _popping = false;
}

void CommonAlertDialog::popDialog(QWidget* dialog, QVariant result) {
    // Callers pass the window their control is in: for a control inside a layer that is the
    // window beneath, whose top layer is the dialog that holds it.
    if (dialog && !qobject_cast<QDialog*>(dialog)) {
        const QList<CommonAlertDialog*> layers =
            dialog->findChildren<CommonAlertDialog*>(Qt::FindDirectChildrenOnly);
        for (auto it = layers.rbegin(); it != layers.rend(); ++it) {
            if ((*it)->isLayer() && (*it)->isVisible()) {
                dialog = *it;
                break;
            }
        }
    }
    if (auto* alert = qobject_cast<CommonAlertDialog*>(dialog)) {
        alert->pop(std::move(result));
    } else if (auto* plain = qobject_cast<QDialog*>(dialog)) {
        plain->accept();
    }
}

QAbstractButton* CommonAlertDialog::closeButton() const {
    auto* close = findChild<QAbstractButton*>(QStringLiteral("dialogCloseButton"));
    return close && close->isEnabled() && close->isVisible() ? close : nullptr;
}

bool CommonAlertDialog::closesOnEscape() const {
    if (_escapeButton) return _escapeButton->isEnabled();
    return _dismissible || closeButton();
}

void CommonAlertDialog::closeByEscape() {
    if (_escapeButton) {
        _escapeButton->click();
    } else if (!_dismissible) {
        if (QAbstractButton* close = closeButton()) close->click();
    } else {
        reject();
    }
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
    if (!options.titleIcon.isEmpty()) {
        auto* icon = kitIconLabel(options.titleIcon, options.titleIconColor, options.titleIconSize,
                                  titleRow);
        icon->setObjectName(QStringLiteral("dialogTitleIcon"));
        row->addWidget(icon);
    }
    auto* titleLabel = new QLabel(title, titleRow);
    titleLabel->setProperty("kitRole", "dialogTitle");
    if (options.titleSize > 0) {
        titleLabel->setStyleSheet(QStringLiteral("font-size: %1px;").arg(options.titleSize));
    }
    row->addWidget(titleLabel);
    row->addStretch(1);
    QAbstractButton* close = nullptr;
    if (options.closeText.isEmpty()) {
        auto* icon = new QToolButton(titleRow);
        icon->setIcon(kitIcon(QStringLiteral("close"), t.kit.red, 24));
        icon->setIconSize(QSize(24, 24));
        icon->setAutoRaise(true);
        close = icon;
    } else {
        auto* text = new QPushButton(options.closeText, titleRow);
        text->setIcon(kitIcon(QStringLiteral("close"), t.scheme.primary, 18));
        text->setAutoDefault(false);
        close = text;
    }
    close->setObjectName(QStringLiteral("dialogCloseButton"));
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
    dialog->setLayerIfWindowShown();
    if (controller) controller->setContext(dialog);

    QObject::connect(close, &QAbstractButton::clicked, dialog,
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
         .spacing = 24,
         .startOnCancel = options.startOnCancel});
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
    (*close)->setObjectName(QStringLiteral("dialogCloseButton"));
    (*close)->setText(QStringLiteral("✕"));
    (*close)->setAutoRaise(true);
    titleRow->addWidget(label);
    titleRow->addStretch(1);
    titleRow->addWidget(*close);
    return title;
}

}  // namespace framework
