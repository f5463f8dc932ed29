// The live collection view against the stand-in's biosignal card flow and simulated devices:
// its route arguments and join data, the frames it follows, the road from "开始" to the report
// and out, and leaving while the devices record.
#include "client/features/subject/device_data_mix_card_view.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>

#include "chat/support/chat_gateway_test.h"
#include "chat/support/silent_speaker.h"
#include "client/data/bluetooth/biosignal_service.h"
#include "client/data/bluetooth/simulated/simulated_biosignal_devices.h"
#include "client/data/item_api.h"
#include "client/data/stores/research_store.h"
#include "framework/config/config.h"
#include "framework/core/event/event_type.h"
#include "framework/data/auth_repository.h"
#include "framework/data/network/dio_client.h"
#include "framework/data/network/gateway_protocol.h"
#include "framework/data/network/http/auth_api.h"
#include "framework/data/network/network_module.h"
#include "framework/data/network/object_storage_client.h"
#include "framework/data/sqlite/local_biosignal_provider.h"
#include "framework/platform/route.h"
#include "framework/stores/auth_store.h"
#include "hardware/bluetooth/biosignal_plugin.h"
#include "models/api/user_api.h"
#include "pyruntime/py_runtime_plugin.h"
#include "support/print_to.h"
#include "support/run_task.h"

namespace {

using client::DeviceDataMixCardView;
using client::DeviceDataMixCardViewArgs;
using client::SimulatedBiosignalDevices;
using framework::Json;
using hardware::BiosignalConnState;
using testing_support::runTask;
using testing_support::waitUntil;

framework::RouteState routeState(const QStringList& values) {
    framework::RouteState state;
    const char* names[] = {"tableType",    "jsonId", "targetId",  "parentId",
                           "groupId",      "nodeId", "revertId",  "revertType",
                           "revertNodeId", "userId", "isTestMode"};
    for (int i = 0; i < 11; ++i) state.pathParameters.insert(QLatin1String(names[i]), values[i]);
    return state;
}

TEST(DeviceDataMixCardViewArgsTest, TheRouteGivesTheArgumentsAndTheJoinData) {
    const struct {
        QStringList values;
        bool valid;
        bool testMode;
    } cases[] = {
        {{"10", "9101", "1", "102", "7", "311", "-1", "-1", "-1", "345", "1"}, true, true},
        {{"10", "9101", "1", "102", "7", "311", "-1", "-1", "-1", "345", "0"}, true, false},
        {{"10", "9101", "1", "102", "7", "311", "-1", "-1", "-1", "345", "2"}, true, false},
        {{"10", "x", "1", "102", "7", "311", "-1", "-1", "-1", "345", "1"}, false, false},
        {{"10", "9101", "1", "102", "7", "311", "-1", "-1", "-1", "345", ""}, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.values.join(u'/').toStdString());
        const auto args = DeviceDataMixCardViewArgs::from(routeState(c.values));
        ASSERT_EQ(args.has_value(), c.valid);
        if (!args) continue;
        EXPECT_EQ(args->isTestMode, c.testMode);
        EXPECT_EQ(args->userId, 345);
        EXPECT_EQ(args->jsonId, 9101);
    }
    const auto args = DeviceDataMixCardViewArgs::from(
        routeState({"10", "9101", "1", "102", "7", "311", "-1", "-1", "-1", "345", "1"}));
    EXPECT_EQ(framework::json::dump(args->joinData()),
              QStringLiteral("{\"nodeId\":311,\"contentType\":null,\"productLine\":1,"
                             "\"groupId\":7,\"taskId\":-1,\"parentId\":102,\"targetId\":1,"
                             "\"twinId\":-1,\"revertId\":-1,\"revertType\":-1,"
                             "\"revertNodeId\":-1,\"journeyId\":-1,\"dataId\":-1,"
                             "\"widgetId\":-1,\"language\":1,\"params\":{}}"));
}

class DeviceDataMixCardViewTest : public chat_testing::ChatGatewayTest {
protected:
    void SetUp() override {
        ChatGatewayTest::SetUp();
        ASSERT_TRUE(_files.isValid());
        _savedBaseUrl = framework::Config::baseUrl;
        framework::Config::baseUrl = server->apiBaseUrl();
        framework::Config::connectivityResult = framework::ConnectivityKind::wifi;
        dio = std::make_shared<framework::DioClient>(
            framework::NetworkModule::provideDio(preferences, appStore));
        provider = std::make_shared<framework::LocalBiosignalProvider>(_files.path());
        runTask(provider->open());
        auth = std::make_shared<framework::AuthStore>(std::make_shared<framework::AuthRepository>(
            std::make_shared<framework::AuthApi>(dio), preferences));
        auth->setMerchant(server->settings().demoTenantCode);
        service = std::make_shared<client::BiosignalService>(client::BiosignalService::Dependencies{
            .plugin = std::make_shared<hardware::BiosignalPlugin>(),
            .itemApi = std::make_shared<client::ItemApi>(dio),
            .provider = provider,
            .chatMgr = mgr,
            .authStore = auth,
            .bus = &framework::Application::eventBus(),
            .downloadsDir = _files.filePath(QStringLiteral("Downloads")),
            .storage =
                [this](framework::ObjectStorageClient::CredentialGetter credentials) {
                    return framework::ObjectStorageClient(server->objectStoreUrl(),
                                                          QStringLiteral("biosignal"), credentials);
                },
        });
        models::UserSubject subject;
        subject.id = 5;
        subject.userId = 345;
        subject.subjectNum = QStringLiteral("S-005");
        research->setUserSubject(subject);
        for (const QString& topic :
             {framework::EventType::toast, framework::EventType::breathCtrlDisable}) {
            _handles.append({topic, framework::Application::on(
                                        topic,
                                        [this, topic](const QVariant& v) {
                                            published.append({topic, v});
                                        },
                                        true)});
        }
    }
    void TearDown() override {
        view.reset();
        for (const auto& [topic, handle] : _handles) framework::Application::off(topic, handle);
        framework::Config::connectivityResult = framework::ConnectivityKind::none;
        framework::Config::baseUrl = _savedBaseUrl;
        ChatGatewayTest::TearDown();
    }

    client::DeviceDataMixCardViewServices services() {
        framework::EventBus* bus = &framework::Application::eventBus();
        return {.cards = {.chatMgr = mgr},
                .biosignal = service,
                .researchStore = research,
                .authStore = auth,
                .panels = {.biosignal = service,
                           .userApi = std::make_shared<models::UserApi>(dio),
                           .discovery = devices,
                           .bus = bus},
                .report = {.biosignal = service,
                           .runtime = std::make_shared<pyruntime::PyRuntimePlugin>(),
                           .chatMgr = mgr,
                           .researchStore = research,
                           .provider = provider,
                           .authStore = auth,
                           .bus = bus},
                .speakers = [] { return std::make_unique<chat_testing::SilentSpeaker>(); },
                .bus = bus};
    }

    void open(bool testMode = false) {
        DeviceDataMixCardViewArgs args{.tableType = 10,
                                       .jsonId = 9101,
                                       .groupId = 7,
                                       .nodeId = 311,
                                       .userId = 345,
                                       .isTestMode = testMode};
        view = std::make_unique<DeviceDataMixCardView>(args, services());
        view->resize(1400, 800);
        view->show();
        // The first frame hides the panels and takes the service's devices.
        ASSERT_TRUE(waitUntil([&] { return !view->panelsVisible(); }));
    }

    // A connected RespiBAN the service knows.
    std::shared_ptr<client::BiosignalDeviceInfo> connectRespiBan() {
        auto device = std::make_shared<client::BiosignalDeviceInfo>(
            QStringLiteral("RespiBAN"), SimulatedBiosignalDevices::addressOf("RespiBAN"), 0, 2);
        EXPECT_TRUE(runTask(service->connectDevices({device})));
        EXPECT_TRUE(waitUntil([&] {
            return service->deviceState(device->macAddress) == BiosignalConnState::CONNECTED;
        }));
        // The service keeps the record it knew first.
        return service->getDevice(device->macAddress);
    }

    // A frame as the chat node sends it; a payload without an author gets the assistant.
    static void frame(int cmd, Json payload) {
        if (!payload.empty() && !payload.contains("author")) {
            payload["author"] = {{"id", -1}, {"nickName", "小助手"}, {"imageUrl", nullptr}};
        }
        if (!payload.empty() && !payload.contains("id")) payload["id"] = "f";
        framework::Application::emit(QStringLiteral("onSocketMsg_11"),
                                     QVariant::fromValue(framework::SocketData{cmd, 1, payload}));
    }

    // Clicks a visible button of an open dialog; false when none shows it.
    static bool answer(const QString& button) {
        return waitUntil([&] {
            for (QWidget* top : QApplication::topLevelWidgets()) {
                QList<QDialog*> dialogs = top->findChildren<QDialog*>();
                if (auto* self = qobject_cast<QDialog*>(top)) dialogs << self;
                for (QDialog* dialog : dialogs) {
                    if (!dialog->isVisible()) continue;
                    for (auto* b : dialog->findChildren<QPushButton*>()) {
                        if (b->text() == button && b->isVisible()) {
                            b->click();
                            return true;
                        }
                    }
                }
            }
            return false;
        });
    }

    QPushButton* visibleButton(const QString& text) const {
        for (auto* b : view->findChildren<QPushButton*>()) {
            if (b->text() == text && b->isVisible()) return b;
        }
        return nullptr;
    }
    bool showsLabel(const QString& text) const {
        for (auto* label : view->findChildren<QLabel*>()) {
            if (label->text() == text && label->isVisible()) return true;
        }
        return false;
    }
    QStringList toasts() const {
        QStringList out;
        for (const auto& [topic, value] : published) {
            if (topic == framework::EventType::toast) out << value.toString();
        }
        return out;
    }
    QList<Json> userActions(const QString& type) const {
        QList<Json> out;
        for (const auto& f : framesWithCmd(11121)) {
            const Json b = body(f);
            if (b.value("type", std::string()) == type.toStdString()) out << b;
        }
        return out;
    }

    std::shared_ptr<framework::DioClient> dio;
    std::shared_ptr<framework::LocalBiosignalProvider> provider;
    std::shared_ptr<framework::AuthStore> auth;
    std::shared_ptr<client::ResearchStore> research = std::make_shared<client::ResearchStore>();
    std::shared_ptr<SimulatedBiosignalDevices> devices =
        std::make_shared<SimulatedBiosignalDevices>(
            QStringList{"biosignalsplux", "RespiBAN", "CardioBAN"});
    std::shared_ptr<client::BiosignalService> service;
    std::unique_ptr<DeviceDataMixCardView> view;
    QList<std::pair<QString, QVariant>> published;

private:
    QTemporaryDir _files;
    QString _savedBaseUrl;
    QList<std::pair<QString, framework::EventBus::Handle>> _handles;
};

TEST_F(DeviceDataMixCardViewTest, FramesSetTheTitleCollectStagesAndKeepTheLatestReportCard) {
    open(/*testMode=*/true);
    EXPECT_EQ(view->statusTitle(), QStringLiteral("准备中"));
    EXPECT_TRUE(showsLabel(QStringLiteral("暂无设备"))) << "the service knows no device";
    EXPECT_EQ(visibleButton(QStringLiteral("结束采集")), nullptr);

    frame(11152, Json::object());
    frame(11152, {{"type", 11}, {"title", "生理信号测评"}});
    EXPECT_EQ(view->statusTitle(), QStringLiteral("生理信号测评"));

    const auto breath = [](Json steps) {
        return Json{{"type", 129},
                    {"id", "b"},
                    {"info",
                     {{"text", "呼吸"},
                      {"nodeId", 2},
                      {"nodeType", 140},
                      {"backgroundColor", ""},
                      {"img", ""},
                      {"steps", std::move(steps)},
                      {"seconds", 60}}}};
    };
    frame(11133, breath(Json::array()));
    EXPECT_TRUE(view->breathStages().isEmpty()) << "a card without stages adds nothing";
    frame(11133,
          breath(Json::array(
              {{{"type", "inhale"}, {"position", "nose"}, {"seconds", 4}, {"milliseconds", 0}},
               {{"type", "exhale"}, {"position", "mouth"}, {"seconds", 6}, {"milliseconds", 0}}})));
    ASSERT_EQ(view->breathStages().size(), 1);
    EXPECT_EQ(view->breathStages()[0].size(), 2);

    const auto report = [](const char* id, qint64 nodeId) {
        return Json{{"type", 531},
                    {"id", id},
                    {"returnable", false},
                    {"nodeId", nodeId},
                    {"info",
                     {{"text", "报告"},
                      {"nodeId", nodeId},
                      {"nodeType", 469},
                      {"reportType", 1},
                      {"duration", 60}}},
                    {"marks", Json::array()}};
    };
    frame(11133, {{"type", "531"}, {"nodeId", 1}});
    EXPECT_FALSE(view->showReport()) << "a type that is no integer";
    frame(11133, report("  ", 3));
    ASSERT_TRUE(view->showReport());
    EXPECT_FALSE(view->reportMessage()->id.trimmed().isEmpty()) << "a blank id gets a fresh one";
    client::PsyReportWidget* first = view->report();
    frame(11133, report("second", 4));
    EXPECT_EQ(view->reportMessage()->nodeId, 4) << "a later card replaces the message";
    EXPECT_EQ(view->report(), first) << "the running report stays";
}

TEST_F(DeviceDataMixCardViewTest, BusTopicsDrivePanelsAndBreathingControlsAndASubjectIsNeeded) {
    for (const bool testMode : {false, true}) {
        SCOPED_TRACE(testMode);
        published.clear();
        open(testMode);
        framework::Application::emit(framework::EventType::breathCardLoaded, QVariant());
        const bool disabled = std::any_of(published.begin(), published.end(), [](const auto& p) {
            return p.first == framework::EventType::breathCtrlDisable && p.second == QVariant(true);
        });
        EXPECT_EQ(disabled, !testMode);

        framework::Application::emit(framework::EventType::bleDeviceDataViewStatusChange, true);
        EXPECT_TRUE(view->panelsVisible());
        EXPECT_TRUE(view->panels()->leftPanel()->isVisible());
        framework::Application::emit(framework::EventType::bleDeviceDataViewStatusChange,
                                     QStringLiteral("false"));
        EXPECT_TRUE(view->panelsVisible()) << "only a flag counts";
        framework::Application::emit(framework::EventType::bleDeviceDataViewStatusChange, false);
        EXPECT_FALSE(view->panels()->leftPanel()->isVisible());
    }
}

TEST_F(DeviceDataMixCardViewTest, WithoutASubjectNoSessionIsNamed) {
    research->setUserSubject(std::nullopt);
    open();
    EXPECT_EQ(toasts(), QStringList{"请返回选择被试重试~"});
    EXPECT_TRUE(service->sessionName().isEmpty());
}

TEST_F(DeviceDataMixCardViewTest, StartAsksWhileNothingRecordsAndGoesAheadWhileADeviceDoes) {
    connectVerified();
    const auto device = connectRespiBan();
    open();
    EXPECT_EQ(view->panels()->deviceList().size(), 1) << "the service's device";
    EXPECT_EQ(view->panels()->selectedDevice(), device) << "the only device is selected";
    ASSERT_NE(visibleButton(QStringLiteral("结束采集")), nullptr);

    view->start();
    ASSERT_TRUE(answer(QStringLiteral("取消")));
    QApplication::processEvents();
    EXPECT_FALSE(view->started());
    EXPECT_TRUE(framesWithCmd(11110).isEmpty());

    ASSERT_TRUE(runTask(service->startAcquisition()));
    ASSERT_TRUE(waitUntil([&] { return service->isAcquisitionOn(); }));
    view->start();
    EXPECT_TRUE(view->started()) << "no question while a device records";
    ASSERT_TRUE(waitForFrame(11110));
    const Json join = body(framesWithCmd(11110).first());
    EXPECT_EQ(join["tplId"], 9101);
    EXPECT_EQ(join["modeType"], 2);
    EXPECT_EQ(QString::fromStdString(join["data"].get<std::string>()), view->joinText());
}

// The whole road against the stand-in's biosignal assessment: the room's title and breathing
// card, "结束采集" for the report card, the report's stop, its side files, uploads and "save",
// and "结束" with "trigger_next" and the leave.
TEST_F(DeviceDataMixCardViewTest, TheAssessmentEndsInTheReportThatSavesTheSession) {
    connectVerified();
    const auto device = connectRespiBan();
    open();
    ASSERT_TRUE(runTask(service->startAcquisition()));
    ASSERT_TRUE(waitUntil([&] { return device->rowDataCount() > 0; }));
    view->start();
    ASSERT_TRUE(waitUntil([&] { return view->statusTitle() == QStringLiteral("生理信号测评"); }));
    ASSERT_TRUE(waitUntil([&] { return view->breathStages().size() == 1; }));
    EXPECT_EQ(view->breathStages()[0].size(), 3);

    QPushButton* stop = visibleButton(QStringLiteral("结束采集"));
    ASSERT_NE(stop, nullptr) << "the conversation's header carries the controls";
    stop->click();
    ASSERT_TRUE(answer(QStringLiteral("结束")));
    // The room's heartbeat shares the command; the report request is among the frames.
    ASSERT_TRUE(waitUntil([&] {
        for (const auto& frame : framesWithCmd(11198)) {
            if (body(frame)["type"] == "trigger_report") return true;
        }
        return false;
    }));
    ASSERT_TRUE(waitUntil([&] { return view->report() != nullptr; }));
    EXPECT_TRUE(view->reportRequested());
    EXPECT_EQ(visibleButton(QStringLiteral("结束采集")), nullptr);

    // The report stops the running acquisition first, then saves and analyses the folder.
    const QString folder = *service->savePath();
    ASSERT_TRUE(answer(QStringLiteral("停止")));
    QSignalSpy analysed(view->report(), &client::PsyReportWidget::analysisFinished);
    ASSERT_TRUE(waitUntil([&] { return analysed.size() == 1; }));
    EXPECT_FALSE(service->isAcquisitionOn());
    QFile marks(QDir(folder).filePath(QStringLiteral("marks.json")));
    ASSERT_TRUE(marks.open(QIODevice::ReadOnly));
    const Json savedMarks = framework::json::parse(QString::fromUtf8(marks.readAll()));
    ASSERT_EQ(savedMarks.size(), 2u);
    EXPECT_EQ(savedMarks[0]["nodeType"], 140);
    QFile stages(QDir(folder).filePath(QStringLiteral("breath_stage.json")));
    ASSERT_TRUE(stages.open(QIODevice::ReadOnly));
    EXPECT_EQ(framework::json::parse(QString::fromUtf8(stages.readAll()))[0].size(), 3u);
    ASSERT_TRUE(waitUntil([&] { return !userActions(QStringLiteral("save")).isEmpty(); }));
    const Json content = framework::json::parse(QString::fromStdString(
        userActions(QStringLiteral("save")).first()["data"].get<std::string>()));
    EXPECT_EQ(content["userId"], 345);
    EXPECT_EQ(QDir::fromNativeSeparators(
                  QString::fromStdString(content["reportData"]["localPath"].get<std::string>())),
              QDir::fromNativeSeparators(folder));

    QSignalSpy left(view.get(), &DeviceDataMixCardView::left);
    view->report()->finish();
    ASSERT_TRUE(waitUntil([&] { return left.size() == 1; }));
    ASSERT_TRUE(waitUntil([&] { return !userActions(QStringLiteral("trigger_next")).isEmpty(); }));
    const Json next = userActions(QStringLiteral("trigger_next")).last();
    EXPECT_EQ(next["data"], "3") << "the report card's node";
    EXPECT_EQ(next["nodeId"], -1);
    EXPECT_FALSE(service->isAcquisitionOn());

    const qsizetype leaves = framesWithCmd(framework::gateway::kLeaveCmd).size();
    view.reset();
    EXPECT_TRUE(waitForFrame(framework::gateway::kLeaveCmd, int(leaves) + 1)) << "the room is left";
}

TEST_F(DeviceDataMixCardViewTest, LeavingWhileRecordingStopsAndDisconnectsEveryDevice) {
    const auto device = connectRespiBan();
    open();
    ASSERT_TRUE(runTask(service->startAcquisition()));
    ASSERT_TRUE(waitUntil([&] { return service->isAcquisitionOn(); }));
    QSignalSpy left(view.get(), &DeviceDataMixCardView::left);
    view->leave();
    EXPECT_TRUE(view->leaving());
    EXPECT_TRUE(showsLabel(QStringLiteral("保存数据中")));
    ASSERT_TRUE(waitUntil([&] { return left.size() == 1; }));
    EXPECT_FALSE(view->leaving());
    EXPECT_FALSE(service->isAcquisitionOn());
    EXPECT_TRUE(waitUntil([&] {
        return service->deviceState(device->macAddress) == BiosignalConnState::DISCONNECTED;
    }));

    // Without a recording the devices stay connected.
    const auto again = connectRespiBan();
    view->leave();
    EXPECT_EQ(left.size(), 2);
    EXPECT_EQ(service->deviceState(again->macAddress), BiosignalConnState::CONNECTED);
}

}  // namespace
