#pragma once

#include <QWidget>
#include <memory>

class QLabel;
class QPushButton;

namespace client {

class ExportController;

// "入组" with the chips "起" and "止" (the window's days as "yyyy-MM-dd", "不限" for an open
// end) and, while active with some end set, the clear button "清除入组时间筛选". Active means
// enabled and the store not exporting; an inactive chip is grey and inert. A chip opens the
// date picker (1 January ten years back to today; initial the current end or today): a start
// day becomes 00:00:00, an end day 23:59:59 local, applied through the controller's
// updateBaseTimeRange; a dismissed picker changes nothing. Emits changed() after the window
// was applied. Follows the store's window and export state. UI thread.
class EnrollmentTimeFilterBar : public QWidget {
    Q_OBJECT
public:
    EnrollmentTimeFilterBar(std::shared_ptr<ExportController> controller,
                            QWidget* parent = nullptr);
    void setEnabledInput(bool enabled);
    QPushButton* startChip() const { return _start; }
    QPushButton* endChip() const { return _end; }
    QPushButton* clearButton() const { return _clear; }
    bool isActive() const;

Q_SIGNALS:
    void changed();

private:
    void showStore();
    void _pickStart();
    void _pickEnd();
    // The chip's look: label, value and a calendar mark; grey and inert when inactive.
    void _dateChip(QPushButton* chip, const QString& label, qint64 epochMs);

    std::shared_ptr<ExportController> _controller;
    QPushButton* _start;
    QPushButton* _end;
    QPushButton* _clear;
    bool _enabled = true;
};

}  // namespace client
