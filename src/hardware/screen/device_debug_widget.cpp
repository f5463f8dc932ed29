#include "hardware/screen/device_debug_widget.h"

#include <QCoroTask>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QResizeEvent>
#include <QShortcut>
#include <QStackedWidget>
#include <QTimer>
#include <QToolButton>
#include <QTransform>
#include <QVBoxLayout>
#include <algorithm>
#include <limits>

#include "framework/constants/app_colors.h"
#include "framework/core/event/event_bus.h"
#include "framework/core/event/event_type.h"
#include "framework/platform/circular_spinner.h"
#include "framework/platform/fire_and_forget.h"
#include "framework/platform/kit_icon.h"
#include "framework/platform/owner_bound.h"
#include "framework/platform/schedule_clock.h"
#include "framework/screen/screen_app_bar.h"
#include "framework/widgets/buttons.h"
#include "framework/widgets/containers.h"
#include "framework/widgets/dialogs.h"
#include "hardware/bluetooth/ble_rc_connect_service.h"
#include "hardware/bluetooth/rc_ring/sdk/ble_rc_ring_sdk.h"
#include "hardware/hardware_logging.h"
#include "hardware/screen/device_auto_config_view.h"
#include "models/api/device_api.h"
#include "widgets/charts/month/month_charts.h"

namespace hardware {

namespace {

constexpr qint64 kSixHoursMs = 6LL * 3600 * 1000;

qint64 dayStartMs(const QDate& day) { return day.startOfDay().toMSecsSinceEpoch(); }

template <typename T>
std::shared_ptr<const QList<T>> shared(const QList<T>& list) {
    return std::make_shared<const QList<T>>(list);
}

// Whether a record of `list` lies in [start, end] with its value set.
template <typename T, typename HasValue>
bool anyInRange(const QList<T>& list, qint64 start, qint64 end, HasValue hasValue) {
    return std::any_of(list.begin(), list.end(), [&](const T& r) {
        return r.recordTime >= start && r.recordTime <= end && hasValue(r);
    });
}

}  // namespace

// One of the six month tiles: title, chart and the "暂无数据" cover.
struct DeviceDebugWidget::Tile {
    QWidget* box = nullptr;
    widgets::MonthBarChartCard* chart = nullptr;
    QLabel* empty = nullptr;
    // Hands the synced list and the range to the chart; whether a record counts as data.
    std::function<bool(const RingSyncRecords&, qint64 start, qint64 end)> update;
};

DeviceDebugWidget::DeviceDebugWidget(Inputs inputs, Services services, QWidget* parent)
    : QWidget(parent), _inputs(std::move(inputs)), _services(std::move(services)) {
    _record = models::DeviceInfo::from(_inputs.macAddress, _inputs.deviceType);
    _record.id = _inputs.deviceId;
    _record.name = _inputs.deviceName;
    _driver = std::make_unique<RingSyncDriver>(
        _services.sdk, _services.bus, _services.clock, _inputs.deviceId,
        [this](const QByteArray& frame) { _services.connection.sendBleReq(frame); });
    const QDate today = _services.clock->now().date();
    _startDate = today;
    _endDate = today;

    auto* page = new QVBoxLayout(this);
    page->setContentsMargins(0, 0, 0, 0);
    page->setSpacing(0);
    page->addWidget(
        new framework::ScreenAppBar(_inputs.deviceName + QStringLiteral(" 数据"), {.back = true}));
    _body = new QWidget(this);
    auto* body = new QVBoxLayout(_body);
    body->setContentsMargins(10, 10, 10, 10);
    body->setSpacing(10);
    body->addWidget(buildTop());
    if (_services.miniScreen) {
        body->addWidget(new framework::CommonContainer(
            buildDatePicker(), std::numeric_limits<double>::infinity(), {.margin = 4}));
    }
    _views = new QStackedWidget;
    _views->addWidget(buildGrid());
    _config = new DeviceAutoConfigView(
        _services.sdk, _driver->state(),
        {.send = [this](const QByteArray& frame) { _services.connection.sendBleReq(frame); },
         .connected =
             [this] {
                 return _services.connection.connectionState() ==
                        framework::BleLinkState::connected;
             },
         .toast =
             [this](const QString& text) {
                 _services.bus.emit(framework::EventType::toast, text);
             }});
    _views->addWidget(_config);
    body->addWidget(_views, 1);
    page->addWidget(_body, 1);

    _overlay = new QWidget(_body);
    _overlay->setAttribute(Qt::WA_TransparentForMouseEvents);
    auto* overlay = new QVBoxLayout(_overlay);
    overlay->addStretch(1);
    overlay->addWidget(new framework::CircularSpinner(48, framework::AppColors::mainColor()), 0,
                       Qt::AlignHCenter);
    _status = new QLabel(_overlay);
    _status->setAlignment(Qt::AlignCenter);
    _status->setStyleSheet(QStringLiteral("font-weight: bold; color: %1;")
                               .arg(framework::AppColors::mainColor().name()));
    overlay->addWidget(_status);
    overlay->addStretch(1);

    connect(_driver.get(), &RingSyncDriver::changed, this, &DeviceDebugWidget::refreshTop);
    connect(_driver.get(), &RingSyncDriver::syncEnded, this, &DeviceDebugWidget::refreshCharts);
    refreshTop();
    refreshCharts();
}

DeviceDebugWidget::~DeviceDebugWidget() {
    // The driver's timers and listeners end with it; the link must not outlive the screen.
    _driver->cancelListenBleNotify();
    _services.connection.disConnDevice();
}

void DeviceDebugWidget::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    placeOverlay();
    if (_started) return;
    _started = true;
    QTimer::singleShot(0, this, [this] { start(); });
}

void DeviceDebugWidget::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    placeOverlay();
}

void DeviceDebugWidget::placeOverlay() {
    _overlay->setGeometry(_body->rect());
    _overlay->raise();
}

void DeviceDebugWidget::start() {
    if (_inputs.deviceId < 1) {
        runStartSteps();
        return;
    }
    auto lookup = [](std::shared_ptr<models::DeviceApi> api,
                     qint64 id) -> QCoro::Task<std::optional<models::DeviceInfo>> {
        try {
            co_return co_await api->queryDeviceInfo(id);
        } catch (const std::exception& e) {
            // The ring still connects, named by the inputs.
            qCDebug(lcHardwareLink) << "设备信息查询失败 (non-fatal):" << e.what();
            co_return std::nullopt;
        }
    };
    framework::bindTo(
        this, lookup(_services.deviceApi, _inputs.deviceId),
        [this](std::optional<models::DeviceInfo> found) {
            if (found && found->macAddress.compare(_inputs.macAddress, Qt::CaseInsensitive) == 0)
                _record = *found;
            runStartSteps();
        },
        QStringLiteral("设备信息查询"));
}

void DeviceDebugWidget::runStartSteps() {
    const QDateTime now = _services.clock->now();
    _startDate = now.date().addDays(1 - now.date().day());
    _endDate = _startDate.addMonths(1).addDays(-1);
    _driver->initListenBleNotify();
    _services.connection.connDevice(_inputs.macAddress, _record);
    refreshTop();
    refreshCharts();
    Q_EMIT started();
}

void DeviceDebugWidget::changeDateRange(bool next) {
    if (next) {
        if (dayStartMs(_services.clock->now().date()) < dayStartMs(_endDate)) return;
        _startDate = QDate(_startDate.year(), _startDate.month(), 1).addMonths(1);
        _endDate = _startDate.addMonths(1).addDays(-1);
    } else {
        const QDate old = _startDate;
        _endDate = old.addDays(-1);
        _startDate = QDate(old.year(), old.month(), 1).addMonths(-1);
    }
    refreshTop();
    refreshCharts();
}

void DeviceDebugWidget::measure(int type) {
    framework::fireAndForget(showMeasureDialog(type), QStringLiteral("测量"));
}

void DeviceDebugWidget::toggleConfig() {
    _showConfig = !_showConfig;
    _views->setCurrentWidget(_showConfig ? static_cast<QWidget*>(_config) : _views->widget(0));
    if (_toggle)
        _toggle->setText(_showConfig ? QStringLiteral("查看数据") : QStringLiteral("采集配置"));
    _config->reset(_showConfig);
}

void DeviceDebugWidget::calibrate() {
    _services.connection.sendBleReq(_services.sdk.setDeviceTimeReq(_services.clock->now()));
    _services.connection.sendBleReq(_services.sdk.getDeviceTimeReq());
}

QCoro::Task<> DeviceDebugWidget::showMeasureDialog(int type) {
    if (_services.connection.connectionState() != framework::BleLinkState::connected) {
        _services.bus.emit(framework::EventType::toast, QStringLiteral("请先连接设备"));
        co_return;
    }
    if (type != 2 && type != 3) {
        _services.bus.emit(framework::EventType::toast, QStringLiteral("暂不支持测量"));
        co_return;
    }
    RingSyncState& state = _driver->state();
    const QString kind = type == 2 ? QStringLiteral("心率") : QStringLiteral("血氧");
    state.measureType = type;
    state.realtimeData.reset();
    _services.connection.sendBleReq(_services.sdk.getRealTimeStepReq(true, false));
    _services.connection.sendBleReq(_services.sdk.getRealTimeHealthyDatReq(type, true, 30));

    auto* content = new QWidget;
    content->setMaximumSize(300, 200);
    auto* column = new QVBoxLayout(content);
    auto* value = new QLabel(QStringLiteral("测量中"));
    value->setAlignment(Qt::AlignCenter);
    value->setObjectName(QStringLiteral("measureValue"));
    auto* spinner = new framework::CircularSpinner(36, framework::AppColors::mainColor());
    column->addWidget(value);
    column->addWidget(spinner, 0, Qt::AlignHCenter);
    QPointer<QLabel> shown(value);
    QPointer<framework::CircularSpinner> busy(spinner);
    state.measureRefresh = [&state, shown, busy, type] {
        qCDebug(lcHardwareLink).noquote()
            << QStringLiteral("调用了dialog刷新,现在的数据 ") +
                   (state.realtimeData ? state.realtimeData->toString() : QStringLiteral("null"));
        const qint64 reading = !state.realtimeData ? 0
                               : type == 2         ? state.realtimeData->heartRate
                                                   : state.realtimeData->bloodOxygen;
        if (reading < 1 || !shown) return;
        shown->setText(
            (type == 2 ? QStringLiteral("当前心率: ") : QStringLiteral("当前血氧浓度: ")) +
            QString::number(reading));
        if (busy) busy->hide();
    };

    auto* close = new framework::IconTextButton(
        [content] { framework::CommonAlertDialog::popDialog(content->window()); },
        QStringLiteral("close"), QStringLiteral("关闭窗口"));
    auto* esc = new QShortcut(QKeySequence(Qt::Key_Escape), content);
    connect(esc, &QShortcut::activated, content,
            [content] { framework::CommonAlertDialog::popDialog(content->window()); });
    QPointer<DeviceDebugWidget> self(this);
    framework::CustomAlertDialogOptions options{.actions = {close}, .barrierDismissible = false};
    co_await framework::showCustomAlertDialog(content, this, QStringLiteral("测量") + kind,
                                              std::move(options));
    if (!self) co_return;  // the screen ended the link with itself
    state.measureRefresh = nullptr;
    qCDebug(lcHardwareLink) << "清空测量数据";
    _services.connection.sendBleReq(_services.sdk.getRealTimeStepReq(false, false));
    _services.connection.sendBleReq(_services.sdk.getRealTimeHealthyDatReq(type, false, 30));
    state.realtimeData.reset();
}

QCoro::Task<> DeviceDebugWidget::preResetDevice() {
    if (!_services.protectedMacAddress.isEmpty() &&
        _inputs.macAddress.compare(_services.protectedMacAddress, Qt::CaseInsensitive) == 0) {
        _services.bus.emit(framework::EventType::toast, QStringLiteral("该设备禁止清空"));
        co_return;
    }
    QPointer<DeviceDebugWidget> self(this);
    const std::optional<bool> confirmed = co_await framework::showConfirmDel(
        this,
        QStringLiteral(
            "恢复出厂设置后，设备内保存的数据将被清空，再次连接需要重新接通电源，确认恢复(") +
            _inputs.deviceName + QStringLiteral(")的出厂设置吗？"),
        {}, QStringLiteral("恢复出厂"));
    if (!self || confirmed != true) co_return;
    if (_driver->state().connState != BleConnState::connected) {
        _services.bus.emit(framework::EventType::toast, QStringLiteral("蓝牙断开,请重新打开页面"));
        co_return;
    }
    _services.connection.sendBleReq(_services.sdk.resetReq());
    auto tell = [](std::shared_ptr<models::DeviceApi> api, qint64 id) -> QCoro::Task<> {
        co_await api->resetDevice(id);
    };
    framework::fireAndForget(tell(_services.deviceApi, _inputs.deviceId),
                             QStringLiteral("设备重置上报"));
}

QString DeviceDebugWidget::batteryIconName(int level) {
    if (level <= 0) return QStringLiteral("battery_0_bar");
    if (level <= 20) return QStringLiteral("battery_1_bar");
    if (level <= 40) return QStringLiteral("battery_3_bar");
    if (level <= 60) return QStringLiteral("battery_4_bar");
    if (level <= 80) return QStringLiteral("battery_5_bar");
    if (level <= 90) return QStringLiteral("battery_6_bar");
    return QStringLiteral("battery_full");
}

QWidget* DeviceDebugWidget::buildTop() {
    auto* top = new QWidget;
    auto* row = new QHBoxLayout(top);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    _link = new QLabel;
    _batteryIcon = new QLabel;
    _batteryText = new QLabel;
    _clock = new QLabel;
    for (auto* l : {_link, _batteryIcon, _batteryText, _clock}) row->addWidget(l);
    row->addSpacing(12);
    auto* calibrate =
        new framework::TextElevatedButton(QStringLiteral("校准"), [this] { this->calibrate(); });
    if (!_services.miniScreen && _services.isAdvanced && _services.isAdvanced()) {
        row->addWidget(buildDatePicker());
        row->addWidget(calibrate);
        row->addStretch(1);
        _toggle = new framework::TextElevatedButton(QStringLiteral("采集配置"),
                                                    [this] { toggleConfig(); });
        row->addWidget(_toggle);
        auto* reset = new framework::TextElevatedButton(QStringLiteral("恢复出厂"), [this] {
            framework::fireAndForget(preResetDevice(), QStringLiteral("恢复出厂"));
        });
        // Red itself, not red text on the main colour, which does not read.
        reset->setStyleSheet(
            QStringLiteral("font-size: 16px; color: white; background-color: #F44336;"));
        row->addWidget(reset);
    } else {
        row->addStretch(1);
        row->addWidget(calibrate);
    }
    return top;
}

QWidget* DeviceDebugWidget::buildDatePicker() {
    auto* picker = new QWidget;
    auto* row = new QHBoxLayout(picker);
    row->setContentsMargins(0, 0, 0, 0);
    auto arrow = [this](const QString& icon, const QString& name, bool next) {
        auto* b = new QToolButton;
        b->setIcon(framework::kitIcon(icon, framework::AppColors::mainColor(), 24));
        b->setAccessibleName(name);
        b->setAutoRaise(true);
        connect(b, &QToolButton::clicked, this, [this, next] { changeDateRange(next); });
        return b;
    };
    row->addWidget(arrow(QStringLiteral("chevron_left"), QStringLiteral("上个月"), false));
    _range = new QLabel;
    row->addWidget(_range);
    row->addWidget(arrow(QStringLiteral("chevron_right"), QStringLiteral("下个月"), true));
    return picker;
}

QWidget* DeviceDebugWidget::buildGrid() {
    using namespace widgets;
    auto* grid = new QWidget;
    auto* layout = new QGridLayout(grid);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(10);
    const int columns = _services.miniScreen ? 1 : 3;
    for (int c = 0; c < columns; ++c) layout->setColumnStretch(c, 1);

    auto addTile = [&](const QString& title, MonthBarChartCard* chart, auto update,
                       std::function<void()> measure) {
        auto tile = std::make_unique<Tile>();
        tile->box = new QWidget;
        auto* column = new QVBoxLayout(tile->box);
        column->setContentsMargins(0, 0, 0, 0);
        auto* head = new QHBoxLayout;
        auto* name = new QLabel(title);
        name->setAlignment(Qt::AlignCenter);
        name->setStyleSheet(QStringLiteral("font-weight: bold; color: black; font-size: 20px;"));
        head->addWidget(name, 1);
        if (measure) {
            auto* b = new QPushButton(QStringLiteral("测量"));
            b->setFlat(true);
            connect(b, &QPushButton::clicked, this, std::move(measure));
            head->addWidget(b);
        }
        column->addLayout(head);
        auto* cover = new QGridLayout;
        chart->setMinimumHeight(220);
        cover->addWidget(chart, 0, 0);
        tile->empty = new QLabel(QStringLiteral("暂无数据"));
        tile->empty->setAlignment(Qt::AlignCenter);
        tile->empty->setStyleSheet(QStringLiteral("color: grey;"));
        tile->empty->setAttribute(Qt::WA_TransparentForMouseEvents);
        cover->addWidget(tile->empty, 0, 0);
        column->addLayout(cover, 1);
        tile->chart = chart;
        tile->update = update;
        const int i = int(_tiles.size());
        layout->addWidget(tile->box, i / columns, i % columns);
        _tiles.push_back(std::move(tile));
    };

    auto* spo2 = new DwdDeviceSpo2MonthBarChart;
    addTile(
        QStringLiteral("血氧"), spo2,
        [spo2](const RingSyncRecords& r, qint64 s, qint64 e) {
            spo2->setData(shared(r.spo2List), s, e);
            return anyInRange(r.spo2List, s, e, [](const auto& x) { return x.bloodOxygen != 0; });
        },
        [this] { measure(3); });
    auto* heart = new DwdDeviceHrMonthBarChart;
    addTile(
        QStringLiteral("心率"), heart,
        [heart](const RingSyncRecords& r, qint64 s, qint64 e) {
            heart->setData(shared(r.staticHeartList), s, e);
            return anyInRange(r.staticHeartList, s, e,
                              [](const auto& x) { return x.onceHeartValue != 0; });
        },
        [this] { measure(2); });
    auto* hrv = new DwdDeviceHrvMonthBarChart;
    addTile(
        QStringLiteral("心率变异性"), hrv,
        [hrv](const RingSyncRecords& r, qint64 s, qint64 e) {
            hrv->setData(shared(r.hrvList), s, e);
            return anyInRange(r.hrvList, s, e, [](const auto& x) { return x.hrv != 0; });
        },
        [this] {
            _services.bus.emit(framework::EventType::toast, QStringLiteral("暂不支持测量"));
        });
    auto* stress = new DwdDeviceHrvStressMonthBarChart;
    addTile(QStringLiteral("压力"), stress,
            [stress](const RingSyncRecords& r, qint64 s, qint64 e) {
                stress->setData(shared(r.hrvList), s, e);
                return anyInRange(r.hrvList, s, e, [](const auto& x) { return x.stress != 0; });
            },
            {});
    auto* steps = new DwdDeviceDetailStepMonthBarChart;
    addTile(QStringLiteral("运动"), steps,
            [steps](const RingSyncRecords& r, qint64 s, qint64 e) {
                steps->setData(shared(r.detailStepList), s, e);
                return anyInRange(r.detailStepList, s, e,
                                  [](const auto& x) { return x.totalStep != 0; });
            },
            {});
    auto* sleep = new DwdDeviceSleepMonthBarChart;
    addTile(QStringLiteral("睡眠"), sleep,
            [sleep](const RingSyncRecords& r, qint64 s, qint64 e) {
                // A night runs from 18:00 of the day before to 18:00.
                const qint64 from = s - kSixHoursMs;
                const qint64 to = e + 1 - kSixHoursMs;
                sleep->setData(shared(r.sleepList), from, to);
                return anyInRange(r.sleepList, from, to,
                                  [](const auto& x) { return !x.arraySleepQuality.isEmpty(); });
            },
            {});
    return grid;
}

void DeviceDebugWidget::refreshTop() {
    const RingSyncState& s = _driver->state();
    const bool connected = s.connState == BleConnState::connected;
    _link->setPixmap(framework::kitIconPixmap(
        connected ? QStringLiteral("bluetooth_connected") : QStringLiteral("bluetooth_disabled"),
        connected ? framework::AppColors::mainColor() : QColor(Qt::gray), 24, devicePixelRatioF()));
    const QString battery = batteryIconName(s.batteryLevel);
    if (_batteryIcon->property("glyph").toString() != battery) {
        _batteryIcon->setProperty("glyph", battery);
        _batteryIcon->setPixmap(
            framework::kitIconPixmap(battery, QColor(Qt::darkGray), 24, devicePixelRatioF())
                .transformed(QTransform().rotate(90)));
    }
    _batteryText->setText(
        (s.batteryLevel > 0 ? QString::number(s.batteryLevel) : QStringLiteral("--")) + '%');
    _clock->setText(QStringLiteral("设备时间: ") +
                    (s.deviceTime ? s.deviceTime->toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"))
                                  : QStringLiteral("未获取")));
    if (_range) {
        _range->setText(_startDate.toString(QStringLiteral("yyyy/MM/dd")) + QStringLiteral(" - ") +
                        _endDate.toString(QStringLiteral("yyyy/MM/dd")));
    }
    _status->setText(s.statusText);
    _config->refresh();
    _overlay->setVisible(s.loading);
}

void DeviceDebugWidget::refreshCharts() {
    const qint64 start = dayStartMs(_startDate);
    const qint64 end = dayStartMs(_endDate.addDays(1)) - 1;
    for (const auto& tile : _tiles) {
        tile->empty->setVisible(!tile->update(_driver->state().records, start, end));
    }
}

widgets::MonthBarChartCard* DeviceDebugWidget::tileChart(int index) const {
    return _tiles.at(size_t(index))->chart;
}

bool DeviceDebugWidget::tileEmpty(int index) const {
    return !_tiles.at(size_t(index))->empty->isHidden();
}

}  // namespace hardware
