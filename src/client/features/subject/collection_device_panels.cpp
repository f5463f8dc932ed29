#include "client/features/subject/collection_device_panels.h"

#include <QDateTime>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>
#include <cstdlib>

#include "client/data/bluetooth/biosignal_logging.h"
#include "client/data/bluetooth/biosignal_service.h"
#include "client/features/subject/biosignal_respiration_charts.h"
#include "client/features/subject/connect_toggle.h"
#include "client/features/subject/device_scan_widget.h"
#include "framework/core/clock.h"
#include "framework/core/event/event_type.h"
#include "framework/platform/fire_and_forget.h"
#include "framework/widgets/dialogs.h"
#include "framework/widgets/screen_furniture.h"
#include "models/api/user_api.h"

namespace client {

using hardware::BiosignalConnState;

namespace {

constexpr qint64 kMaxClockSkewMs = 60000;

// A widget that reports taps on itself (not on its child buttons).
class Tappable : public QFrame {
public:
    explicit Tappable(std::function<void()> onTap, QWidget* parent = nullptr)
        : QFrame(parent), _onTap(std::move(onTap)) {}

protected:
    void mouseReleaseEvent(QMouseEvent* event) override {
        if (event->button() == Qt::LeftButton && _onTap) _onTap();
    }

private:
    std::function<void()> _onTap;
};

void clearLayout(QVBoxLayout* layout, int keep = 0) {
    while (layout->count() > keep) {
        QLayoutItem* item = layout->takeAt(0);
        delete item->widget();
        delete item;
    }
}

}  // namespace

CollectionDevicePanels::CollectionDevicePanels(CollectionDevicePanelsServices services,
                                               std::function<void(bool)> onViewStatus,
                                               QWidget* parent)
    : QWidget(parent), _services(std::move(services)), _onViewStatus(std::move(onViewStatus)) {
    auto* row = new QHBoxLayout(this);
    _left = new QFrame(this);
    _left->setObjectName(QStringLiteral("devicePanel"));
    auto* leftColumn = new QVBoxLayout(_left);
    leftColumn->setContentsMargins(10, 10, 10, 10);
    auto* area = new Tappable([this] { clearSelection(); }, _left);
    auto* areaScroll = new QScrollArea(_left);
    areaScroll->setWidgetResizable(true);
    areaScroll->setFrameShape(QFrame::NoFrame);
    _cards = new QVBoxLayout(area);
    areaScroll->setWidget(area);
    leftColumn->addWidget(areaScroll, 1);
    auto* buttons = new QHBoxLayout();
    _acquisition = new QPushButton(_left);
    _acquisition->setObjectName(QStringLiteral("acquisitionButton"));
    connect(_acquisition, &QPushButton::clicked, this, [this] {
        framework::fireAndForget(toggleAcquisition(), QStringLiteral("acquisition button"));
    });
    auto* scan = new QPushButton(QStringLiteral("扫描设备"), _left);
    connect(scan, &QPushButton::clicked, this,
            [this] { framework::fireAndForget(openScanDialog(), QStringLiteral("scan dialog")); });
    buttons->addStretch(1);
    buttons->addWidget(_acquisition);
    buttons->addStretch(1);
    buttons->addWidget(scan);
    buttons->addStretch(1);
    leftColumn->addLayout(buttons);

    _right = new QFrame(this);
    _right->setObjectName(QStringLiteral("sensorPanel"));
    auto* rightColumn = new QVBoxLayout(_right);
    rightColumn->setContentsMargins(10, 10, 10, 10);
    auto* sensorScroll = new QScrollArea(_right);
    sensorScroll->setWidgetResizable(true);
    sensorScroll->setFrameShape(QFrame::NoFrame);
    auto* sensorBox = new QWidget(sensorScroll);
    _sensors = new QVBoxLayout(sensorBox);
    sensorScroll->setWidget(sensorBox);
    rightColumn->addWidget(sensorScroll);

    row->addWidget(_left, 1);
    row->addWidget(_right, 1);
    if (_services.bus) {
        for (const QString& topic : {framework::EventType::bleDeviceConnStateChange,
                                     framework::EventType::bleDeviceInfoUpdate}) {
            _handles << _services.bus->on(
                topic, [this](const QVariant&) { rebuild(); }, true);
        }
    }
    rebuild();
}

CollectionDevicePanels::~CollectionDevicePanels() {
    if (!_services.bus) return;
    _services.bus->off(framework::EventType::bleDeviceConnStateChange, _handles.value(0));
    _services.bus->off(framework::EventType::bleDeviceInfoUpdate, _handles.value(1));
}

QString CollectionDevicePanels::stateText(BiosignalConnState state) {
    switch (state) {
        case BiosignalConnState::NO_CONNECTION:
        case BiosignalConnState::DISCONNECTED:
            return QStringLiteral("未连接");
        case BiosignalConnState::LISTEN:
            return QStringLiteral("等待连接");
        case BiosignalConnState::CONNECTING:
            return QStringLiteral("正在连接");
        case BiosignalConnState::CONNECTED:
            return QStringLiteral("已连接");
        case BiosignalConnState::ACQUISITION_TRYING:
            return QStringLiteral("开始采集");
        case BiosignalConnState::ACQUISITION_OK:
            return QStringLiteral("采集中");
        case BiosignalConnState::ACQUISITION_STOPPING:
            return QStringLiteral("停止采集");
        case BiosignalConnState::SESSION_ONGOING:
            return QStringLiteral("会话中");
        case BiosignalConnState::ENDED:
            return QStringLiteral("结束");
    }
    return {};
}

QColor CollectionDevicePanels::stateColor(BiosignalConnState state) {
    switch (state) {
        case BiosignalConnState::NO_CONNECTION:
        case BiosignalConnState::CONNECTING:
        case BiosignalConnState::DISCONNECTED:
        case BiosignalConnState::ENDED:
            return QColor(Qt::gray);
        default:
            return QColor(0x4C, 0xAF, 0x50);
    }
}

void CollectionDevicePanels::selectDevice(const QString& macAddress) {
    for (const auto& device : std::as_const(_deviceList)) {
        if (device->macAddress != macAddress) continue;
        framework::fireAndForget(
            [](std::shared_ptr<BiosignalService> service, QString mac) -> QCoro::Task<> {
                co_await service->getDeviceInfo(mac);
                qCDebug(lcBiosignal) << "加载设备信息成功";
            }(_services.biosignal, macAddress),
            QStringLiteral("device information"));
        _selected = device;
        rebuild();
        return;
    }
}

void CollectionDevicePanels::clearSelection() {
    _selected.reset();
    rebuild();
}

void CollectionDevicePanels::removeDevice(const QString& macAddress) {
    _deviceList.removeIf([&](const auto& d) { return d->macAddress == macAddress; });
    rebuild();
}

QCoro::Task<> CollectionDevicePanels::switchDevice(QString macAddress, bool on) {
    if (_services.biosignal->isAcquisitionOn()) {
        if (_services.bus) {
            _services.bus->emit(framework::EventType::toast,
                                QStringLiteral("正在采集中,请停止采集后重试~"));
        }
        co_return;
    }
    std::shared_ptr<BiosignalDeviceInfo> device;
    for (const auto& d : std::as_const(_deviceList)) {
        if (d->macAddress == macAddress) device = d;
    }
    if (!device) co_return;
    const QString verb = on ? QStringLiteral("打开") : QStringLiteral("关闭");
    framework::ConfirmOptions options{.title = verb + QStringLiteral("提示")};
    auto asking = framework::showConfirm(
        this, QStringLiteral("确定") + verb + QStringLiteral("该设备吗？"), options);
    const QPointer<CollectionDevicePanels> self(this);
    const auto answer = co_await std::move(asking);
    if (answer == true) {
        // The service outlives the panels; only the rebuild needs them.
        auto service = _services.biosignal;
        // Named: g++ 12 cannot keep a braced list alive across the await.
        const Devices one{device};
        if (on) {
            co_await service->connectDevices(one);
        } else {
            co_await service->disconnectDevices(one);
        }
    }
    if (self) self->rebuild();
}

QCoro::Task<> CollectionDevicePanels::toggleAcquisition() {
    // Storage is always writable on the desktop: the permission step grants at once.
    if (!_services.preview && !_services.biosignal->isConnectedAnyDevice()) {
        if (_services.bus) {
            _services.bus->emit(framework::EventType::toast,
                                QStringLiteral("请至少连接一个需要采集的设备"));
        }
        co_return;
    }
    const bool stopping = _services.biosignal->isAcquisitionOn();
    framework::ConfirmOptions options{.cancelButtonText = QStringLiteral("取消"),
                                      .confirmButtonText = QStringLiteral("确认"),
                                      .title = QStringLiteral("采集提示")};
    auto asking = framework::showConfirm(this,
                                         stopping ? QStringLiteral("确认采集完成,结束采集?")
                                                  : QStringLiteral("确认准备就绪,开始采集？"),
                                         options);
    const QPointer<CollectionDevicePanels> self(this);
    const auto answer = co_await std::move(asking);
    if (answer != true || !self) co_return;
    if (_services.biosignal->isAcquisitionOn()) {
        auto service = _services.biosignal;
        auto onViewStatus = _onViewStatus;
        framework::fireAndForget(
            [](std::shared_ptr<BiosignalService> s,
               std::function<void(bool)> hide) -> QCoro::Task<> {
                try {
                    co_await s->stopAcquisition();
                } catch (const std::exception& e) {
                    qCWarning(lcBiosignal) << "停止采集失败" << e.what();
                }
                if (hide) hide(false);
            }(service, onViewStatus),
            QStringLiteral("stop acquisition"));
        co_return;
    }
    if (_services.preview) {
        framework::fireAndForget(
            [](std::shared_ptr<BiosignalService> s) -> QCoro::Task<> {
                co_await s->startAcquisition();
            }(_services.biosignal),
            QStringLiteral("start acquisition"));
        co_return;
    }
    framework::fireAndForget(startWithServerTime(), QStringLiteral("start acquisition"));
}

QCoro::Task<> CollectionDevicePanels::startWithServerTime() {
    auto service = _services.biosignal;
    auto bus = _services.bus;
    QStringList listed;
    for (const auto& d : std::as_const(_deviceList)) listed << d->macAddress;
    const auto refuse = [bus] {
        if (bus)
            bus->emit(framework::EventType::toast, QStringLiteral("请校准您设备的时间再发起采集~"));
    };
    qint64 server = 0;
    try {
        server = co_await _services.userApi->getServerTime();
    } catch (const std::exception& e) {
        qCWarning(lcBiosignal) << "获取服务器时间失败" << e.what();
        refuse();
        co_return;
    }
    const qint64 local = framework::Clock::nowMs();
    qCInfo(lcBiosignal) << "获取到的服务器时间 " << server << " 当前本地时间 " << local;
    // Only the listed devices that are connected start.
    if (listed.isEmpty()) co_return;
    if (server < 1) {
        co_await service->startAcquisition(std::nullopt, listed);
    } else if (std::llabs(local - server) <= kMaxClockSkewMs) {
        co_await service->startAcquisition(QDateTime::fromMSecsSinceEpoch(server), listed);
    } else {
        refuse();
    }
}

QCoro::Task<> CollectionDevicePanels::openScanDialog() {
    _pendingSelection.clear();
    const QPointer<CollectionDevicePanels> self(this);
    auto* scan = new DeviceScanWidget(
        [self](const DeviceScanWidget::Devices& ticked) {
            qCDebug(lcBiosignal) << "打印选中信息 " << ticked.size();
            if (self && !ticked.isEmpty()) self->_pendingSelection = ticked;
        },
        _services.discovery, _services.bus, this);
    auto* cancel = new QPushButton(QStringLiteral("取消"));
    auto* confirm = new QPushButton(QStringLiteral("确定"));
    connect(cancel, &QPushButton::clicked, cancel,
            [cancel] { framework::CommonAlertDialog::popDialog(cancel->window(), false); });
    connect(confirm, &QPushButton::clicked, confirm,
            [confirm] { framework::CommonAlertDialog::popDialog(confirm->window(), true); });
    auto showing = framework::showCustomAlertDialog(scan, this, QStringLiteral("扫描设备"),
                                                    {.actions = {cancel, confirm}});
    const QVariant result = co_await std::move(showing);
    if (self && result.toBool()) self->addDevices(self->_pendingSelection);
}

void CollectionDevicePanels::addDevices(const Devices& devices) {
    for (const auto& device : devices) {
        const bool listed = std::any_of(_deviceList.begin(), _deviceList.end(), [&](const auto& d) {
            return d->macAddress == device->macAddress;
        });
        if (!listed) _deviceList.append(device);
    }
    rebuild();
}

QWidget* CollectionDevicePanels::deviceCard(const std::shared_ptr<BiosignalDeviceInfo>& device) {
    const QString mac = device->macAddress;
    // From the event loop: the selection rebuilds the cards, this one among them.
    auto* card = new Tappable([this, mac] {
        QMetaObject::invokeMethod(
            this, [this, mac] { selectDevice(mac); }, Qt::QueuedConnection);
    });
    card->setObjectName(mac);
    const bool selected = _selected && _selected->macAddress == mac;
    card->setProperty("selected", selected);
    card->setStyleSheet(selected ? QStringLiteral("QFrame#%1 { border: 2px solid #2196F3; "
                                                  "border-radius: 5px; background: #F5F5F5; }")
                                       .arg(QString(mac).replace(u':', u'_'))
                                 : QString());
    card->setObjectName(QString(mac).replace(u':', u'_'));
    card->setProperty("macAddress", mac);
    auto* column = new QVBoxLayout(card);
    column->setContentsMargins(10, 5, 5, 20);
    auto* top = new QHBoxLayout();
    auto* names = new QVBoxLayout();
    const QString family = device->familyName();
    auto* title = new QLabel(family.isEmpty() ? device->deviceName : family, card);
    title->setStyleSheet(QStringLiteral("font-size: 12pt; font-weight: bold;"));
    auto* address = new QLabel(mac, card);
    address->setStyleSheet(QStringLiteral("font-size: 10pt;"));
    names->addWidget(title);
    names->addSpacing(5);
    names->addWidget(address);
    top->addLayout(names, 1);
    const BiosignalConnState state = _services.biosignal->deviceState(mac);
    auto* toggle = new ConnectToggle(card);
    toggle->setOn(BiosignalService::isStateOn(state));
    toggle->setBusy(state == BiosignalConnState::CONNECTING);
    connect(toggle, &ConnectToggle::switchRequested, this, [this, mac](bool on) {
        framework::fireAndForget(switchDevice(mac, on), QStringLiteral("device switch"));
    });
    top->addWidget(toggle);
    auto* close = new QToolButton(card);
    close->setObjectName(QStringLiteral("removeDevice"));
    close->setText(QStringLiteral("✕"));
    close->setAutoRaise(true);
    connect(close, &QToolButton::clicked, this, [this, mac] {
        QMetaObject::invokeMethod(
            this, [this, mac] { removeDevice(mac); }, Qt::QueuedConnection);
    });
    top->addWidget(close, 0, Qt::AlignTop);
    column->addLayout(top);
    column->addSpacing(6);
    auto* stateRow = new QHBoxLayout();
    auto* caption = new QLabel(QStringLiteral("设备状态:"), card);
    auto* stateLabel = new QLabel(stateText(state), card);
    stateLabel->setObjectName(QStringLiteral("deviceState"));
    stateLabel->setStyleSheet(
        QStringLiteral("font-size: 10pt; color: %1;").arg(stateColor(state).name()));
    stateRow->addWidget(caption);
    stateRow->addSpacing(5);
    stateRow->addWidget(stateLabel, 1);
    column->addLayout(stateRow);
    return card;
}

void CollectionDevicePanels::rebuild() {
    _acquisition->setText(_services.biosignal->isAcquisitionOn() ? QStringLiteral("停止采集")
                                                                 : QStringLiteral("开始采集"));
    clearLayout(_cards);
    if (_deviceList.isEmpty()) {
        _cards->addWidget(new framework::Empty(QStringLiteral("设备为空")));
    } else {
        for (const auto& device : std::as_const(_deviceList)) _cards->addWidget(deviceCard(device));
    }
    _cards->addStretch(1);

    clearLayout(_sensors);
    const auto empty = [this](const QString& text) {
        _sensors->addWidget(new framework::Empty(text));
    };
    const auto record = _selected ? _services.biosignal->getDevice(_selected->macAddress) : nullptr;
    QList<hardware::BiosignalSensorProperties> sensors;
    if (record) {
        for (const auto& s : std::as_const(record->sensors)) {
            if (s.sensorClass != QLatin1String("UNKNOWN")) sensors << s;
        }
    }
    if (!_selected) {
        empty(QStringLiteral("请选择设备"));
    } else if (!record) {
        empty(QStringLiteral("设备未连接"));
    } else if (sensors.isEmpty()) {
        empty(QStringLiteral("设备暂无传感器信息"));
    } else {
        for (const auto& sensor : sensors) {
            const auto sensorClass = hardware::biosignal_sensor_class::getEnum(sensor.sensorClass);
            const QString header =
                hardware::biosignal_sensor_class::label(sensorClass) + QStringLiteral(" (") +
                (sensor.color.isEmpty() ? QStringLiteral("无颜色")
                                        : BiosignalService::colorToChinese(sensor.color)) +
                u')';
            auto* label = new QLabel(header);
            label->setObjectName(QStringLiteral("sensorHeader"));
            label->setStyleSheet(QStringLiteral("color: black;"));
            _sensors->addWidget(label);
            if (sensorClass == hardware::BiosignalSensorClass::RESPI) {
                _sensors->addWidget(new BiosignalRespiDataChartConsumerWidget(record, sensorClass));
            } else if (sensorClass == hardware::BiosignalSensorClass::RESP) {
                _sensors->addWidget(new BiosignalRespDataChartWidget(record, sensorClass));
            }
            _sensors->addSpacing(15);
        }
    }
    _sensors->addStretch(1);
}

}  // namespace client
