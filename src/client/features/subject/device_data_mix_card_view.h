#pragma once

#include <QList>
#include <QString>
#include <QWidget>
#include <memory>
#include <optional>

#include "chat/widgets/card/card_services.h"
#include "chat/widgets/card/text_speaker.h"
#include "client/features/subject/collection_device_panels.h"
#include "client/features/subject/psy_report/psy_report_widget.h"
#include "framework/core/event/event_bus.h"
#include "framework/core/json/json.h"
#include "models/messages/report_messages.h"
#include "models/nodes/breath_stage_data.h"

class QLabel;
class QVBoxLayout;

namespace chat {
class CardView;
class ChatMgr;
}  // namespace chat

namespace framework {
class AuthStore;
struct RouteState;
}  // namespace framework

namespace client {

class BiosignalService;
class ResearchStore;

// The eleven path parameters of the live collection view.
struct DeviceDataMixCardViewArgs {
    qint64 tableType = 0;
    qint64 jsonId = 0;
    qint64 targetId = -1;
    qint64 parentId = -1;
    qint64 groupId = -1;
    qint64 nodeId = -1;
    qint64 revertId = -1;
    qint64 revertType = -1;
    qint64 revertNodeId = -1;
    qint64 userId = -1;
    bool isTestMode = false;  // the parameter is 1

    // None when a parameter is not an integer.
    static std::optional<DeviceDataMixCardViewArgs> from(const framework::RouteState& state);
    // The room's join data (product line 1), in its key order.
    framework::Json joinData() const;
};

// What the view uses.
struct DeviceDataMixCardViewServices {
    // The card view's; its chat manager also joins and leaves the room.
    chat::CardServices cards;
    std::shared_ptr<BiosignalService> biosignal;
    std::shared_ptr<ResearchStore> researchStore;
    std::shared_ptr<framework::AuthStore> authStore;
    CollectionDevicePanelsServices panels;
    PsyReportServices report;
    chat::TextSpeakerFactory speakers = chat::makeSystemSpeaker;
    framework::EventBus* bus = nullptr;
};

// The live collection page: a server-driven card conversation in the centre while biosignal
// devices record, the device and sensor panels beside it. It names the subject's session when
// it opens, joins the room on "开始" (asking first while nothing records), collects the stages
// of the guided breathing cards, asks the server for the report on "结束采集" and shows the
// physiological report when its card arrives. Leaving while an acquisition runs stops it and
// disconnects every known device under "保存数据中" before the page closes; the room is left
// when the page goes. UI thread.
class DeviceDataMixCardView : public QWidget {
    Q_OBJECT

public:
    DeviceDataMixCardView(DeviceDataMixCardViewArgs args, DeviceDataMixCardViewServices services,
                          QWidget* parent = nullptr);
    ~DeviceDataMixCardView() override;

    const QString& statusTitle() const { return _statusTitle; }
    const QString& joinText() const { return _joinData; }
    bool started() const { return _started; }
    bool leaving() const { return _leaving; }
    bool reportRequested() const { return _reportRequested; }
    bool showReport() const { return _showReport; }
    bool panelsVisible() const { return _panelsVisible; }
    const std::shared_ptr<const models::PsyReportMessage>& reportMessage() const {
        return _reportMessage;
    }
    const QList<QList<models::BreathStageData>>& breathStages() const { return _breathStages; }
    CollectionDevicePanels* panels() const { return _panels; }
    chat::CardView* cardView() const { return _cardView; }
    PsyReportWidget* report() const { return _report; }

    // "开始": asks first while nothing records.
    void start();
    // "结束采集": asks, then asks the server for the report card.
    void stopNow();
    // The back arrow and the conversation's back callback.
    void leave();

Q_SIGNALS:
    // The leave operation ended (the page is closed when its navigator can go back).
    void left();

private:
    class Controls;

    void iniDeviceData();
    void onChatMessageReceived(const QVariant& argument);
    void goAhead();
    void onPsyReportConfirm();
    void setPanelsVisible(bool visible);
    void toast(const QString& text) const;
    void rebuild();

    DeviceDataMixCardViewArgs _args;
    DeviceDataMixCardViewServices _services;
    QString _statusTitle = QStringLiteral("准备中");
    QString _joinData;
    bool _leaving = false;
    bool _reportRequested = false;
    bool _showReport = false;
    bool _panelsVisible = true;
    bool _started = false;
    std::shared_ptr<const models::PsyReportMessage> _reportMessage;
    QList<QList<models::BreathStageData>> _breathStages;
    QList<std::pair<QString, framework::EventBus::Handle>> _handles;

    QWidget* _appBar = nullptr;
    QLabel* _title = nullptr;
    Controls* _barControls = nullptr;
    Controls* _headerControls = nullptr;
    CollectionDevicePanels* _panels = nullptr;
    QWidget* _centre = nullptr;
    QVBoxLayout* _centreColumn = nullptr;
    QWidget* _prepare = nullptr;
    chat::CardView* _cardView = nullptr;
    PsyReportWidget* _report = nullptr;
    QWidget* _overlay = nullptr;
};

}  // namespace client
