#pragma once

#include <QCoroTask>
#include <QDateTime>
#include <QHash>
#include <QList>
#include <QObject>
#include <QString>
#include <functional>
#include <memory>
#include <optional>

#include "client/data/bluetooth/biosignal_session_writer.h"
#include "client/data/models/biosignal_device_info.h"
#include "framework/core/json/json.h"
#include "framework/data/network/object_storage_client.h"
#include "framework/platform/method_channel.h"
#include "models/nodes/breath_stage_data.h"
#include "models/nodes/mark_item_node_data.h"
#include "models/research/user_subject.h"

namespace framework {
class AuthStore;
class EventBus;
class LocalBiosignalProvider;
}  // namespace framework
namespace hardware {
class BiosignalPlugin;
}
namespace models {
class UserStore;
}
namespace chat {
class ChatMgr;
}

namespace client {

class ItemApi;

// The one owner of the biosignal devices the application knows and of the current acquisition
// session. It connects, disconnects, starts and stops devices through the plug-in, follows the
// plug-in's reports (state, properties, sensors, battery, samples) into the device records,
// names a subject's session folder under the Downloads folder, records the session (the
// "session.json" list and one raw recording per device, BiosignalSessionWriter), writes the
// session's side files and uploads files to the object store.
//
// On disk a session folder is <Downloads>/<subject folder>/<yyyyMMddHHmmssSSSSSS>, the subject
// folder "<id>_<userId>_<number or 无编号>_<product line>" made safe by safePathComponent;
// folders are 0700, files 0600. Object keys join their parts with "\".
//
// Events on the bus: "bleDeviceConnStateChange" {"macAddress", "connState"} for a device already
// in the asked state and for every reported state change; "bleDeviceInfoUpdate" {"macAddress"}
// when properties, sensors or battery arrive; "bleDeviceNotifyData" {"macAddress", "count"} at
// most once per 33 ms per device while samples arrive; "bleDeviceDataSavePath" {"path",
// "needSaveMarks", "autoCached"} after every stop that answered true ("path" null when no
// session was named).
//
// UI thread. Requests to one device wait for its plug-in reports (the `busy` flag) at most 5 s
// each, measured from the request.
class BiosignalService : public QObject {
    Q_OBJECT

public:
    static constexpr int kBusyWaitMs = 5000;
    static constexpr int kNotifyIntervalMs = 33;

    using StorageFactory = std::function<framework::ObjectStorageClient(
        framework::ObjectStorageClient::CredentialGetter)>;

    struct Dependencies {
        std::shared_ptr<hardware::BiosignalPlugin> plugin;
        std::shared_ptr<ItemApi> itemApi;
        std::shared_ptr<framework::LocalBiosignalProvider> provider;
        std::shared_ptr<models::UserStore> userStore;
        std::shared_ptr<chat::ChatMgr> chatMgr;
        std::shared_ptr<framework::AuthStore> authStore;
        framework::EventBus* bus = nullptr;
        // Where session folders go; empty: the user's Downloads folder.
        QString downloadsDir;
        // The object store uploads go to; empty: the deployment's.
        StorageFactory storage;
        // Microseconds since the epoch; empty: the system clock.
        std::function<qint64()> nowMicros;
        // How long one request waits for the plug-in's report.
        int busyWaitMs = kBusyWaitMs;
    };

    explicit BiosignalService(Dependencies dependencies, QObject* parent = nullptr);
    ~BiosignalService() override;

    // Queries.
    std::shared_ptr<BiosignalDeviceInfo> getDevice(const QString& macAddress) const;
    // DISCONNECTED for an unknown device.
    hardware::BiosignalConnState deviceState(const QString& macAddress) const;
    static bool isStateOn(hardware::BiosignalConnState state);
    bool isAcquisitionOn() const;
    bool isConnectedAnyDevice() const;
    // GRAY "灰色" … DARK_BLUE "深蓝色" by the upper-cased name; other names unchanged.
    static QString colorToChinese(const QString& color);

    // Known devices in the order they became known; never removed.
    const QList<std::shared_ptr<BiosignalDeviceInfo>>& devices() const { return _devices; }
    const std::optional<QString>& savePath() const { return _savePath; }
    const std::optional<QString>& cloudPath() const { return _cloudPath; }
    void setCloudPath(std::optional<QString> path) { _cloudPath = std::move(path); }
    const QString& sessionName() const { return _sessionName; }
    const QString& sessionDir() const { return _sessionDir; }
    const QString& sessionJsonPath() const { return _sessionJsonPath; }
    QString downloadsDir() const;

    // Operations. A device unknown to the service becomes known. False after a plug-in failure
    // (the later devices are not handled).
    QCoro::Task<bool> connectDevices(QList<std::shared_ptr<BiosignalDeviceInfo>> devices);
    QCoro::Task<bool> disconnectDevices(QList<std::shared_ptr<BiosignalDeviceInfo>> devices);
    // Battery, properties and, for the "biosignalsplux" family, sensors of a device that is on.
    QCoro::Task<> getDeviceInfo(QString macAddress);
    // Starts every CONNECTED device of `only` (all devices when empty) at one shared instant,
    // reading sensors first where none are known; the first start of a session records its
    // row and begins its folder. False without subject or merchant.
    QCoro::Task<bool> startAcquisition(std::optional<QDateTime> nowDate = std::nullopt,
                                       QStringList only = {});
    // Stops every device in ACQUISITION_OK and closes the recordings; false without subject.
    QCoro::Task<bool> stopAcquisition();

    // Names a new session of the subject (no folder is created yet).
    void initUserInfo(std::optional<models::UserSubject> subject, std::optional<QString> merchant);
    // Forgets the session's names, savePath, cloudPath and the chat manager's logs.
    void cleanSavePath();

    QCoro::Task<> saveMarks(QString sessionPath, QList<models::MarkItemNodeData> marks,
                            QString merchant);
    QCoro::Task<> saveLogs(QString sessionPath, QList<models::MarkItemNodeData> logs,
                           QString merchant);
    QCoro::Task<bool> saveBreathState(QString sessionPath,
                                      QList<QList<models::BreathStageData>> stages,
                                      QString merchant, qint64 projectId);

    // Uploads a file, or the files directly in a folder, under
    // rootKey\[projectId\]biosignal_data\folderName\<file name>, each followed by its ".done"
    // marker once the store took it. True only when every file was taken; false without
    // network, without credentials or when the credential request fails.
    QCoro::Task<bool> uploadData2Oss(QString fullPath, QString folderName, QString rootKey,
                                     qint64 projectId);

    // The subject folder name of a subject ("0_0_0_<line>" without one).
    static QString subjectFolderName(const std::optional<models::UserSubject>& subject);

private:
    std::shared_ptr<BiosignalDeviceInfo> known(const std::shared_ptr<BiosignalDeviceInfo>& device);
    QCoro::Task<> waitWhileBusy(std::shared_ptr<BiosignalDeviceInfo> device, qint64 sinceMs);
    void onReport(const framework::Json& report);
    void publishState(const BiosignalDeviceInfo& device);
    void publishInfo(const BiosignalDeviceInfo& device);
    // The session folder `path` after checking that it lies in the Downloads folder; created
    // when missing. Empty when refused.
    QString acceptedSessionFolder(const QString& path);
    QCoro::Task<bool> saveJson(QString sessionPath, QString fileName, QByteArray json,
                               QString merchant, qint64 projectId);
    qint64 nowMicros() const;

    Dependencies _deps;
    QList<std::shared_ptr<BiosignalDeviceInfo>> _devices;
    QHash<QString, std::shared_ptr<BiosignalDeviceInfo>> _byAddress;
    QHash<QString, qint64> _lastNotifyMs;
    std::optional<models::UserSubject> _subject;
    std::optional<QString> _merchant;
    QString _sessionName;
    QString _sessionDir;
    QString _sessionJsonPath;
    std::optional<QString> _savePath;
    std::optional<QString> _cloudPath;
    // The session's row, stored at its first start.
    struct PendingRow {
        QString title;
        qint64 date = 0;
    };
    std::optional<PendingRow> _pendingRow;
    BiosignalSessionWriter _writer;
    framework::EventChannel _reports;
    framework::EventChannel::Subscription _subscription = 0;
};

}  // namespace client
