#pragma once

#include <QCoroTask>
#include <QDialog>
#include <QList>
#include <QPointer>
#include <QVariant>
#include <functional>
#include <optional>

class QPushButton;
class QToolButton;

namespace framework {

class BottomSheetController;

// The kit's dialog: a title, a content and centred actions. While not dismissible, Escape and
// the window's close button do nothing. pop() closes it with a result. With a barrier, the
// dialog is no window of its own but a layer inside its parent's window, over all of it: it dims
// the window's content and shows its box in the middle; a press beside the box closes it with no
// result, or does nothing while it is not dismissible. That layer is modal within the window: it
// takes the focus when shown (the control focused before opening it inside the box, else the
// default button, else its first control), Tab and Shift+Tab stay among its controls, the window's
// back keys (Escape, Backspace, Back, Alt+Left) do not reach the window's shortcuts, and the focus
// goes back where it was when it closes. Enter presses the default button from any control that
// leaves Enter alone, as in a dialog window. It follows the window's size, whatever resizes it.
class CommonAlertDialog : public QDialog {
    Q_OBJECT
public:
    CommonAlertDialog(QWidget* content, QList<QWidget*> actions = {}, QWidget* title = nullptr,
                      QWidget* parent = nullptr);
    // Stops following the application's focus before the widget parts go: hiding while they
    // are destroyed moves the focus.
    ~CommonAlertDialog() override;

    void setDismissible(bool dismissible) { _dismissible = dismissible; }
    bool isDismissible() const { return _dismissible; }
    // Before the dialog is shown; only a dialog with a parent gets the barrier.
    void setBarrierDismissible(bool barrier);
    bool isBarrierDismissible() const { return _barrier; }
    // The dialog's own box: the whole dialog, or its part inside the barrier.
    QWidget* panel() const { return _panel; }
    void pop(QVariant result = {});
    QVariant popResult() const { return _result; }
    QWidget* content() const { return _content; }

    // Closes `dialog` (a CommonAlertDialog or any QDialog) with a result.
    static void popDialog(QWidget* dialog, QVariant result = {});

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    bool focusNextPrevChild(bool next) override;
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void focusInside();
    void followDefaultButton(QWidget* focus);

    // First: event() reads them while the panel below is made (its ChildAdded reaches us).
    bool _dismissible = true;
    bool _barrier = false;
    bool _popping = false;
    QWidget* _panel;
    QWidget* _content;
    QVariant _result;
    QPointer<QWidget> _focusBefore;      // with a barrier: where the focus was when it opened
    QPointer<QPushButton> _mainDefault;  // with a barrier: the default button when it opened
};

struct CustomAlertDialogOptions {
    QList<QWidget*> actions{};
    bool barrierDismissible = true;
    double constraintsRate = 0;
    BottomSheetController* controller = nullptr;
    std::function<void()> onClose{};
};

// A dialog title bar: `text` at the start and a "✕" button at the end, returned in `close` for
// the caller to connect to its dialog. Pass the bar as a CommonAlertDialog's `title`.
QWidget* closableDialogTitle(const QString& text, QToolButton** close);

// Shows a titled dialog with a red close button over the window of `context`; completes with
// the dialog's result (null when it was dismissed).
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
