#include "hardware/widget/device_bind_widget.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QScrollArea>
#include <QTimer>
#include <QVBoxLayout>
#include <limits>

#include "framework/config/application.h"
#include "framework/constants/app_colors.h"
#include "framework/platform/picker_keys.h"
#include "framework/widgets/common_image_view.h"
#include "framework/widgets/containers.h"
#include "framework/widgets/screen_furniture.h"
#include "hardware/device_config.h"
#include "hardware/hardware_logging.h"
#include "hardware/widget/device_bind_controller.h"
#include "hardware/widget/device_scanner.h"
#include "hardware/widget/radar_sweep_view.h"

namespace hardware {

namespace {

const QString kNoBluetooth = QStringLiteral("您的设备不支持蓝牙");

QString pictureOf(qint64 type) {
    if (type == 2) return QStringLiteral("assets/images/huawei-watch.png");
    if (type == 3) return QStringLiteral("assets/images/band-2318.png");
    return QStringLiteral("assets/images/ring-sliver.png");
}

QString tipContentStyle(const QColor& color = QColor(0xFF4CAF50)) {
    return QStringLiteral("color: %1; font-size: 14px; font-weight: 700;").arg(color.name());
}

// Drawn over a focused card, so a keyboard user sees which one Enter would pick.
class FocusRing : public QWidget {
public:
    explicit FocusRing(QWidget* parent) : QWidget(parent) {
        setAttribute(Qt::WA_TransparentForMouseEvents);
        hide();
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(framework::AppColors::mainColor(), 2));
        p.drawRoundedRect(QRectF(rect()).adjusted(1, 1, -1, -1), 6, 6);
    }
};

// A card that reports clicks and Enter or Space while focused.
class TappableItem : public QWidget {
public:
    TappableItem(std::function<void()> onTap, QWidget* parent = nullptr)
        : QWidget(parent), _onTap(std::move(onTap)) {
        setFocusPolicy(Qt::StrongFocus);
        setCursor(Qt::PointingHandCursor);
    }

protected:
    void mouseReleaseEvent(QMouseEvent* event) override {
        if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) {
            _onTap();
            return;
        }
        QWidget::mouseReleaseEvent(event);
    }
    void keyPressEvent(QKeyEvent* event) override {
        if (framework::isActivationKey(*event)) {
            _onTap();
            return;
        }
        QWidget::keyPressEvent(event);
    }
    void focusInEvent(QFocusEvent* event) override {
        QWidget::focusInEvent(event);
        _ring->setGeometry(rect());
        _ring->raise();
        _ring->show();
    }
    void focusOutEvent(QFocusEvent* event) override {
        QWidget::focusOutEvent(event);
        _ring->hide();
    }
    void resizeEvent(QResizeEvent* event) override {
        QWidget::resizeEvent(event);
        _ring->setGeometry(rect());
    }

private:
    std::function<void()> _onTap;
    FocusRing* _ring = new FocusRing(this);
};

}  // namespace

DeviceBindWidget::DeviceBindWidget(DeviceBindController* controller, Selected onSelected,
                                   std::unique_ptr<DeviceScanner> scanner, QWidget* parent)
    : QWidget(parent), _onSelected(std::move(onSelected)), _scanner(std::move(scanner)) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(4);
    _adapterOff = new framework::Empty(QStringLiteral("请打开蓝牙并授权"), {}, this);
    layout->addWidget(_adapterOff);
    _sweep = new RadarSweepView(this);
    layout->addWidget(_sweep, 0, Qt::AlignHCenter);
    layout->addSpacing(10);
    _scroll = new QScrollArea(this);
    _scroll->setWidgetResizable(true);
    _scroll->setFrameShape(QFrame::NoFrame);
    _scroll->viewport()->setAutoFillBackground(false);
    auto* body = new QWidget(_scroll);
    _column = new QVBoxLayout(body);
    _column->setContentsMargins(0, 0, 0, 0);
    _column->setSpacing(4);
    _scroll->setWidget(body);
    body->setAutoFillBackground(false);  // setWidget turned it on; the card shows through
    layout->addWidget(_scroll, 1);

    connect(controller, &DeviceBindController::notify, this, &DeviceBindWidget::startScan);
    if (_scanner) {
        connect(_scanner.get(), &DeviceScanner::adapterStateChanged, this,
                [this](framework::BleAdapterState state) {
                    if (state == framework::BleAdapterState::unsupported) return;
                    _adapterState = state;
                    rebuild();
                });
        connect(_scanner.get(), &DeviceScanner::scanningChanged, this, [this](bool scanning) {
            _scanning = scanning;
            rebuild();
        });
        connect(_scanner.get(), &DeviceScanner::deviceFound, this, &DeviceBindWidget::addDevice);
    }
    rebuild();
}

DeviceBindWidget::~DeviceBindWidget() {
    if (_scanner) _scanner->disconnect(this);  // stopping below must not rebuild a dying list
    _clearData();
    _stopEvent();
}

QList<models::DeviceInfo> DeviceBindWidget::devices() const {
    QList<models::DeviceInfo> out;
    for (const auto& d : _devices) out.append(*d);
    return out;
}

int DeviceBindWidget::selectedIndex() const {
    return _selected ? int(_devices.indexOf(_selected)) : -1;
}

QWidget* DeviceBindWidget::item(int index) const {
    return index >= 0 && index < _items.size() ? _items[index] : nullptr;
}

void DeviceBindWidget::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (_firstFrameDone) return;
    _firstFrameDone = true;
    // After the first frame, as the hosting page's own first-frame notification.
    QTimer::singleShot(0, this, [this] {
        _initEvent();
        _clearData();
    });
}

void DeviceBindWidget::startScan() {
    if (_scanning) {
        framework::Application::toast(QStringLiteral("扫描中，请稍后再试"));
        return;
    }
    _clearData();
    rebuild();
    qCDebug(lcHardwareBind) << "清空旧扫描缓存，准备重新扫描";
    _initBleListen();
}

void DeviceBindWidget::_initEvent() {
    if (_scanner && _scanner->adapterState() != framework::BleAdapterState::unsupported) {
        _adapterState = _scanner->adapterState();
        rebuild();
        return;
    }
    _bluetoothSupported = false;
    rebuild();
    framework::Application::toast(kNoBluetooth);
}

void DeviceBindWidget::_initBleListen() {
    const auto state =
        _scanner ? _scanner->adapterState() : framework::BleAdapterState::unsupported;
    if (state == framework::BleAdapterState::unsupported) {
        _bluetoothSupported = false;
        rebuild();
        framework::Application::toast(kNoBluetooth);
        return;
    }
    _bluetoothSupported = true;
    _adapterState = state;
    rebuild();
    if (state == framework::BleAdapterState::on) _scanner->start();
}

void DeviceBindWidget::_clearData() {
    _devices.clear();
    _seenAddresses.clear();
}

void DeviceBindWidget::_stopEvent() {
    if (_bluetoothSupported && _scanner && _scanner->isScanning()) _scanner->stop();
}

void DeviceBindWidget::addDevice(const models::DeviceInfo& device) {
    const QString address = device.macAddress.toUpper();
    if (_seenAddresses.contains(address)) return;
    _seenAddresses.append(address);
    _devices.append(std::make_shared<const models::DeviceInfo>(device));
    rebuild();
}

bool DeviceBindWidget::isConnected(const models::DeviceInfo& device) const {
    return DeviceConfig::currentDevice &&
           DeviceConfig::currentDevice->macAddress == device.macAddress;
}

void DeviceBindWidget::tap(const std::shared_ptr<const models::DeviceInfo>& device) {
    if (isConnected(*device)) return;
    _selected = device;
    if (_onSelected) _onSelected(*device);
    rebuild();
}

void DeviceBindWidget::rebuild() {
    const bool adapterOn = _adapterState == framework::BleAdapterState::on;
    _adapterOff->setVisible(!adapterOn);
    // When a scan ends the sweep goes but keeps its room while devices are listed, so the
    // items do not jump up under the pointer.
    QSizePolicy policy = _sweep->sizePolicy();
    policy.setRetainSizeWhenHidden(adapterOn && !_devices.isEmpty());
    _sweep->setSizePolicy(policy);
    _sweep->setVisible(adapterOn && _scanning);
    QStringList labels;
    for (const auto& d : _devices) labels << (d->name.isEmpty() ? QString::number(d->id) : d->name);
    _sweep->setMarkers(labels);

    QWidget* focused = focusWidget();
    const int focusedItem = int(_items.indexOf(focused));
    while (QLayoutItem* old = _column->takeAt(0)) {
        if (QWidget* w = old->widget()) {
            w->hide();
            w->deleteLater();
        }
        delete old;
    }
    _items.clear();
    if (_devices.isEmpty()) {
        _column->addWidget(new framework::Empty(QStringLiteral("暂无设备"), {.paddingTop = 50}));
    }
    for (const auto& d : _devices) {
        QWidget* item = buildItem(d);
        _items.append(item);
        _column->addWidget(item);
    }
    _column->addStretch(1);
    for (int i = 0; i < _column->count(); ++i) {
        if (QWidget* w = _column->itemAt(i)->widget()) w->show();
    }
    if (focusedItem >= 0 && focusedItem < _items.size()) _items[focusedItem]->setFocus();
}

QWidget* DeviceBindWidget::buildItem(const std::shared_ptr<const models::DeviceInfo>& device) {
    auto* row = new QWidget;
    auto* h = new QHBoxLayout(row);
    h->setContentsMargins(0, 0, 0, 0);
    h->setSpacing(8);
    h->addWidget(new framework::CommonImageView(std::nullopt, pictureOf(device->type), std::nullopt,
                                                54, 54, 0, framework::BoxFit::fill));
    auto* text = new QVBoxLayout;
    text->setSpacing(0);
    auto* name =
        new QLabel(device->name + u' ' + (device->id == -1 ? QStringLiteral("(新)") : QString()));
    name->setStyleSheet(QStringLiteral("font-size: 18px; font-weight: bold;"));
    text->addWidget(name);
    text->addSpacing(5);
    auto* address = new QLabel(device->macAddress);
    address->setStyleSheet(QStringLiteral("color: black; font-size: 12px;"));
    text->addWidget(address);
    h->addLayout(text, 1);
    h->addSpacing(5);
    auto* state = new QVBoxLayout;
    state->setSpacing(5);
    const bool connected = isConnected(*device);
    auto* nearness = new QLabel(connected ? QStringLiteral("已连接") : QStringLiteral("在附近"));
    nearness->setStyleSheet(connected ? tipContentStyle(QColor(0xFF448AFF)) : tipContentStyle());
    state->addWidget(nearness);
    const QString owner = device->userId < 1           ? QStringLiteral("未绑定")
                          : device->userName.isEmpty() ? QStringLiteral("已绑定")
                                                       : device->userName;
    auto* user = new QLabel(owner);
    user->setStyleSheet(QStringLiteral("color: grey; font-size: 12px;"));
    state->addWidget(user);
    h->addLayout(state);

    framework::CommonContainerOptions options;
    options.leftBorder = 1;
    options.selected = device == _selected;
    auto* card = new TappableItem([this, device] { tap(device); });
    auto* cardLayout = new QVBoxLayout(card);
    cardLayout->setContentsMargins(0, 0, 0, 0);
    cardLayout->addWidget(
        new framework::CommonContainer(row, std::numeric_limits<double>::infinity(), options));
    return card;
}

}  // namespace hardware
