#pragma once

#include <QAbstractButton>
#include <QColor>
#include <QCoroTask>
#include <QDialog>
#include <QList>
#include <QPointer>
#include <QVariant>
#include <functional>
#include <optional>

#include "framework/platform/modal_layer_dialog.h"

class QToolButton;

namespace framework {

class BottomSheetController;

// The kit's dialog: a title, a content and centred actions. Shown over a shown window (its
// parent's), it is a layer inside that window (ModalLayerDialog); over a window not shown yet, or
// without a parent, it is a window of its own. A press beside the box of a layer does nothing,
// unless the dialog was made a layer before it was shown (a barrier: setBarrierDismissible(true),
// setLayer, setLayerIfWindowShown); then the press closes it with no result while it is
// dismissible. While not dismissible, the window's close button does nothing and Escape presses
// the title's close button ("dialogCloseButton"), doing nothing without one. Escape clicks the
// escape button when one is set (nothing while it is disabled), dismissible or not. Escape asks
// first when a field holds what the user typed (ModalLayerDialog). pop() closes it with a
// result. UI thread only.
class CommonAlertDialog : public ModalLayerDialog {
    Q_OBJECT
public:
    CommonAlertDialog(QWidget* content, QList<QWidget*> actions = {}, QWidget* title = nullptr,
                      QWidget* parent = nullptr);

    void setDismissible(bool dismissible) { _dismissible = dismissible; }
    bool isDismissible() const { return _dismissible; }
    // The button that Escape clicks: a dialog's "取消".
    void setEscapeButton(QAbstractButton* button) { _escapeButton = button; }
    // Before the dialog is shown: a layer at once, also over a window not shown yet. Only a
    // dialog with a parent gets the barrier.
    void setBarrierDismissible(bool barrier) { setLayer(barrier); }
    bool isBarrierDismissible() const { return isLayer() && !_layeredByShow; }
    void pop(QVariant result = {});
    QVariant popResult() const { return _result; }
    QWidget* content() const { return _content; }

    // Closes `dialog` (a CommonAlertDialog or any QDialog) with a result. Given a window that is
    // no dialog, closes its topmost shown CommonAlertDialog layer; nothing when it has none.
    static void popDialog(QWidget* dialog, QVariant result = {});

    void setVisible(bool visible) override;

protected:
    void pressedOutside() override;
    bool closesOnEscape() const override;
    void closeByEscape() override;
    void closeEvent(QCloseEvent* event) override;

private:
    // The enabled close button of the title, or null.
    QAbstractButton* closeButton() const;

    bool _dismissible = true;
    QPointer<QAbstractButton> _escapeButton;
    bool _layeredByShow = false;  // a layer because it was shown over a shown window
    bool _popping = false;
    QWidget* _content;
    QVariant _result;
};

struct CustomAlertDialogOptions {
    QList<QWidget*> actions{};
    bool barrierDismissible = true;
    double constraintsRate = 0;
    BottomSheetController* controller = nullptr;
    std::function<void()> onClose{};
    // A kit icon before the title, in `titleIconColor` at `titleIconSize` pixels; none when empty.
    QString titleIcon{};
    QColor titleIconColor{};
    int titleIconSize = 24;
    // The title's pixel size; 0 keeps the kit's dialog title.
    int titleSize = 0;
    // A text button with the close icon in place of the red close icon; the icon when empty.
    QString closeText{};
};

// A dialog title bar: `text` at the start and a "✕" button ("dialogCloseButton") at the end,
// returned in `close` for the caller to connect to its dialog. Pass the bar as a
// CommonAlertDialog's `title`.
QWidget* closableDialogTitle(const QString& text, QToolButton** close);

// Shows a titled dialog with a red close button over the window of `context`; completes with
// the dialog's result (null when it was dismissed). Over a shown window the dialog is a layer of
// that window, else a window of its own; a press beside its box or Escape dismisses it only when
// `barrierDismissible`.
QCoro::Task<QVariant> showCustomAlertDialog(QWidget* child, QWidget* context, QString title,
                                            CustomAlertDialogOptions options = {});

// The list of past chat sessions: a large dismissible dialog titled "历史会话".
QCoro::Task<QVariant> showCustomModal(QList<QWidget*> actions, QWidget* child, QWidget* context,
                                      BottomSheetController* controller,
                                      std::function<void()> onClose);

enum class DialogType { normal, warning, error };

struct ConfirmOptions {
    std::function<void()> cancel{};
    QString cancelButtonText = QStringLiteral("取消");
    std::function<void()> confirm{};
    QString confirmButtonText = QStringLiteral("确定");
    DialogType dialogType = DialogType::normal;
    QString title = QStringLiteral("提示");
    // Confirm discards the user's work: the keyboard starts on the cancel button.
    bool startOnCancel = false;
};

// `title` (default "提示") with the message: true when confirmed, false when cancelled, none when
// dismissed.
QCoro::Task<std::optional<bool>> showConfirm(QWidget* context, QString message,
                                             ConfirmOptions options = {});

// The question before deleting something.
QCoro::Task<std::optional<bool>> showConfirmDel(QWidget* context, QString message,
                                                std::function<void()> confirm,
                                                QString confirmButtonText = QStringLiteral("确定"));

}  // namespace framework
