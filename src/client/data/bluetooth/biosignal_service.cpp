#include "client/data/bluetooth/biosignal_service.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTimer>
#include <QUuid>
#include <QVariantMap>
#include <chrono>
#include <exception>

#include "chat/manager/chat_mgr.h"
#include "client/data/bluetooth/biosignal_logging.h"
#include "client/data/bluetooth/safe_path_component.h"
#include "client/data/item_api.h"
#include "framework/config/config.h"
#include "framework/core/clock.h"
#include "framework/core/event/event_bus.h"
#include "framework/core/event/event_type.h"
#include "framework/data/sqlite/local_biosignal_provider.h"
#include "framework/platform/atomic_file.h"
#include "framework/platform/completer.h"
#include "framework/stores/auth_store.h"
#include "hardware/bluetooth/biosignal_plugin.h"
#include "hardware/bluetooth/biosignal_plugin_platform.h"
#include "models/stores/user_store.h"

namespace client {

using hardware::BiosignalConnState;
namespace conn_state = hardware::biosignal_conn_state;

namespace {

bool isOff(BiosignalConnState state) {
    return state == BiosignalConnState::DISCONNECTED || state == BiosignalConnState::NO_CONNECTION;
}

QString jsonText(const framework::Json& j, const char* key) {
    const auto it = j.find(key);
    if (it == j.end() || !it->is_string()) return {};
    return framework::json::utf8Text(it->get<std::string>());
}

// "yyyyMMddHHmmss" and six digits of the second's fraction.
QString microStamp(qint64 micros) {
    const QDateTime at = QDateTime::fromMSecsSinceEpoch(micros / 1000);
    return at.toString(QStringLiteral("yyyyMMddHHmmss")) +
           QStringLiteral("%1").arg(micros % 1000000, 6, 10, QChar(u'0'));
}

QString subjectNumber(const std::optional<models::UserSubject>& subject) {
    if (!subject) return QStringLiteral("0");
    const QString number = subject->subjectNum.value_or(QString());
    return number.isEmpty() ? QStringLiteral("无编号") : number;
}

}  // namespace

BiosignalService::BiosignalService(Dependencies dependencies, QObject* parent)
    : QObject(parent),
      _deps(std::move(dependencies)),
      _reports(QLatin1String(hardware::BiosignalPluginPlatform::kEventChannel)) {
    qCInfo(lcBiosignal) << "初始化Biosignal蓝牙服务";
    _subscription = _reports.listen([this](const framework::Json& report) { onReport(report); });
    connect(&_writer, &BiosignalSessionWriter::failed, this,
            [](const QString& message) { qCWarning(lcBiosignal) << "会话记录失败" << message; });
}

BiosignalService::~BiosignalService() { _reports.cancel(_subscription); }

qint64 BiosignalService::nowMicros() const {
    if (_deps.nowMicros) return _deps.nowMicros();
    return std::chrono::duration_cast<std::chrono::microseconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

QString BiosignalService::downloadsDir() const {
    if (!_deps.downloadsDir.isEmpty()) return _deps.downloadsDir;
    return QStandardPaths::writableLocation(QStandardPaths::DownloadLocation);
}

std::shared_ptr<BiosignalDeviceInfo> BiosignalService::getDevice(const QString& macAddress) const {
    return _byAddress.value(macAddress);
}

BiosignalConnState BiosignalService::deviceState(const QString& macAddress) const {
    const auto device = getDevice(macAddress);
    return device ? device->connState : BiosignalConnState::DISCONNECTED;
}

bool BiosignalService::isStateOn(BiosignalConnState state) {
    switch (state) {
        case BiosignalConnState::CONNECTED:
        case BiosignalConnState::ACQUISITION_TRYING:
        case BiosignalConnState::ACQUISITION_OK:
        case BiosignalConnState::ACQUISITION_STOPPING:
        case BiosignalConnState::SESSION_ONGOING:
            return true;
        default:
            return false;
    }
}

bool BiosignalService::isAcquisitionOn() const {
    return std::any_of(_devices.begin(), _devices.end(), [](const auto& d) {
        return d->connState == BiosignalConnState::ACQUISITION_TRYING ||
               d->connState == BiosignalConnState::ACQUISITION_OK;
    });
}

bool BiosignalService::isConnectedAnyDevice() const {
    return std::any_of(_devices.begin(), _devices.end(), [](const auto& d) {
        return d->connState == BiosignalConnState::CONNECTED ||
               d->connState == BiosignalConnState::ACQUISITION_TRYING ||
               d->connState == BiosignalConnState::ACQUISITION_OK;
    });
}

QString BiosignalService::colorToChinese(const QString& color) {
    static const QHash<QString, QString> names = {
        {QStringLiteral("GRAY"), QStringLiteral("灰色")},
        {QStringLiteral("RED"), QStringLiteral("红色")},
        {QStringLiteral("BLUE"), QStringLiteral("蓝色")},
        {QStringLiteral("GREEN"), QStringLiteral("绿色")},
        {QStringLiteral("BLACK"), QStringLiteral("黑色")},
        {QStringLiteral("WHITE"), QStringLiteral("白色")},
        {QStringLiteral("DARK_BLUE"), QStringLiteral("深蓝色")},
    };
    return names.value(color.toUpper(), color);
}

std::shared_ptr<BiosignalDeviceInfo> BiosignalService::known(
    const std::shared_ptr<BiosignalDeviceInfo>& device) {
    if (auto existing = _byAddress.value(device->macAddress)) return existing;
    _devices.append(device);
    _byAddress.insert(device->macAddress, device);
    return device;
}

void BiosignalService::publishState(const BiosignalDeviceInfo& device) {
    if (!_deps.bus) return;
    _deps.bus->emit(framework::EventType::bleDeviceConnStateChange,
                    QVariantMap{{QStringLiteral("macAddress"), device.macAddress},
                                {QStringLiteral("connState"), conn_state::name(device.connState)}});
}

void BiosignalService::publishInfo(const BiosignalDeviceInfo& device) {
    if (!_deps.bus) return;
    _deps.bus->emit(framework::EventType::bleDeviceInfoUpdate,
                    QVariantMap{{QStringLiteral("macAddress"), device.macAddress}});
}

QCoro::Task<bool> BiosignalService::connectDevices(
    QList<std::shared_ptr<BiosignalDeviceInfo>> devices) {
    try {
        for (const auto& asked : devices) {
            const auto device = known(asked);
            if (isOff(device->connState)) {
                co_await _deps.plugin->connectDevice(asked->macAddress, asked->deviceName,
                                                     asked->deviceType);
            } else {
                publishState(*device);
            }
        }
    } catch (const std::exception& e) {
        qCWarning(lcBiosignal) << "连接某个设备出现错误 " << e.what();
        co_return false;
    }
    co_return true;
}

QCoro::Task<bool> BiosignalService::disconnectDevices(
    QList<std::shared_ptr<BiosignalDeviceInfo>> devices) {
    try {
        for (const auto& asked : devices) {
            const auto device = known(asked);
            if (isOff(device->connState)) {
                publishState(*device);
            } else {
                co_await _deps.plugin->disconnectDevice(asked->macAddress);
            }
        }
    } catch (const std::exception& e) {
        qCWarning(lcBiosignal) << "关闭某个设备出现错误 " << e.what();
        co_return false;
    }
    co_return true;
}

QCoro::Task<> BiosignalService::waitWhileBusy(std::shared_ptr<BiosignalDeviceInfo> device,
                                              qint64 sinceMs) {
    if (!device->busy()) co_return;
    const qint64 left = _deps.busyWaitMs - (framework::Clock::nowMs() - sinceMs);
    if (left <= 0) co_return;
    framework::Completer<bool> done;
    QTimer timer;
    timer.setSingleShot(true);
    const auto cleared = connect(device.get(), &BiosignalDeviceInfo::busyCleared, &timer,
                                 [done]() mutable { done.complete(true); });
    connect(&timer, &QTimer::timeout, &timer, [done]() mutable { done.complete(false); });
    timer.start(int(left));
    auto answer = done.future();
    co_await answer;
    disconnect(cleared);
}

QCoro::Task<> BiosignalService::getDeviceInfo(QString macAddress) {
    const auto device = getDevice(macAddress);
    if (!device || !isStateOn(device->connState)) co_return;
    const qint64 t0 = framework::Clock::nowMs();
    co_await waitWhileBusy(device, t0);
    device->setBusy(true);
    qCInfo(lcBiosignal) << "发起请求电量时间 " << t0;
    co_await _deps.plugin->getBattery(macAddress);
    co_await waitWhileBusy(device, t0);

    device->setBusy(true);
    const qint64 t1 = framework::Clock::nowMs();
    qCInfo(lcBiosignal) << "发起请求属性的时间 " << t1;
    co_await _deps.plugin->getProperties(macAddress);
    co_await waitWhileBusy(device, t1);
    device->setBusy(false);

    if (device->familyName() != QLatin1String("biosignalsplux")) co_return;
    device->setBusy(true);
    const qint64 t2 = framework::Clock::nowMs();
    qCInfo(lcBiosignal) << "发起请求传感器数据的时间 " << t2;
    co_await _deps.plugin->readSensors(macAddress);
    co_await waitWhileBusy(device, t2);
    device->setBusy(false);
}

QCoro::Task<bool> BiosignalService::startAcquisition(std::optional<QDateTime> nowDate,
                                                     QStringList only) {
    if (!_subject || !_merchant) co_return false;
    const qint64 micros = nowDate ? nowDate->toMSecsSinceEpoch() * 1000 : nowMicros();
    const QString stamp =
        QDateTime::fromMSecsSinceEpoch(micros / 1000).toString(QStringLiteral("yyyyMMddHHmmss"));
    // The list may grow while a request is awaited; the devices known now are started.
    const auto devices = _devices;
    for (const auto& device : devices) {
        if (device->connState != BiosignalConnState::CONNECTED) continue;
        if (!only.isEmpty() && !only.contains(device->macAddress)) continue;
        if (device->sensors.isEmpty()) {
            device->setBusy(true);
            const qint64 asked = framework::Clock::nowMs();
            qCInfo(lcBiosignal) << "发起请求传感器数据的时间 " << asked;
            co_await _deps.plugin->readSensors(device->macAddress);
            co_await waitWhileBusy(device, asked);
            device->setBusy(false);
        }
        co_await _deps.plugin->startAcquisition(device->macAddress, device->samplingRate,
                                                device->sources);
        device->stopAcquisition();
        device->startTime = micros;
        qCInfo(lcBiosignal) << "开始采集时间 " << micros;
        device->startTimeText = stamp;

        if (_sessionDir.isEmpty()) continue;
        if (_pendingRow) {
            if (!_deps.provider->queryByPath(_sessionDir)) {
                _deps.provider->insert(
                    QUuid::createUuid().toString(QUuid::WithoutBraces), _subject->userId,
                    _subject->id, subjectNumber(_subject), _sessionDir, _pendingRow->title,
                    _deps.authStore ? _deps.authStore->merchant() : QString(), _pendingRow->date);
            }
            _pendingRow.reset();
        }
        BiosignalSessionEntry entry;
        entry.macAddress = device->macAddress;
        const QString family = device->familyName();
        entry.deviceName = safePathComponent(family.isEmpty() ? device->deviceName : family)
                               .value_or(QStringLiteral("device"));
        entry.startAcquisitionTime = stamp;
        entry.samplingRate = device->samplingRate;
        for (const auto& sensor : std::as_const(device->sensors))
            entry.sensors << sensor.sensorClass;
        // Recording from here on: the device's samples follow its start.
        _writer.start(_sessionDir, {entry});
    }
    co_return true;
}

QCoro::Task<bool> BiosignalService::stopAcquisition() {
    if (!_subject) co_return false;
    qCInfo(lcBiosignal) << "操作了结束采集";
    const auto devices = _devices;
    for (const auto& device : devices) {
        if (device->connState != BiosignalConnState::ACQUISITION_OK) continue;
        co_await _deps.plugin->stopAcquisition(device->macAddress);
        device->stopAcquisition();
    }
    _writer.stop();
    co_await _writer.flushed();
    if (_deps.bus) {
        _deps.bus->emit(
            framework::EventType::bleDeviceDataSavePath,
            QVariantMap{{QStringLiteral("path"), _savePath ? QVariant(*_savePath) : QVariant()},
                        {QStringLiteral("needSaveMarks"), true},
                        {QStringLiteral("autoCached"), true}});
    }
    co_return true;
}

QString BiosignalService::subjectFolderName(const std::optional<models::UserSubject>& subject) {
    const QString name = subject ? QStringLiteral("%1_%2_%3_%4")
                                       .arg(subject->id)
                                       .arg(subject->userId)
                                       .arg(subjectNumber(subject))
                                       .arg(framework::Config::productLine)
                                 : QStringLiteral("0_0_0_%1").arg(framework::Config::productLine);
    return safePathComponent(name).value_or(QStringLiteral("_"));
}

void BiosignalService::initUserInfo(std::optional<models::UserSubject> subject,
                                    std::optional<QString> merchant) {
    _subject = std::move(subject);
    _merchant = std::move(merchant);
    cleanSavePath();
    const QString downloads = downloadsDir();
    if (downloads.isEmpty() || !_subject) return;
    const qint64 micros = nowMicros();
    const QString folder = subjectFolderName(_subject);
    const QString stamp = microStamp(micros);
    _sessionName = folder + u'\\' + stamp;
    _sessionDir = QDir::toNativeSeparators(QDir(downloads).filePath(folder + u'/' + stamp));
    _sessionJsonPath =
        QDir::toNativeSeparators(QDir(_sessionDir).filePath(QStringLiteral("session.json")));
    _savePath = _sessionDir;
    _pendingRow = PendingRow{
        QDateTime::fromMSecsSinceEpoch(micros / 1000).toString(QStringLiteral("yyyy-MM-dd HH:mm")),
        micros / 1000};
    qCInfo(lcBiosignal) << "会话文件夹" << _sessionName << "受试者" << _subject->id;
}

void BiosignalService::cleanSavePath() {
    _sessionName.clear();
    _sessionDir.clear();
    _sessionJsonPath.clear();
    _savePath.reset();
    _cloudPath.reset();
    _pendingRow.reset();
    if (_deps.chatMgr) _deps.chatMgr->clearLogs();
}

QString BiosignalService::acceptedSessionFolder(const QString& path) {
    const QString downloads = downloadsDir();
    if (downloads.isEmpty() || path.isEmpty()) return {};
    const QString root = QDir::cleanPath(QFileInfo(downloads).absoluteFilePath());
    const QString folder =
        QDir::cleanPath(QFileInfo(QDir::fromNativeSeparators(path)).absoluteFilePath());
    if (!folder.startsWith(root + u'/')) return {};
    if (!makeUserOnlyFolder(folder)) return {};
    // Links inside the Downloads folder must not lead the files out of it.
    if (!parentLiesUnder(QDir(folder).filePath(QStringLiteral("x")), root)) return {};
    return folder;
}

QCoro::Task<bool> BiosignalService::saveJson(QString sessionPath, QString fileName, QByteArray json,
                                             QString merchant, qint64 projectId) {
    const QString folder = acceptedSessionFolder(sessionPath);
    if (folder.isEmpty()) {
        qCWarning(lcBiosignal) << "会话文件夹不在下载目录中" << fileName;
        co_return false;
    }
    const QString file = QDir(folder).filePath(fileName);
    try {
        framework::writeFileAtomically(file, json, framework::FileAccess::UserOnly);
    } catch (const std::exception& e) {
        qCWarning(lcBiosignal) << "保存文件失败" << fileName << e.what();
        co_return false;
    }
    const QString folderName = subjectFolderName(_subject) + u'\\' + QFileInfo(folder).fileName();
    co_return co_await uploadData2Oss(file, folderName, merchant, projectId);
}

QCoro::Task<> BiosignalService::saveMarks(QString sessionPath,
                                          QList<models::MarkItemNodeData> marks, QString merchant) {
    qCInfo(lcBiosignal) << "保存标记 sessionPath " << sessionPath << " marks " << marks.size();
    framework::Json list = framework::Json::array();
    for (const auto& mark : marks) {
        qCDebug(lcBiosignalContent) << mark.toString();
        list.push_back(mark.toJson());
    }
    co_await saveJson(sessionPath, QStringLiteral("marks.json"),
                      QByteArray::fromStdString(list.dump()), merchant,
                      _deps.userStore ? _deps.userStore->projectId() : 0);
}

QCoro::Task<> BiosignalService::saveLogs(QString sessionPath, QList<models::MarkItemNodeData> logs,
                                         QString merchant) {
    qCInfo(lcBiosignal) << "保存日志 sessionPath " << sessionPath << " logs " << logs.size();
    framework::Json list = framework::Json::array();
    for (const auto& log : logs) {
        qCDebug(lcBiosignalContent) << log.toString();
        list.push_back(log.toJson());
    }
    co_await saveJson(sessionPath, QStringLiteral("logs.json"),
                      QByteArray::fromStdString(list.dump()), merchant,
                      _deps.userStore ? _deps.userStore->projectId() : 0);
}

QCoro::Task<bool> BiosignalService::saveBreathState(QString sessionPath,
                                                    QList<QList<models::BreathStageData>> stages,
                                                    QString merchant, qint64 projectId) {
    qCInfo(lcBiosignal) << "保存呼吸的节奏 sessionPath " << sessionPath << " breathStage "
                        << stages.size();
    framework::Json list = framework::Json::array();
    for (const auto& group : stages) {
        framework::Json inner = framework::Json::array();
        for (const auto& stage : group) inner.push_back(stage.toJson());
        list.push_back(inner);
    }
    co_return co_await saveJson(sessionPath, QStringLiteral("breath_stage.json"),
                                QByteArray::fromStdString(list.dump()), merchant, projectId);
}

QCoro::Task<bool> BiosignalService::uploadData2Oss(QString fullPath, QString folderName,
                                                   QString rootKey, qint64 projectId) {
    qCInfo(lcBiosignal) << "需要上传的文件夹 fullPath " << fullPath << " sessionPath "
                        << folderName;
    if (framework::Config::connectivityResult == framework::ConnectivityKind::none ||
        !_deps.itemApi) {
        qCWarning(lcBiosignal) << "无网络,无法上传数据 fullPath " << fullPath << " sessionPath "
                               << folderName;
        co_return false;
    }
    std::optional<framework::AliyunOssCredentials> credentials;
    try {
        credentials = co_await _deps.itemApi->getOssToken();
    } catch (const std::exception& e) {
        qCWarning(lcBiosignal) << "获取阿里云token失败" << e.what();
        co_return false;
    }
    if (!credentials) {
        qCWarning(lcBiosignal) << "获取阿里云token失败,无法上传数据 fullPath " << fullPath
                               << " sessionPath " << folderName;
        co_return false;
    }
    const auto getter = [c = *credentials] { return c; };
    auto store = _deps.storage ? _deps.storage(getter)
                               : framework::ObjectStorageClient::fromDeployment(getter);
    const QString projectSegment = projectId >= 1 ? QString::number(projectId) + u'\\' : QString();
    const QString folderKey =
        rootKey + u'\\' + projectSegment + QStringLiteral("biosignal_data") + u'\\' + folderName;

    const QFileInfo target(QDir::fromNativeSeparators(fullPath));
    QStringList files;
    if (target.isFile()) {
        files << target.absoluteFilePath();
    } else if (target.isDir()) {
        const QDir dir(target.absoluteFilePath());
        for (const QString& name : dir.entryList(QDir::Files | QDir::NoSymLinks, QDir::Name)) {
            files << dir.filePath(name);
        }
    }
    int taken = 0;
    for (const QString& file : std::as_const(files)) {
        _cloudPath = folderKey;
        const QString name = QFileInfo(file).fileName();
        const QString key = folderKey + u'\\' + name;
        qCInfo(lcBiosignal) << "需要上传的文件 " << file << " fileKey " << key;
        try {
            co_await store.putFile(key, file, QByteArrayLiteral("application/octet-stream"));
        } catch (const std::exception& e) {
            qCWarning(lcBiosignal) << "上传文件失败 " << e.what();
            continue;
        }
        ++taken;
        if (file.contains(QLatin1String(".done"))) continue;
        try {
            framework::writeFileAtomically(file + QStringLiteral(".done"),
                                           QByteArray::number(framework::Clock::nowMs()),
                                           framework::FileAccess::UserOnly);
        } catch (const std::exception& e) {
            qCWarning(lcBiosignal) << "上传标记写入失败 " << e.what();
        }
    }
    const bool ok = !files.isEmpty() && taken == files.size();
    qCInfo(lcBiosignal) << (ok ? "上传文件成功" : "上传文件失败") << taken << "/" << files.size();
    co_return ok;
}

void BiosignalService::onReport(const framework::Json& report) {
    if (!report.is_object()) return;
    const auto device = getDevice(jsonText(report, "identifier"));
    if (!device) return;
    const QString event = jsonText(report, "event");
    if (event == QLatin1String("state")) {
        const QString name = jsonText(report, "state");
        const BiosignalConnState state = conn_state::getEnum(name);
        if (conn_state::name(state) != name) {
            qCWarning(lcBiosignal) << "未知的设备状态" << name;
            return;
        }
        if (state == device->connState) return;
        device->connState = state;
        publishState(*device);
    } else if (event == QLatin1String("properties")) {
        const auto it = report.find("properties");
        if (it == report.end() || !it->is_object()) return;
        device->properties = *it;
        device->setBusy(false);
        publishInfo(*device);
    } else if (event == QLatin1String("sensors")) {
        const auto it = report.find("sensors");
        if (it == report.end() || !it->is_array()) return;
        QList<hardware::BiosignalSensorProperties> sensors;
        for (const auto& sensor : *it) {
            try {
                sensors.append(hardware::BiosignalSensorProperties::fromJson(sensor));
            } catch (const std::exception& e) {
                qCWarning(lcBiosignal) << "传感器信息无法读取" << e.what();
            }
        }
        device->sensors = sensors;
        device->setBusy(false);
        publishInfo(*device);
    } else if (event == QLatin1String("battery")) {
        const auto it = report.find("battery");
        if (it == report.end() || !it->is_number()) return;
        device->battery = it->get<qint64>();
        device->setBusy(false);
        publishInfo(*device);
    } else if (event == QLatin1String("data")) {
        const auto it = report.find("samples");
        if (it == report.end() || !it->is_array()) return;
        QList<QList<qint64>> rows;
        rows.reserve(qsizetype(it->size()));
        for (const auto& sample : *it) {
            if (!sample.is_array()) continue;
            QList<qint64> row;
            row.reserve(qsizetype(sample.size()));
            for (const auto& value : sample) {
                if (value.is_number_integer()) row.append(value.get<qint64>());
            }
            if (row.size() == qsizetype(sample.size())) rows.append(row);
        }
        if (rows.isEmpty()) return;
        device->rawData.append(rows);
        _writer.append(device->macAddress, rows);
        const qint64 now = framework::Clock::nowMs();
        auto last = _lastNotifyMs.find(device->macAddress);
        if (last != _lastNotifyMs.end() && now - *last < kNotifyIntervalMs && now >= *last) return;
        _lastNotifyMs.insert(device->macAddress, now);
        if (_deps.bus) {
            _deps.bus->emit(framework::EventType::bleDeviceNotifyData,
                            QVariantMap{{QStringLiteral("macAddress"), device->macAddress},
                                        {QStringLiteral("count"), device->rowDataCount()}});
        }
    }
}

}  // namespace client
