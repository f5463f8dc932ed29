#pragma once

#include <QCoroTask>
#include <QPointer>
#include <QTime>
#include <QWidget>
#include <optional>

class QPushButton;
class QTimeEdit;

namespace framework {

// A time of day ("HH:mm") chosen in an overlay over the whole window: a dimmed backdrop with a
// panel holding the time editor, "取消" and "确定". Enter confirms; Escape, "取消" and a tap on
// the backdrop cancel, wherever the focus is inside the picker; no window-wide shortcut acts on
// the page beneath while it is shown, and Tab goes round the picker's own controls. The control
// that had the keyboard when it opened has it again when it closes. Emits finished once, after
// which result() holds the answer. UI thread.
class TimeOfDayPicker : public QWidget {
    Q_OBJECT
public:
    TimeOfDayPicker(QWidget* window, QTime initial);

    QTimeEdit* timeEdit() const { return _edit; }
    QPushButton* confirmButton() const { return _confirm; }
    QPushButton* cancelButton() const { return _cancel; }
    // The chosen time; none before finished and after a cancel.
    std::optional<QTime> result() const { return _result; }
    void finish(std::optional<QTime> result);

Q_SIGNALS:
    void finished();

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool focusNextPrevChild(bool next) override;
    void mousePressEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    QWidget* _panel;
    QTimeEdit* _edit;
    QPushButton* _confirm;
    QPushButton* _cancel;
    std::optional<QTime> _result;
    bool _finished = false;
    // The control that had the keyboard when the picker opened; it has it again at the end.
    QPointer<QWidget> _opener;
};

// Opens the picker over the window of `context` at `initial` (00:00 when invalid) and completes
// with the chosen time, or none when it was cancelled or `context` went away.
QCoro::Task<std::optional<QTime>> showTimeOfDayPicker(QWidget* context, QTime initial);

}  // namespace framework
