#pragma once

#include <QCoroTask>
#include <QFrame>
#include <QPointer>
#include <functional>
#include <optional>

#include "widgets/date/picker/range_picker_controller.h"

class QPushButton;

namespace widgets {

// Builds the picker shown in the popup; it reports its selections through `onChanged`.
using PickerBuilder = std::function<QWidget*(QWidget* context, RangeCallback onChanged)>;
// Builds the popup's footer from the range the picker reported last (none at first).
using FooterBuilder = std::function<QWidget*(const std::optional<DateRange>& selected)>;

// Closes the range popup that holds `inside` with `result`; nothing when it is in none.
void closeDateRangePopup(QWidget* inside, const std::optional<DateRange>& result);

// The footers' two flat text buttons in a row, cancel first.
std::pair<QPushButton*, QPushButton*> addFooterButtons(QWidget* footer, const QString& cancelText,
                                                       const QString& confirmText);

// "取消" closes the popup without a result, "确认" with the selected range.
class DateRangePickerDialogFooter : public QWidget {
    Q_OBJECT
public:
    explicit DateRangePickerDialogFooter(std::optional<DateRange> selectedDateRange,
                                         QString cancelText = QStringLiteral("取消"),
                                         QString confirmText = QStringLiteral("确认"),
                                         QWidget* parent = nullptr);
};

// The popup's white card: the picker, a thin line and the footer, which is built again after
// every report of the picker so that it sees the latest range.
class DateRangePickerDialog : public QFrame {
    Q_OBJECT
public:
    DateRangePickerDialog(const PickerBuilder& pickerBuilder, FooterBuilder footerBuilder,
                          QWidget* parent = nullptr);

    const std::optional<DateRange>& selectedDateRange() const { return _selected; }
    QWidget* picker() const { return _picker; }
    QWidget* footer() const { return _footer; }

private:
    void rebuildFooter();

    FooterBuilder _footerBuilder;
    std::optional<DateRange> _selected;
    QWidget* _picker = nullptr;
    QWidget* _footer = nullptr;
};

// The popup's layer: transparent (or `barrierColor`) over the whole window, with the dialog at
// a point of the window, kept inside it. A press outside the dialog or Escape closes it with
// none; Tab stays among its controls, and closing gives the focus back to where it was. After
// closing it emits closedWith() once and deletes itself. UI thread only.
class DateRangePopupOverlay : public QWidget {
    Q_OBJECT
public:
    DateRangePopupOverlay(QWidget* window, QColor barrierColor, QPoint at,
                          DateRangePickerDialog* dialog);

    DateRangePickerDialog* dialog() const { return _dialog; }
    void finish(const std::optional<DateRange>& result);

Q_SIGNALS:
    void closedWith(const std::optional<widgets::DateRange>& result);

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    bool focusNextPrevChild(bool next) override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void place();

    QColor _barrierColor;
    QPoint _at;  // in the window's coordinates
    DateRangePickerDialog* _dialog;
    QPointer<QWidget> _focusBefore;  // gets the focus back on closing
    bool _finished = false;
};

// Opens the popup over the window of `context` with the dialog's top-left at `globalPosition`
// (moved inside the window where it would leave it). Completes with the range it was closed
// with; none for a press outside, Escape, or the window going away.
QCoro::Task<std::optional<DateRange>> showDateRangePickerDialog(QWidget* context,
                                                                PickerBuilder pickerBuilder,
                                                                FooterBuilder dialogFooterBuilder,
                                                                QColor barrierColor,
                                                                QPoint globalPosition);

}  // namespace widgets
