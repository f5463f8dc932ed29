#include "hardware/screen/device_finder_screen.h"

#include <QCoroTask>
#include <QHBoxLayout>
#include <QTimer>
#include <QVBoxLayout>
#include <QVariantMap>
#include <limits>

#include "framework/config/application.h"
#include "framework/config/config.h"
#include "framework/core/json/json.h"
#include "framework/platform/ble/ble_transport.h"
#include "framework/platform/fire_and_forget.h"
#include "framework/platform/owner_bound.h"
#include "framework/platform/router.h"
#include "framework/screen/background/background_glow.h"
#include "framework/screen/screen_app_bar.h"
#include "framework/widgets/buttons.h"
#include "framework/widgets/containers.h"
#include "framework/widgets/dialogs.h"
#include "hardware/hardware_logging.h"
#include "hardware/widget/device_bind_controller.h"
#include "hardware/widget/device_bind_widget.h"
#include "hardware/widget/device_scanner.h"
#include "models/api/device_api.h"

namespace hardware {

DeviceFinderScreen::DeviceFinderScreen(std::shared_ptr<models::DeviceApi> api,
                                       std::shared_ptr<framework::BleTransport> transport,
                                       std::function<QString()> merchant, QWidget* parent)
    : QWidget(parent),
      _deviceApi(std::move(api)),
      _merchant(std::move(merchant)),
      _controller(new DeviceBindController(this)) {
    _glow = new framework::BackgroundGlow(this);
    auto* page = new QVBoxLayout(this);
    page->setContentsMargins(0, 0, 0, 0);
    page->setSpacing(0);
    page->addWidget(new framework::ScreenAppBar(QStringLiteral("查找设备"), {.back = true}, this));

    auto* centre = new QHBoxLayout;
    centre->addStretch(1);
    auto* column = new QWidget(this);
    column->setMaximumWidth(600);
    auto* c = new QVBoxLayout(column);
    c->setContentsMargins(0, 0, 0, 0);
    c->setSpacing(0);
    c->addSpacing(20);
    std::unique_ptr<DeviceScanner> scanner;
    if (transport) scanner = std::make_unique<DeviceScanner>(transport, _deviceApi, _merchant);
    _bindList = new DeviceBindWidget(
        _controller, [this](const models::DeviceInfo& d) { select(d); }, std::move(scanner));
    c->addWidget(new framework::CommonContainer(_bindList, std::numeric_limits<double>::infinity(),
                                                {.margin = 4}),
                 1);
    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(20);
    buttons->addStretch(1);
    _rescan = new framework::IconTextButton([this] { rescan(); }, QStringLiteral("search"),
                                            QStringLiteral("重新查找"));
    _connect = new framework::IconTextButton([this] { askToConnect(); }, QStringLiteral("link"),
                                             QStringLiteral("连接设备"));
    _register = new framework::IconTextButton([this] { registerDevice(); },
                                              QStringLiteral("new_label_outlined"),
                                              QStringLiteral("注册设备"));
    for (auto* b : {_rescan, _connect, _register}) buttons->addWidget(b);
    buttons->addStretch(1);
    c->addLayout(buttons);
    c->addSpacing(20);
    centre->addWidget(column, 100);
    centre->addStretch(1);
    page->addLayout(centre, 1);
    rebuild();
}

DeviceFinderScreen::~DeviceFinderScreen() = default;

QString DeviceFinderScreen::registrationBody(const models::DeviceInfo& device,
                                             const QString& merchant) {
    framework::Json body = framework::Json::object();
    body["type"] = device.type;
    body["subType"] = 1;
    body["userKey"] = "";
    body["relationId"] = -1;
    body["twinId"] = -1;
    body["name"] = device.name.toStdString();
    body["macName"] = device.macName.toStdString();
    body["macAddress"] = device.macAddress.toStdString();
    // A device the server does not know carries no merchant; it joins the account's tenant.
    body["merchant"] = (device.merchant.isEmpty() ? merchant : device.merchant).toStdString();
    body["remark"] = "";
    body["status"] = 1;
    body["batteryLevel"] = 0;
    body["productLine"] = framework::Config::productLine;
    return framework::json::dump(body);
}

void DeviceFinderScreen::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (_firstFrameDone) return;
    _firstFrameDone = true;
    QTimer::singleShot(0, this, [this] { Q_EMIT _controller->notify(); });
}

void DeviceFinderScreen::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    _glow->setGeometry(rect());
    _glow->lower();
}

void DeviceFinderScreen::select(const models::DeviceInfo& device) {
    _selectedDevice = device;
    rebuild();
}

void DeviceFinderScreen::rescan() {
    _selectedDevice.reset();
    rebuild();
    Q_EMIT _controller->notify();
}

void DeviceFinderScreen::askToConnect() {
    if (!_selectedDevice) return;
    const models::DeviceInfo device = *_selectedDevice;
    framework::bindTo(
        this, framework::showConfirm(this, QStringLiteral("请确保设备在您附近")),
        [this, device](const std::optional<bool>& confirmed) {
            if (confirmed.value_or(false)) {
                connectDevice(device.macAddress, device.id, device.name, device.type);
            }
        },
        QStringLiteral("Confirming a device connection"));
}

void DeviceFinderScreen::connectDevice(const QString& macAddress, qint64 deviceId,
                                       const QString& deviceName, qint64 deviceType) {
    framework::Router* router = framework::Router::of(this);
    if (!router) {
        qCDebug(lcHardwareBind) << "查找设备页不在路由中，无法连接设备";
        return;
    }
    const QVariantMap extra{{QStringLiteral("macAddress"), macAddress},
                            {QStringLiteral("deviceId"), deviceId},
                            {QStringLiteral("deviceName"), deviceName},
                            {QStringLiteral("deviceType"), deviceType}};
    framework::fireAndForget(
        [](framework::Router* r, QVariantMap e) -> QCoro::Task<> {
            co_await r->push(QStringLiteral("/device/connect"), QVariant(e));
        }(router, extra),
        QStringLiteral("Opening the device screen"));
}

void DeviceFinderScreen::registerDevice() {
    if (!_selectedDevice || _registering) return;
    _registering = true;
    rebuild();
    auto done = [this] {
        _registering = false;
        rebuild();
        Q_EMIT registrationEnded();
    };
    auto request = [](std::shared_ptr<models::DeviceApi> api,
                      QString body) -> QCoro::Task<std::optional<models::DeviceInfo>> {
        // The API layer has reported a failure already; the page only stays as it was.
        try {
            co_return co_await api->addDeviceInfo(std::move(body));
        } catch (...) {
            co_return std::nullopt;
        }
    };
    framework::bindTo(
        this,
        request(_deviceApi,
                registrationBody(*_selectedDevice, _merchant ? _merchant() : QString())),
        [this, done](const std::optional<models::DeviceInfo>& stored) {
            if (stored) {
                _selectedDevice = *stored;
                rebuild();
                framework::Application::toast(QStringLiteral("注册成功"));
                // The list must show the new record now, so a scan still running gives way.
                if (DeviceScanner* scanner = _bindList->scanner()) scanner->stop();
                Q_EMIT _controller->notify();
            }
            done();
        },
        QStringLiteral("Registering a device"));
}

void DeviceFinderScreen::rebuild() {
    _connect->setVisible(_selectedDevice.has_value());
    _register->setVisible(_selectedDevice && _selectedDevice->id < 1);
    _register->setEnabled(!_registering);
}

}  // namespace hardware
