#include "hardware/screen/device_auto_config_view.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QTimeEdit>
#include <QVBoxLayout>

#include "framework/constants/app_colors.h"
#include "framework/platform/modal_layer_dialog.h"
#include "hardware/bluetooth/rc_ring/sdk/ble_rc_ring_sdk.h"

namespace hardware {

namespace {

// The time of day question: nothing is lost by a press beside it, which cancels it.
class AutoConfigTimeDialog : public framework::ModalLayerDialog {
public:
    using ModalLayerDialog::ModalLayerDialog;

protected:
    void pressedOutside() override { reject(); }
};

QString timeText(const QTime& t) {
    return t.isValid() ? t.toString(QStringLiteral("HH:mm")) : QString();
}

QLabel* valueLabel() {
    auto* l = new QLabel;
    l->setStyleSheet(QStringLiteral("font-weight: bold; font-size: 24px; color: %1;")
                         .arg(framework::AppColors::mainColor().name()));
    return l;
}

}  // namespace

DeviceAutoConfigView::DeviceAutoConfigView(const BleRcRingSdk& sdk, RingSyncState& state,
                                           Hooks hooks, QWidget* parent)
    : QWidget(parent), _sdk(sdk), _state(state), _hooks(std::move(hooks)) {
    auto* column = new QVBoxLayout(this);
    _tabs = new QTabBar;
    for (const char* name : {"心率采集配置", "血氧采集配置", "皮温采集", "HRV采集配置"})
        _tabs->addTab(QString::fromUtf8(name));
    connect(_tabs, &QTabBar::currentChanged, this, [this](int n) {
        if (n < 0 || !_hooks.connected()) return;
        _autoModeIndex = n + 1;
        _hooks.send(_sdk.getAutomaticReq(modeOf(_autoModeIndex)));
    });
    column->addWidget(_tabs);

    auto row = [column](const QString& caption) {
        auto* r = new QHBoxLayout;
        r->addWidget(new QLabel(caption));
        column->addLayout(r);
        return r;
    };
    auto* mode = row(QStringLiteral("采集类型"));
    _close = new QRadioButton(QStringLiteral("关闭"));
    _intervalMode = new QRadioButton(QStringLiteral("间隔打开"));
    connect(_close, &QRadioButton::clicked, this,
            [this] { _state.openWorkMode = OpenWorkMode::close; });
    connect(_intervalMode, &QRadioButton::clicked, this,
            [this] { _state.openWorkMode = OpenWorkMode::interval; });
    mode->addWidget(_close);
    mode->addWidget(_intervalMode);
    mode->addStretch(1);

    auto timeRow = [&](const QString& caption, QLabel*& label, bool start) {
        auto* r = row(caption);
        label = valueLabel();
        r->addWidget(label);
        auto* pick = new QPushButton(QStringLiteral("选择时间"));
        pick->setObjectName(start ? QStringLiteral("pickStart") : QStringLiteral("pickEnd"));
        connect(pick, &QPushButton::clicked, this, [this, start] { pickTime(start); });
        r->addWidget(pick);
        r->addStretch(1);
    };
    timeRow(QStringLiteral("每日采集开始时间"), _start, true);
    timeRow(QStringLiteral("每日采集结束时间"), _end, false);

    auto* days = row(QStringLiteral("采集日"));
    const char* names[] = {"周一", "周二", "周三", "周四", "周五", "周六", "周日"};
    for (int i = 0; i < 7; ++i) {
        auto* box = new QCheckBox(QString::fromUtf8(names[i]));
        connect(box, &QCheckBox::clicked, this,
                [this, i](bool on) { _state.weekDays[i] = on ? 1 : 0; });
        days->addWidget(box);
        _days << box;
    }
    days->addStretch(1);

    auto* interval = row(QStringLiteral("间隔时间(分)"));
    _interval = valueLabel();
    interval->addWidget(_interval);
    const std::pair<const char*, int> choices[] = {{"五分钟", 5},    {"十分钟", 10},
                                                   {"十五分钟", 15}, {"二十分钟", 20},
                                                   {"半小时", 30},   {"一个小时", 60}};
    for (const auto& [name, minutes] : choices) {
        auto* b = new QPushButton(QString::fromUtf8(name));
        connect(b, &QPushButton::clicked, this, [this, m = minutes] {
            _state.intervalTime = m;
            refresh();
        });
        interval->addWidget(b);
        _intervalButtons.append({minutes, b});
    }
    interval->addStretch(1);

    auto* save = new QPushButton(QStringLiteral("保存配置"));
    connect(save, &QPushButton::clicked, this, [this] { this->save(); });
    column->addWidget(save, 0, Qt::AlignHCenter);
    column->addStretch(1);
    refresh();
}

AutoMode DeviceAutoConfigView::modeOf(int index) { return autoModeFromCode(index); }

void DeviceAutoConfigView::reset(bool clearPanel) {
    if (clearPanel) {
        _state.startTime = QTime();
        _state.endTime = QTime();
        _state.weekDays = {0, 0, 0, 0, 0, 0, 0};
        _state.openWorkMode = OpenWorkMode::close;
        _state.intervalTime = 0;
    }
    const QSignalBlocker quiet(_tabs);
    _tabs->setCurrentIndex(0);
    _autoModeIndex = 1;
    refresh();
    _hooks.send(_sdk.getAutomaticReq(AutoMode::autoHeartRate));
}

void DeviceAutoConfigView::refresh() {
    _close->setChecked(_state.openWorkMode == OpenWorkMode::close);
    _intervalMode->setChecked(_state.openWorkMode == OpenWorkMode::interval);
    _start->setText(timeText(_state.startTime));
    _end->setText(timeText(_state.endTime));
    for (int i = 0; i < 7; ++i) _days[i]->setChecked(_state.weekDays.value(i) == 1);
    _interval->setText(QString::number(_state.intervalTime) + QStringLiteral("分钟"));
    for (const auto& [minutes, b] : _intervalButtons) {
        const bool current = minutes == _state.intervalTime;
        b->setStyleSheet(current ? QStringLiteral("color: %1; font-weight: bold;")
                                       .arg(framework::AppColors::mainColor().name())
                                 : QStringLiteral("color: grey;"));
    }
}

void DeviceAutoConfigView::save() {
    const int mode = static_cast<int>(_state.openWorkMode);
    if (!_state.startTime.isValid() || !_state.endTime.isValid() || mode < 0 || mode > 2 ||
        _state.intervalTime < 1 || _autoModeIndex < 0 || _autoModeIndex > 4) {
        _hooks.toast(QStringLiteral("请检查配置参数是否正确"));
        return;
    }
    int weekMask = 0;
    for (int i = 0; i < 7; ++i) {
        if (_state.weekDays.value(i) == 1) weekMask += 1 << i;
    }
    _hooks.send(_sdk.setAutomaticHRMonitoringReq(_state.openWorkMode, _state.intervalTime,
                                                 _state.startTime.hour(), _state.startTime.minute(),
                                                 _state.endTime.hour(), _state.endTime.minute(),
                                                 weekMask, modeOf(_autoModeIndex)));
}

void DeviceAutoConfigView::pickTime(bool start) {
    if (!start && !_state.endTime.isValid()) _state.endTime = _state.startTime;
    QTime from = start ? _state.startTime : _state.endTime;
    if (!from.isValid()) from = start ? QTime(0, 0) : _state.startTime;
    if (!from.isValid()) from = QTime::currentTime();
    auto* dialog = new AutoConfigTimeDialog(window());
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setWindowTitle(QStringLiteral("选择时间"));
    auto* column = new QVBoxLayout(dialog->panel());
    auto* edit = new QTimeEdit(from);
    edit->setDisplayFormat(QStringLiteral("HH:mm"));
    column->addWidget(edit);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    column->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::accepted, dialog, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
    connect(dialog, &QDialog::accepted, this, [this, edit, start] {
        (start ? _state.startTime : _state.endTime) =
            QTime(edit->time().hour(), edit->time().minute());
        refresh();
    });
    dialog->setLayerIfWindowShown();
    dialog->open();
}

}  // namespace hardware
