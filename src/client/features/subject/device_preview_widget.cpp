#include "client/features/subject/device_preview_widget.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include "client/data/bluetooth/biosignal_service.h"
#include "client/features/subject/sync_badge.h"
#include "framework/platform/kit_icon.h"
#include "framework/platform/owner_bound.h"
#include "framework/stores/auth_store.h"
#include "framework/widgets/dialogs.h"

namespace client {

namespace {

constexpr int kBadgeBox = 60;

// Keeps the panel over its page: the whole page while expanded, the badge's box at the top
// centre while floating.
class PreviewPlacer : public QObject {
public:
    PreviewPlacer(DevicePreviewWidget* panel, QWidget* page) : QObject(panel), _panel(panel) {
        page->installEventFilter(this);
        place(page);
    }
    void place(QWidget* page) {
        if (_panel->isFloating()) {
            _panel->setGeometry((page->width() - kBadgeBox) / 2, 0, kBadgeBox, kBadgeBox);
        } else {
            _panel->setGeometry(page->rect());
        }
        _panel->raise();
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Resize) place(static_cast<QWidget*>(watched));
        return false;
    }

private:
    DevicePreviewWidget* _panel;
};

}  // namespace

void DevicePreviewMode::setValue(int value) {
    if (value == _value) return;
    _value = value;
    Q_EMIT changed(value);
}

DevicePreviewWidget::DevicePreviewWidget(std::function<void(int)> setMode, DevicePreviewMode* mode,
                                         std::optional<models::UserSubject> subject,
                                         CollectionDevicePanelsServices services,
                                         std::shared_ptr<framework::AuthStore> authStore,
                                         QWidget* parent)
    : QWidget(parent), _setMode(std::move(setMode)), _services(std::move(services)) {
    _services.preview = true;
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(QStringLiteral("client--DevicePreviewWidget { background: #F5F7FA; }"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);

    _expanded = new QWidget(this);
    auto* expandedColumn = new QVBoxLayout(_expanded);
    expandedColumn->setContentsMargins(0, 0, 0, 0);
    auto* bar = new QHBoxLayout();
    bar->setContentsMargins(10, 6, 10, 6);
    auto* back = new QToolButton(_expanded);
    back->setObjectName(QStringLiteral("previewBack"));
    back->setIcon(framework::kitIcon(QStringLiteral("arrow_back"), QColor(0x0F, 0x17, 0x2A), 24));
    back->setAutoRaise(true);
    connect(back, &QToolButton::clicked, this, &DevicePreviewWidget::shrink);
    auto* title = new QLabel(QStringLiteral("采集数据"), _expanded);
    auto* close =
        new QPushButton(framework::kitIcon(QStringLiteral("close"), QColor(0x0F, 0x17, 0x2A), 18),
                        QStringLiteral("关闭窗口"), _expanded);
    close->setFlat(true);
    connect(close, &QPushButton::clicked, this, &DevicePreviewWidget::closeWidget);
    bar->addWidget(back);
    bar->addWidget(title);
    bar->addStretch(1);
    bar->addWidget(close);
    expandedColumn->addLayout(bar);
    _panels = new CollectionDevicePanels(_services, {}, _expanded);
    _panels->leftPanel()->setFixedWidth(300);
    expandedColumn->addWidget(_panels, 1);
    column->addWidget(_expanded, 1);

    auto* badge = new SyncBadge(this);
    connect(badge, &SyncBadge::clicked, this, &DevicePreviewWidget::expand);
    _badge = badge;
    column->addWidget(_badge, 0, Qt::AlignHCenter | Qt::AlignTop);

    if (mode) {
        connect(mode, &DevicePreviewMode::changed, this, [this](int value) {
            if (value != 1 || !_floating) return;
            _floating = false;
            rebuild();
        });
    }
    // The subject's session is named and the known devices offered once the panel shows.
    QMetaObject::invokeMethod(
        this,
        [this, subject, authStore] {
            _services.biosignal->initUserInfo(
                subject, authStore ? std::optional(authStore->merchant()) : std::nullopt);
            _panels->addDevices(_services.biosignal->devices());
        },
        Qt::QueuedConnection);
    rebuild();
}

void DevicePreviewWidget::shrink() {
    if (_setMode) _setMode(2);
    _floating = true;
    rebuild();
}

void DevicePreviewWidget::expand() {
    if (_setMode) _setMode(1);
    _floating = false;
    rebuild();
}

void DevicePreviewWidget::closeWidget() {
    framework::ConfirmOptions options{.cancelButtonText = QStringLiteral("取消"),
                                      .confirmButtonText = QStringLiteral("退出"),
                                      .dialogType = framework::DialogType::warning,
                                      .title = QStringLiteral("关闭提示")};
    auto stop = [](QCoro::Task<std::optional<bool>> asking,
                   std::shared_ptr<BiosignalService> service) -> QCoro::Task<bool> {
        if (co_await std::move(asking) != true) co_return false;
        co_await service->stopAcquisition();
        co_return true;
    };
    framework::bindTo(
        this,
        stop(framework::showConfirm(
                 this, QStringLiteral("关闭窗口会停止数据采集,请确认您已保存数据,确认退出？"),
                 options),
             _services.biosignal),
        [this](bool closing) {
            if (closing && _setMode) _setMode(0);
        },
        QStringLiteral("close the acquisition panel"));
}

void DevicePreviewWidget::rebuild() {
    _expanded->setVisible(!_floating);
    _badge->setVisible(_floating);
    if (auto* placer =
            findChild<QObject*>(QStringLiteral("previewPlacer"), Qt::FindDirectChildrenOnly);
        placer && parentWidget()) {
        static_cast<PreviewPlacer*>(placer)->place(parentWidget());
    }
}

void openDevicePreview(QWidget* page, CollectionDevicePanelsServices services,
                       std::shared_ptr<framework::AuthStore> authStore,
                       std::optional<models::UserSubject> subject) {
    auto* mode = page->findChild<DevicePreviewMode*>(QString(), Qt::FindDirectChildrenOnly);
    if (!mode) mode = new DevicePreviewMode(page);
    if (page->findChild<DevicePreviewWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
        mode->setValue(1);
        return;
    }
    QPointer<QWidget> host(page);
    auto* panel = new DevicePreviewWidget(
        [host](int value) {
            if (!host) return;
            if (auto* m =
                    host->findChild<DevicePreviewMode*>(QString(), Qt::FindDirectChildrenOnly)) {
                m->setValue(value);
            }
            if (value != 0) return;
            // Closed: the panel goes once its own handler has returned.
            if (auto* p =
                    host->findChild<DevicePreviewWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
                p->deleteLater();
            }
        },
        mode, subject, std::move(services), std::move(authStore), page);
    auto* placer = new PreviewPlacer(panel, page);
    placer->setObjectName(QStringLiteral("previewPlacer"));
    mode->setValue(1);
    panel->show();
}

}  // namespace client
