#pragma once

#include <QAbstractButton>
#include <QColor>
#include <QCoroTask>
#include <QLabel>
#include <QList>
#include <QWidget>
#include <functional>

#include "chat/widgets/card/sub_widgets/device_setting_models.h"
#include "framework/widgets/dialogs.h"

class QProgressBar;
class QPushButton;
class QVariantAnimation;
class QVBoxLayout;

namespace chat {

// The write step's reporting callbacks and the step itself: it resolves true when the
// conversation may go on.
using DeviceSettingStatusCallback = std::function<void(const QString&)>;
using DeviceSettingProgressCallback = std::function<void(int done, int total)>;
using DeviceSettingApply =
    std::function<QCoro::Task<bool>(DeviceSettingStatusCallback, DeviceSettingProgressCallback)>;

namespace device_setting {

// A label in small grey type over its value; a highlighted value is larger and accent blue.
class ValueBox : public QWidget {
    Q_OBJECT
public:
    ValueBox(const QString& label, const QString& value, bool highlight, QWidget* parent = nullptr);
    QString label() const { return _label->text(); }
    QString value() const { return _value->text(); }
    bool isHighlighted() const { return _highlight; }

private:
    QLabel* _label;
    QLabel* _value;
    bool _highlight;
};

// A text in a small rounded pill.
class Tag : public QLabel {
    Q_OBJECT
public:
    explicit Tag(const QString& text, QWidget* parent = nullptr);
};

// A minute choice: "<label> 分钟", filled dark green when selected; the look changes over 180 ms.
class MinuteChoiceChip : public QAbstractButton {
    Q_OBJECT
public:
    MinuteChoiceChip(const QString& label, bool selected, std::function<void()> onTap,
                     QWidget* parent = nullptr);
    bool isSelected() const { return _selected; }
    void setSelected(bool selected);
    // 0 plain … 1 selected, animated between the two looks.
    double selection() const { return _selection; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    // Enter chooses the chip, as Space does.
    void keyPressEvent(QKeyEvent* event) override;

private:
    bool _selected;
    double _selection;
    QVariantAnimation* _animation;
};

// A label in small grey type over its value in bold.
class SummaryBadge : public QWidget {
    Q_OBJECT
public:
    SummaryBadge(const QString& label, const QString& value, QWidget* parent = nullptr);
    QString value() const { return _value->text(); }

private:
    QLabel* _value;
};

// One measurement kind on the card: current and target value and, when editable, the six
// minute choices.
class ConfigItemCard : public QWidget {
    Q_OBJECT
public:
    using OnSelect = std::function<void(DeviceSettingMetric, std::optional<qint64>)>;
    ConfigItemCard(const DeviceSettingConfigItem& item, OnSelect onSelect,
                   QWidget* parent = nullptr);
    const DeviceSettingConfigItem& item() const { return _item; }
    QList<MinuteChoiceChip*> chips() const { return _chips; }

private:
    DeviceSettingConfigItem _item;
    QList<MinuteChoiceChip*> _chips;
};

// One item of the confirmation list: changed or not, its key, current → target.
class ConfirmConfigRow : public QWidget {
    Q_OBJECT
public:
    explicit ConfirmConfigRow(const DeviceSettingConfigItem& item, QWidget* parent = nullptr);
    const DeviceSettingConfigItem& item() const { return _item; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    DeviceSettingConfigItem _item;
};

}  // namespace device_setting

// The modal batch confirmation: lists what will be written, runs the write step and shows its
// progress. Closed with true once the step succeeded, false by "取消" or Escape (neither while
// the step runs).
class DeviceSettingBatchConfirmDialog : public framework::CommonAlertDialog {
    Q_OBJECT
public:
    DeviceSettingBatchConfirmDialog(QList<DeviceSettingConfigItem> items, bool editable,
                                    DeviceSettingApply onApply, QWidget* parent = nullptr);

    QList<DeviceSettingConfigItem> shownItems() const { return _shown; }
    bool isApplying() const { return _applying; }
    QString statusText() const { return _statusText; }
    QPushButton* confirmButton() const { return _confirm; }
    QPushButton* cancelButton() const { return _cancel; }
    QString noteText() const;
    // _done / _total, 0 without a total.
    double progressValue() const;

private:
    void handleApply();
    void refresh();

    QList<DeviceSettingConfigItem> _items;
    bool _editable;
    DeviceSettingApply _onApply;
    QList<DeviceSettingConfigItem> _changed;
    QList<DeviceSettingConfigItem> _shown;
    bool _applying = false;
    QString _statusText;
    int _done = 0;
    int _total = 0;
    QLabel* _note = nullptr;
    QProgressBar* _progress = nullptr;
    QPushButton* _cancel = nullptr;
    QPushButton* _confirm = nullptr;
};

// Shows the dialog over the window of `context` (a layer of that window once it is shown), not
// dismissed by a tap outside it (Escape is "取消"); true only when it closed with true.
QCoro::Task<bool> showDeviceSettingBatchConfirm(QWidget* context,
                                                QList<DeviceSettingConfigItem> items, bool editable,
                                                DeviceSettingApply onApply);

}  // namespace chat
