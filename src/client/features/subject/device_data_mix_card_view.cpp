#include "client/features/subject/device_data_mix_card_view.h"

#include <QComboBox>
#include <QCoroTask>
#include <QCoroTimer>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QResizeEvent>
#include <QTimer>
#include <QToolButton>
#include <QUuid>
#include <QVBoxLayout>
#include <chrono>

#include "chat/manager/chat_mgr.h"
#include "chat/widgets/card/card_view.h"
#include "client/data/bluetooth/biosignal_discovery.h"
#include "client/data/bluetooth/biosignal_logging.h"
#include "client/data/bluetooth/biosignal_service.h"
#include "client/data/stores/research_store.h"
#include "client/features/subject/plain_map_text.h"
#include "framework/config/application.h"
#include "framework/core/event/event_type.h"
#include "framework/core/event/socket_data.h"
#include "framework/models/chat/chat_data.h"
#include "framework/platform/fire_and_forget.h"
#include "framework/platform/kit_icon.h"
#include "framework/platform/owner_bound.h"
#include "framework/platform/route.h"
#include "framework/platform/router.h"
#include "framework/stores/auth_store.h"
#include "framework/widgets/containers.h"
#include "framework/widgets/dialogs.h"
#include "models/api/user_api.h"
#include "models/messages/exercise_messages.h"
#include "models/messages/table_info_message.h"

namespace client {

namespace {

const QString kChatTopic = framework::EventType::onSocketMsg + QStringLiteral("11");
constexpr int kTableInfoCmd = 11152;
constexpr int kSessionDestroyedCmd = 11129;
constexpr qint64 kPsyReportType = 531;
constexpr qint64 kBreathType = 129;
constexpr int kJoinModeType = 2;

// Stops a running acquisition and disconnects every known device, after a short pause that
// lets the overlay show.
QCoro::Task<> disconnectAll(std::shared_ptr<BiosignalService> service) {
    co_await QCoro::sleepFor(std::chrono::milliseconds(100));
    qCDebug(lcBiosignal) << "关闭页面";
    if (service->isAcquisitionOn()) co_await service->stopAcquisition();
    co_await service->disconnectDevices(service->devices());
}

}  // namespace

std::optional<DeviceDataMixCardViewArgs> DeviceDataMixCardViewArgs::from(
    const framework::RouteState& state) {
    DeviceDataMixCardViewArgs a;
    qint64 testMode = 0;
    const std::pair<const char*, qint64*> segments[] = {
        {"tableType", &a.tableType},       {"jsonId", &a.jsonId},
        {"targetId", &a.targetId},         {"parentId", &a.parentId},
        {"groupId", &a.groupId},           {"nodeId", &a.nodeId},
        {"revertId", &a.revertId},         {"revertType", &a.revertType},
        {"revertNodeId", &a.revertNodeId}, {"userId", &a.userId},
        {"isTestMode", &testMode}};
    for (const auto& [name, value] : segments) {
        bool ok = false;
        *value = state.pathParameter(QLatin1String(name)).toLongLong(&ok);
        if (!ok) return std::nullopt;
    }
    a.isTestMode = testMode == 1;
    return a;
}

framework::Json DeviceDataMixCardViewArgs::joinData() const {
    return framework::CommonChatData({.groupId = groupId,
                                      .nodeId = nodeId,
                                      .parentId = parentId,
                                      .productLine = 1,
                                      .revertId = revertId,
                                      .revertNodeId = revertNodeId,
                                      .revertType = revertType,
                                      .targetId = targetId})
        .toJson();
}

// The device picker and the stop button, or "暂无设备"; once in the app bar, once in the
// conversation's header.
class DeviceDataMixCardView::Controls : public QWidget {
public:
    Controls(DeviceDataMixCardView* view, QWidget* parent = nullptr) : QWidget(parent) {
        auto* row = new QHBoxLayout(this);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(0);
        _picker = new QComboBox(this);
        _picker->setObjectName(QStringLiteral("devicePicker"));
        _picker->setFixedWidth(240);
        // Choosing an item changes nothing: the picker only lists the devices.
        connect(_picker, &QComboBox::activated, _picker,
                [picker = _picker] { picker->setCurrentIndex(-1); });
        _stop = new QPushButton(QStringLiteral("结束采集"), this);
        _stop->setObjectName(QStringLiteral("stopNow"));
        _stop->setIcon(framework::kitIcon(QStringLiteral("stop"), Qt::red, 20));
        _stop->setStyleSheet(QStringLiteral("color: red;"));
        _stop->setFlat(true);
        connect(_stop, &QPushButton::clicked, view, &DeviceDataMixCardView::stopNow);
        _empty = new QLabel(QStringLiteral("暂无设备"), this);
        _empty->setStyleSheet(QStringLiteral("color: grey; font-size: 14px;"));
        row->addWidget(_picker);
        row->addSpacing(10);
        row->addWidget(_stop);
        row->addWidget(_empty);
    }

    QComboBox* picker() const { return _picker; }

    void refresh(const DeviceDataMixCardView& view) {
        const auto& devices = view._panels->deviceList();
        const bool any = !devices.isEmpty();
        _picker->setVisible(any);
        _stop->setVisible(any && !view._reportRequested);
        _empty->setVisible(!any);
        QStringList texts;
        for (const auto& device : devices) {
            texts << device->deviceName + u' ' +
                         CollectionDevicePanels::stateText(
                             view._services.biosignal->deviceState(device->macAddress)) +
                         u' ' + QString::number(device->rowDataCount());
        }
        // Only the texts change while samples arrive; the items are made again when the list
        // changes.
        if (_picker->count() != texts.size()) {
            _picker->clear();
            _picker->addItems(texts);
        } else {
            for (int i = 0; i < texts.size(); ++i) {
                if (_picker->itemText(i) != texts[i]) _picker->setItemText(i, texts[i]);
            }
        }
        _picker->setCurrentIndex(-1);
    }

private:
    QComboBox* _picker;
    QPushButton* _stop;
    QLabel* _empty;
};

DeviceDataMixCardView::DeviceDataMixCardView(DeviceDataMixCardViewArgs args,
                                             DeviceDataMixCardViewServices services,
                                             QWidget* parent)
    : QWidget(parent),
      _args(args),
      _services(std::move(services)),
      _joinData(encodePlainMapText(_args.joinData())) {
    _panels = new CollectionDevicePanels(
        _services.panels, [this](bool shown) { setPanelsVisible(shown); }, this);
    _panels->hide();

    _appBar = new QWidget(this);
    auto* bar = new QHBoxLayout(_appBar);
    bar->setContentsMargins(10, 6, 0, 6);
    auto* back = new QToolButton(_appBar);
    back->setObjectName(QStringLiteral("appBarBack"));
    back->setAccessibleName(QStringLiteral("返回"));
    back->setIcon(framework::kitIcon(QStringLiteral("arrow_back"), QColor(0x0F, 0x17, 0x2A), 24));
    back->setAutoRaise(true);
    connect(back, &QToolButton::clicked, this, &DeviceDataMixCardView::leave);
    _title = new QLabel(_statusTitle, _appBar);
    _title->setObjectName(QStringLiteral("statusTitle"));
    _barControls = new Controls(this, _appBar);
    bar->addWidget(back);
    bar->addWidget(_title);
    bar->addStretch(1);
    bar->addWidget(_barControls);
    bar->addSpacing(20);

    _centre = new QWidget(this);
    _centreColumn = new QVBoxLayout(_centre);
    _centreColumn->setContentsMargins(0, 10, 0, 10);
    auto* prepareBox = new QWidget;
    auto* prepareColumn = new QVBoxLayout(prepareBox);
    auto* hint = new QLabel(QStringLiteral("设备准备就绪之后,点击开始"), prepareBox);
    hint->setStyleSheet(QStringLiteral("font-size: 22px; font-weight: normal;"));
    auto* startButton = new QPushButton(QStringLiteral("开始"), prepareBox);
    startButton->setObjectName(QStringLiteral("startTest"));
    connect(startButton, &QPushButton::clicked, this, &DeviceDataMixCardView::start);
    prepareColumn->addStretch(1);
    prepareColumn->addWidget(hint, 0, Qt::AlignHCenter);
    prepareColumn->addSpacing(20);
    prepareColumn->addWidget(startButton, 0, Qt::AlignHCenter);
    prepareColumn->addStretch(1);
    _prepare = new framework::CommonContainer(prepareBox, 0, {.margin = 8});
    _centreColumn->addWidget(_prepare, 1);

    // The panels' two halves stand either side of the centre.
    QWidget* left = _panels->leftPanel();
    QWidget* right = _panels->rightPanel();
    _panels->layout()->removeWidget(left);
    _panels->layout()->removeWidget(right);
    auto* body = new QWidget(this);
    auto* row = new QHBoxLayout(body);
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(left, 1);
    row->addWidget(_centre, 2);
    row->addWidget(right, 1);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(_appBar);
    column->addWidget(body, 1);

    _overlay = new QWidget(this);
    _overlay->setObjectName(QStringLiteral("savingOverlay"));
    _overlay->setFixedSize(100, 100);
    auto* overlayColumn = new QVBoxLayout(_overlay);
    auto* spinner = new QProgressBar(_overlay);
    spinner->setRange(0, 0);
    spinner->setTextVisible(false);
    auto* saving = new QLabel(QStringLiteral("保存数据中"), _overlay);
    saving->setStyleSheet(QStringLiteral("font-size: 16px;"));
    overlayColumn->addWidget(spinner, 0, Qt::AlignHCenter);
    overlayColumn->addSpacing(10);
    overlayColumn->addWidget(saving, 0, Qt::AlignHCenter);
    _overlay->hide();

    if (_services.bus) {
        const auto on = [this](const QString& topic, auto handler) {
            _handles.append({topic, _services.bus->on(topic, handler, true)});
        };
        on(kChatTopic, [this](const QVariant& v) { onChatMessageReceived(v); });
        for (const QString& topic : {framework::EventType::bleDeviceConnStateChange,
                                     framework::EventType::bleDeviceInfoUpdate}) {
            on(topic, [this](const QVariant& v) {
                if (v.canConvert<QVariantMap>()) rebuild();
            });
        }
        on(framework::EventType::bleDeviceDataViewStatusChange, [this](const QVariant& v) {
            if (v.typeId() == QMetaType::Bool) setPanelsVisible(v.toBool());
        });
        on(framework::EventType::breathCardLoaded, [this](const QVariant&) {
            if (!_args.isTestMode) {
                _services.bus->emit(framework::EventType::breathCtrlDisable, true);
            }
        });
        on(framework::EventType::bleDeviceNotifyData, [this](const QVariant&) { rebuild(); });
    }
    rebuild();
    // After the first frame, as the page shows.
    QTimer::singleShot(0, this, [this] {
        setPanelsVisible(false);
        iniDeviceData();
    });
}

DeviceDataMixCardView::~DeviceDataMixCardView() {
    if (_services.cards.chatMgr) _services.cards.chatMgr->leave();
    if (_services.bus) {
        for (const auto& [topic, handle] : std::as_const(_handles))
            _services.bus->off(topic, handle);
    }
}

void DeviceDataMixCardView::toast(const QString& text) const {
    if (_services.bus) _services.bus->emit(framework::EventType::toast, text);
}

void DeviceDataMixCardView::iniDeviceData() {
    _breathStages.clear();
    const auto subject =
        _services.researchStore ? _services.researchStore->userSubject() : std::nullopt;
    if (!subject) {
        toast(QStringLiteral("请返回选择被试重试~"));
        return;
    }
    _services.biosignal->initUserInfo(subject, _services.authStore
                                                   ? std::optional(_services.authStore->merchant())
                                                   : std::nullopt);
    const auto& known = _services.biosignal->devices();
    if (!known.isEmpty()) {
        _panels->addDevices(known);
        if (_panels->deviceList().size() == 1) {
            _panels->selectDevice(_panels->deviceList().first()->macAddress);
        }
    }
    rebuild();
}

void DeviceDataMixCardView::onChatMessageReceived(const QVariant& argument) {
    if (!argument.canConvert<framework::SocketData>()) return;
    framework::SocketData frame = argument.value<framework::SocketData>();
    framework::Json& map = frame.data;
    if (!map.is_object() || map.empty()) return;
    if (frame.cmd == kTableInfoCmd) {
        try {
            _statusTitle = models::TableInfoMessage::fromJson(map).title;
            rebuild();
        } catch (const std::exception& e) {
            qCWarning(lcBiosignal) << "表格信息无法读取" << e.what();
        }
        return;
    }
    if (frame.cmd == kSessionDestroyedCmd) {
        framework::fireAndForget(
            _services.cards.chatMgr->join(int(_args.tableType), int(_args.jsonId), _joinData,
                                          kJoinModeType),
            QStringLiteral("live view join"));
        toast(QStringLiteral("连接服务中..."));
        return;
    }
    const auto id = map.find("id");
    if (id == map.end() || !id->is_string() ||
        framework::json::utf8Text(id->get<std::string>()).trimmed().isEmpty()) {
        map["id"] = QUuid::createUuid().toString(QUuid::WithoutBraces).toStdString();
    }
    const auto type = map.find("type");
    if (type == map.end() || !type->is_number_integer()) return;
    try {
        switch (type->get<qint64>()) {
            case kPsyReportType:
                _reportMessage = std::make_shared<const models::PsyReportMessage>(
                    models::PsyReportMessage::fromJson(map));
                _showReport = true;
                qCDebug(lcBiosignal) << "报告卡片" << _reportMessage->nodeId << "标记"
                                     << _reportMessage->marks.size();
                rebuild();
                break;
            case kBreathType: {
                const auto message = models::BreathMessage::fromJson(map);
                if (!message.info.steps.isEmpty()) _breathStages.append(message.info.steps);
                break;
            }
            default:
                break;
        }
    } catch (const std::exception& e) {
        qCWarning(lcBiosignal) << "卡片无法读取" << e.what();
    }
}

void DeviceDataMixCardView::start() {
    if (_started) return;
    if (_services.biosignal->isAcquisitionOn()) {
        goAhead();
        return;
    }
    auto asking =
        framework::showConfirm(this, QStringLiteral("未检测到正在采集的设备,是否开始测验?"),
                               {.cancelButtonText = QStringLiteral("取消"),
                                .confirmButtonText = QStringLiteral("确定"),
                                .title = QStringLiteral("测验确认")});
    framework::bindTo(
        this, std::move(asking),
        [this](std::optional<bool> answer) {
            if (answer == true && !_started) goAhead();
        },
        QStringLiteral("live view start confirmation"));
}

void DeviceDataMixCardView::goAhead() {
    framework::fireAndForget(_services.cards.chatMgr->join(int(_args.tableType), int(_args.jsonId),
                                                           _joinData, kJoinModeType),
                             QStringLiteral("live view join"));
    _headerControls = new Controls(this);
    _cardView = new chat::CardView({.onClose = [this] { leave(); },
                                    .headerRow = _headerControls,
                                    .showType = chat::ShowType::patient,
                                    .services = _services.cards,
                                    .speakers = _services.speakers});
    _centreColumn->addWidget(new framework::CommonContainer(_cardView, 0), 1);
    _started = true;
    _panelsVisible = false;
    rebuild();
}

void DeviceDataMixCardView::stopNow() {
    if (_reportRequested) return;
    auto asking =
        framework::showConfirmDel(this, QStringLiteral("确定立即结束采集吗？结束后将进入报告页。"),
                                  {}, QStringLiteral("结束"));
    framework::bindTo(
        this, std::move(asking),
        [this](std::optional<bool> answer) {
            if (answer != true || _reportRequested) return;
            framework::fireAndForget(
                _services.cards.chatMgr->flowAction(QStringLiteral("trigger_report"), {}, {}),
                QStringLiteral("trigger report"));
            _reportRequested = true;
            rebuild();
        },
        QStringLiteral("stop now confirmation"));
}

void DeviceDataMixCardView::onPsyReportConfirm() {
    framework::fireAndForget(_services.cards.chatMgr->userAction(
                                 QStringLiteral("trigger_next"), {},
                                 QString::number(_reportMessage ? _reportMessage->nodeId : -1), -1),
                             QStringLiteral("report confirm"));
    // From the event loop: the report that calls this goes with the page.
    QTimer::singleShot(0, this, &DeviceDataMixCardView::leave);
}

void DeviceDataMixCardView::leave() {
    const auto close = [this] {
        _leaving = false;
        rebuild();
        if (framework::Router* router = framework::Router::of(this); router && router->canPop()) {
            router->pop();
        }
        Q_EMIT left();
    };
    if (!_services.biosignal->isAcquisitionOn()) {
        close();
        return;
    }
    if (_leaving) return;
    _leaving = true;
    rebuild();
    framework::bindTo(this, disconnectAll(_services.biosignal), close,
                      QStringLiteral("live view leave"));
}

void DeviceDataMixCardView::setPanelsVisible(bool visible) {
    _panelsVisible = visible;
    rebuild();
}

void DeviceDataMixCardView::rebuild() {
    _title->setText(_statusTitle);
    _appBar->setVisible(!_started);
    _barControls->refresh(*this);
    if (_headerControls) _headerControls->refresh(*this);
    _panels->leftPanel()->setVisible(_panelsVisible);
    _panels->rightPanel()->setVisible(_panelsVisible);
    _prepare->setVisible(!_started && !(_showReport && _reportMessage));
    if (_showReport && _reportMessage && !_report) {
        // Made once: a later report card replaces the message, the running report stays.
        _report = new PsyReportWidget({.message = _reportMessage,
                                       .breathStages = _breathStages,
                                       .groupId = _args.groupId,
                                       .userId = _args.userId,
                                       .onConfirm = [this] { onPsyReportConfirm(); }},
                                      _services.report);
        _centreColumn->addWidget(_report, 1);
    }
    if (_cardView) _cardView->parentWidget()->setVisible(!_report);
    _overlay->setVisible(_leaving);
    if (_leaving) {
        _overlay->move((width() - _overlay->width()) / 2, (height() - _overlay->height()) / 2);
        _overlay->raise();
    }
}

}  // namespace client
