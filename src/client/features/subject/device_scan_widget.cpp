#include "client/features/subject/device_scan_widget.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QProgressBar>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

#include "client/data/bluetooth/biosignal_discovery.h"
#include "client/data/bluetooth/biosignal_logging.h"
#include "framework/core/event/event_bus.h"
#include "framework/core/event/event_type.h"
#include "framework/platform/tab_order.h"

namespace client {

namespace {

// A device row: a tap anywhere on it acts like its tick box.
class DeviceRow : public QWidget {
public:
    DeviceRow(const BiosignalDeviceInfo& device, bool ticked, std::function<void()> onTap,
              QWidget* parent)
        : QWidget(parent), _onTap(std::move(onTap)) {
        setObjectName(device.macAddress);
        auto* row = new QHBoxLayout(this);
        row->setContentsMargins(10, 5, 10, 5);
        auto* lines = new QVBoxLayout();
        lines->setSpacing(5);
        const auto line = [&](const QString& caption, const QString& value) {
            auto* h = new QHBoxLayout();
            auto* name = new QLabel(caption, this);
            name->setStyleSheet(
                QStringLiteral("font-size: 16px; font-weight: bold; color: black;"));
            auto* text = new QLabel(value, this);
            text->setStyleSheet(QStringLiteral("font-size: 12px;"));
            text->setMaximumWidth(255);
            h->addWidget(name);
            h->addSpacing(15);
            h->addWidget(text, 1);
            lines->addLayout(h);
        };
        line(QStringLiteral("名字:"), device.deviceName);
        line(QStringLiteral("地址:"), device.macAddress);
        row->addLayout(lines, 1);
        row->addSpacing(5);
        _box = new QCheckBox(this);
        _box->setChecked(ticked);
        connect(_box, &QCheckBox::clicked, this, [this] { _onTap(); });
        row->addWidget(_box);
        setStyleSheet(
            QStringLiteral("DeviceRow { border-bottom: 1px solid rgba(128,128,128,26); }"));
    }

    QCheckBox* box() const { return _box; }

protected:
    void mouseReleaseEvent(QMouseEvent* event) override {
        if (event->button() == Qt::LeftButton) _onTap();
    }

private:
    std::function<void()> _onTap;
    QCheckBox* _box = nullptr;
};

}  // namespace

DeviceScanWidget::DeviceScanWidget(Selection onSelect,
                                   std::shared_ptr<BiosignalDiscovery> discovery,
                                   framework::EventBus* bus, QWidget* parent)
    : QWidget(parent), _onSelect(std::move(onSelect)), _discovery(std::move(discovery)), _bus(bus) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(20, 0, 20, 0);
    auto* spinner = new QProgressBar(this);
    spinner->setRange(0, 0);
    spinner->setTextVisible(false);
    spinner->setFixedSize(15, 15);
    _spinner = spinner;
    column->addWidget(_spinner, 0, Qt::AlignHCenter);
    column->addSpacing(5);
    _notice = new QLabel(this);
    _notice->setObjectName(QStringLiteral("scanNotice"));
    _notice->setAlignment(Qt::AlignCenter);
    _notice->setContentsMargins(121, 0, 121, 0);
    _notice->installEventFilter(this);
    column->addWidget(_notice);
    _scroll = new QScrollArea(this);
    _scroll->setWidgetResizable(true);
    _scroll->setFrameShape(QFrame::NoFrame);
    _scroll->setFocusPolicy(Qt::NoFocus);  // the tick boxes inside take the focus and show it
    _rows = new QWidget(_scroll);
    _rowColumn = new QVBoxLayout(_rows);
    _rowColumn->addStretch(1);
    _scroll->setWidget(_rows);
    column->addWidget(_scroll, 1);
    if (parent && parent->window()) setMinimumHeight(int(parent->window()->height() * 0.33));
    if (_discovery) {
        connect(_discovery.get(), &BiosignalDiscovery::changed, this, [this] {
            takeFound();
            rebuild();
        });
    }
    rebuild();
    QMetaObject::invokeMethod(this, &DeviceScanWidget::start, Qt::QueuedConnection);
}

DeviceScanWidget::~DeviceScanWidget() {
    if (_discovery && _discovery->isScanning()) _discovery->stopScan();
}

bool DeviceScanWidget::isScanning() const { return _discovery && _discovery->isScanning(); }

QString DeviceScanWidget::noticeText() const {
    return _notice->isVisible() ? _notice->text() : QString();
}

void DeviceScanWidget::start() {
    if (!_discovery) {
        _supported = false;
        rebuild();
        if (_bus) _bus->emit(framework::EventType::toast, QStringLiteral("您的设备不支持蓝牙"));
        return;
    }
    try {
        _discovery->startScan();
    } catch (const std::exception& e) {
        qCWarning(lcBiosignal) << "扫描蓝牙设备发生错误 Error: " << e.what();
    }
    takeFound();
    rebuild();
}

bool DeviceScanWidget::eventFilter(QObject* watched, QEvent* event) {
    if (watched == _notice && event->type() == QEvent::MouseButtonRelease) rescan();
    return QWidget::eventFilter(watched, event);
}

void DeviceScanWidget::rescan() {
    if (isScanning()) return;
    start();
}

void DeviceScanWidget::takeFound() {
    if (!_discovery) return;
    for (const auto& device : _discovery->foundDevices()) {
        const bool seen = std::any_of(_found.begin(), _found.end(), [&](const auto& d) {
            return d->macAddress == device->macAddress;
        });
        if (!seen) _found.append(device);
    }
}

void DeviceScanWidget::toggle(const QString& macAddress) {
    const auto device = std::find_if(_found.begin(), _found.end(),
                                     [&](const auto& d) { return d->macAddress == macAddress; });
    if (device == _found.end()) return;
    const auto ticked = std::find_if(_ticked.begin(), _ticked.end(),
                                     [&](const auto& d) { return d->macAddress == macAddress; });
    qCDebug(lcBiosignal) << "是否存在 " << (ticked != _ticked.end());
    if (ticked != _ticked.end()) {
        _ticked.erase(ticked);
    } else {
        _ticked.append(*device);
    }
    if (_onSelect) _onSelect(_ticked);
    rebuild();
}

void DeviceScanWidget::rebuild() {
    const bool adapterOn = !_discovery || _discovery->isAdapterOn();
    _spinner->setVisible(adapterOn && isScanning());
    if (!adapterOn) {
        _notice->setText(QStringLiteral("请打开蓝牙并授权"));
    } else {
        _notice->setText(isScanning() ? QStringLiteral("正在扫描设备")
                                      : QStringLiteral("点我重新扫描"));
    }
    _notice->setVisible(!adapterOn || _found.isEmpty());
    _scroll->setVisible(adapterOn && !_found.isEmpty());
    // Rows stay from one change to the next: a rebuilt row would take the keyboard focus of its
    // tick box away. Only newly found devices get rows, after those already shown.
    QList<QWidget*> newBoxes;
    for (qsizetype i = 0; i < _found.size(); ++i) {
        const auto& device = _found[i];
        const bool ticked = std::any_of(_ticked.begin(), _ticked.end(), [&](const auto& d) {
            return d->macAddress == device->macAddress;
        });
        const QString mac = device->macAddress;
        // Rows are the list's only children named by an address.
        if (auto* shown = _rows->findChild<QWidget*>(mac, Qt::FindDirectChildrenOnly)) {
            static_cast<DeviceRow*>(shown)->box()->setChecked(ticked);
            continue;
        }
        auto* row = new DeviceRow(
            *device, ticked,
            [this, mac] {
                // After the click's own handling.
                QMetaObject::invokeMethod(
                    this, [this, mac] { toggle(mac); }, Qt::QueuedConnection);
            },
            _rows);
        _rowColumn->insertWidget(int(i), row);
        row->ensurePolished();
        newBoxes.append(row->box());
    }
    if (newBoxes.isEmpty()) return;
    // Rows made after the dialog's buttons would come after them in the Tab order.
    framework::putInTabOrderAfter(_lastBox ? _lastBox.data() : static_cast<QWidget*>(this),
                                  newBoxes);
    _lastBox = newBoxes.last();
    // A scroll area keeps its first size hint, and rows not shown yet count for nothing in the
    // list's own: the widest row (in its styled fonts) sets the list's width, so that a dialog
    // around it shows every row whole.
    int widest = 0;
    for (int i = 0; i < _rowColumn->count() - 1; ++i)
        widest = std::max(widest, _rowColumn->itemAt(i)->widget()->sizeHint().width());
    const QMargins margins = _rowColumn->contentsMargins();
    _scroll->setMinimumWidth(widest + margins.left() + margins.right() +
                             _scroll->verticalScrollBar()->sizeHint().width());
}

}  // namespace client
