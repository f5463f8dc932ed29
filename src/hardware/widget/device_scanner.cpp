#include "hardware/widget/device_scanner.h"

#include <QCoroTask>
#include <exception>

#include "framework/core/errors.h"
#include "framework/platform/owner_bound.h"
#include "hardware/hardware_logging.h"
#include "models/api/device_api.h"

namespace hardware {

namespace {

constexpr qint64 kRingType = 1;

QCoro::Task<models::DeviceInfo> recordFor(std::shared_ptr<models::DeviceApi> api,
                                          framework::BleScanResult result, QString merchant) {
    models::DeviceInfo unknown = models::DeviceInfo::from(result.address, kRingType);
    unknown.id = -1;
    unknown.name = result.name;
    std::exception_ptr failure;
    try {
        const auto page = co_await api->queryDevicePage(1, kRingType, result.address, merchant);
        for (const models::DeviceInfo& d : page.result.value_or(QList<models::DeviceInfo>{})) {
            if (d.macAddress.compare(result.address, Qt::CaseInsensitive) == 0) co_return d;
        }
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure) {
        qCDebug(lcHardwareBind).noquote()
            << "查询设备信息失败 (non-fatal):" << framework::errorText(failure);
    }
    co_return unknown;
}

}  // namespace

DeviceScanner::DeviceScanner(std::shared_ptr<framework::BleTransport> transport,
                             std::shared_ptr<models::DeviceApi> api,
                             std::function<QString()> merchant, QObject* parent)
    : QObject(parent),
      _transport(std::move(transport)),
      _api(std::move(api)),
      _merchant(std::move(merchant)) {
    _deadline.setSingleShot(true);
    _deadline.setInterval(kScanDurationMs);
    connect(&_deadline, &QTimer::timeout, this, &DeviceScanner::stop);
    connect(_transport.get(), &framework::BleTransport::adapterStateChanged, this,
            [this](framework::BleAdapterState state) {
                if (state != framework::BleAdapterState::on) stop();
                Q_EMIT adapterStateChanged(state);
            });
    connect(_transport.get(), &framework::BleTransport::scanResultsChanged, this,
            &DeviceScanner::takeResults);
}

DeviceScanner::~DeviceScanner() {
    if (_scanning) _transport->stopScan();
}

framework::BleAdapterState DeviceScanner::adapterState() const {
    return _transport->adapterState();
}

void DeviceScanner::start() {
    if (_scanning || adapterState() != framework::BleAdapterState::on) return;
    ++_generation;
    _seen.clear();
    _scanning = true;
    _transport->startScan();
    _deadline.start();
    Q_EMIT scanningChanged(true);
}

void DeviceScanner::stop() {
    if (!_scanning) return;
    _deadline.stop();
    _transport->stopScan();
    _scanning = false;
    Q_EMIT scanningChanged(false);
}

void DeviceScanner::takeResults() {
    if (!_scanning) return;
    for (const framework::BleScanResult& result : _transport->scanResults()) {
        const QString address = result.address.toUpper();
        if (address.isEmpty() || _seen.contains(address)) continue;
        _seen.insert(address);
        lookUp(result);
    }
}

void DeviceScanner::lookUp(const framework::BleScanResult& result) {
    const int generation = _generation;
    framework::bindTo(
        this, recordFor(_api, result, _merchant ? _merchant() : QString()),
        [this, generation](const models::DeviceInfo& device) {
            if (generation == _generation) Q_EMIT deviceFound(device);
        },
        QStringLiteral("Looking up a found device"));
}

}  // namespace hardware
