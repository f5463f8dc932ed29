#include "hardware/bluetooth/ring_notify_dispatcher.h"

#include <QStringList>
#include <QVariantList>

#include "framework/core/event/event_bus.h"
#include "framework/core/event/event_type.h"
#include "hardware/bluetooth/rc_ring/sdk/ble_rc_ring_sdk.h"
#include "hardware/bluetooth/rc_ring/sdk/frame_reader.h"
#include "hardware/hardware_logging.h"

namespace hardware {

using Code = BleRcRingSdkCode;

namespace {

void logReply(const QString& text, const RingReply& reply) {
    qCDebug(lcHardwareLink).noquote() << text + QString::fromStdString(reply.toJson().dump());
}

// A decimal text of the setting reply; anything else throws.
int settingNumber(const RingTexts& texts, const char* key) {
    const QString text = texts.value(QLatin1String(key));
    bool ok = false;
    const int value = text.toInt(&ok);
    if (!ok) throw FrameError(QStringLiteral("%1 is not a number: \"%2\"").arg(key, text));
    return value;
}

template <class Record>
void appendRecords(const RingReply& reply, QList<Record>& list, const char* emptyText) {
    const auto* records = std::get_if<QList<Record>>(&reply.dicData);
    if (!records) return;
    if (records->isEmpty()) {
        qCDebug(lcHardwareLink) << emptyText;
        return;
    }
    list.append(*records);
}

}  // namespace

RingNotifyDispatcher::RingNotifyDispatcher(BleRcRingSdk& sdk, framework::EventBus& bus,
                                           RingSyncState& state, qint64 deviceId, Hooks hooks)
    : _sdk(sdk), _bus(bus), _state(state), _deviceId(deviceId), _hooks(std::move(hooks)) {}

void RingNotifyDispatcher::bleNotify(const QVariant& payload) {
    if (payload.typeId() != QMetaType::QVariantList) return;
    const QVariantList values = payload.toList();
    if (values.isEmpty()) return;
    QByteArray frame;
    frame.reserve(values.size());
    for (const QVariant& v : values) {
        bool ok = false;
        const int b = v.toInt(&ok);
        if (v.typeId() != QMetaType::Int || !ok || b < 0 || b > 255) return;
        frame.append(static_cast<char>(b));
    }
    dispatch(frame);
}

void RingNotifyDispatcher::dispatch(const QByteArray& frame) {
    if (frame.isEmpty()) return;
    const Code code = bleRcRingSdkCodeFromByte(static_cast<quint8>(frame[0]));
    if (code == Code::unKnown || code > Code::getSpo2RecordCode) return;
    try {
        apply(code, frame);
    } catch (const std::exception& e) {
        qCDebug(lcHardwareLink).noquote() << QStringLiteral("发生错误 ") +
                                                 bleRcRingSdkCodeName(code) + u' ' +
                                                 QString::fromUtf8(e.what());
    }
}

void RingNotifyDispatcher::toast(const QString& text) {
    _bus.emit(framework::EventType::toast, text);
}

void RingNotifyDispatcher::countEndMark(const RingReply& reply) {
    if (!reply.dataEnd) return;
    ++_state.stepSuccessCount;
    ++_state.totalSuccessCount;
}

void RingNotifyDispatcher::apply(Code code, const QByteArray& frame) {
    switch (code) {
        case Code::setTimeCode:
            logReply(QStringLiteral("设置时间成功: "),
                     BleRcRingSdk::convertTimeSuccessfulRes(frame));
            toast(QStringLiteral("同步成功"));
            return;
        case Code::setUserInfoCode:
            logReply(QStringLiteral("设置用户信息成功: "),
                     BleRcRingSdk::setMethodSuccessful(QStringLiteral("3")));
            return;
        case Code::getDeviceInfoCode:
            logReply(QStringLiteral("获取到的设备信息数据: "),
                     BleRcRingSdk::convertDeviceInfoRes(frame));
            return;
        case Code::getActivityRealTimeCode:
            onRealTime(BleRcRingSdk::convertActivityDataBean(frame, _deviceId));
            return;
        case Code::resetDeviceCode:
            toast(QStringLiteral("设备重置成功,如需再次使用,请重新放到充电仓上激活!"));
            return;
        case Code::getBatteryCode: {
            const RingReply reply = BleRcRingSdk::convertDeviceBatteryRes(frame);
            countEndMark(reply);
            if (const auto* texts = std::get_if<RingTexts>(&reply.dicData)) {
                _state.batteryLevel = texts->value(QStringLiteral("batteryLevel")).toInt();
                if (_hooks.rebuild) _hooks.rebuild();
            }
            logReply(QStringLiteral("获取到的电量数据: "), reply);
            return;
        }
        case Code::getDeviceSensorCode:
            logReply(QStringLiteral("原始数据: "), BleRcRingSdk::convertSensorDataResNew(frame));
            return;
        case Code::getDeviceMacCode:
            logReply(QStringLiteral("设备mac地址: "), BleRcRingSdk::convertDeviceAddressRes(frame));
            return;
        case Code::getDeviceVersionCode:
            logReply(QStringLiteral("设备版本信息: "),
                     BleRcRingSdk::convertDeviceVersionRes(frame));
            return;
        case Code::getRealTimeDataCode:
            logReply(QStringLiteral("请求测量健康数据返回: "),
                     BleRcRingSdk::convertRealTimeHealthyDataReqRes(frame));
            return;
        case Code::setDeviceAutoConfCode:
            toast(QStringLiteral("设置成功"));
            return;
        case Code::getDeviceAutoConfCode:
            onAutoConfig(BleRcRingSdk::getAutoHeart(frame));
            return;
        case Code::setDeviceNameCode:
            logReply(QStringLiteral("修改设备名字: "), BleRcRingSdk::convertDeviceNameRes(frame));
            return;
        case Code::getDeviceNameCode:
            logReply(QStringLiteral("获取设备名字: "), BleRcRingSdk::convertDeviceNameRes(frame));
            return;
        case Code::getDeviceTimeCode:
            onDeviceTime(BleRcRingSdk::convertDeviceTimeRes(frame));
            return;
        case Code::getUserInfoCode:
            logReply(QStringLiteral("用户信息: "), BleRcRingSdk::convertUserInfoRes(frame));
            return;
        case Code::getTotalStepCode:
        case Code::getActivityDetailCode:
        case Code::getSleepRecordCode:
        case Code::getDynamicHRRecordCode:
        case Code::getStaticHRRecordCode:
        case Code::getHRVTestRecordCode:
        case Code::getTemperatureRecordCode:
        case Code::getSpo2RecordCode:
            onHistory(code, frame);
            return;
        default:
            return;
    }
}

void RingNotifyDispatcher::onHistory(Code code, const QByteArray& frame) {
    // A delete request's confirmation carries no records.
    switch (code) {
        case Code::getTotalStepCode:
            if (_sdk.isDeleteTotalStep) {
                qCDebug(lcHardwareLink) << "步数总数据获取成功 85";
                return;
            }
            break;
        case Code::getActivityDetailCode:
            if (_sdk.isDeleteActivityDetail) return;
            break;
        case Code::getDynamicHRRecordCode:
            if (_sdk.isDeleteDynamicHR) return;
            break;
        case Code::getStaticHRRecordCode:
            if (_sdk.isDeleteStaticHR) return;
            break;
        case Code::getHRVTestRecordCode:
            if (!_sdk.isReadHrv) {
                logReply(QStringLiteral("hrv测试数据: "), BleRcRingSdk::convertDeleteHrvRes());
                return;
            }
            break;
        case Code::getTemperatureRecordCode:
            if (_sdk.isDeleteTemperature) {
                qCDebug(lcHardwareLink) << "请求时间段温度数据成功 91 ";
                return;
            }
            break;
        default:
            break;
    }

    RingReply reply;
    switch (code) {
        case Code::getTotalStepCode:
            reply = BleRcRingSdk::convertTotalStepDataBean(frame, _deviceId);
            break;
        case Code::getActivityDetailCode:
            reply = BleRcRingSdk::convertActivityDetailDataBean(frame, _deviceId);
            break;
        case Code::getSleepRecordCode:
            reply = BleRcRingSdk::convertSleepDataBean(frame, _deviceId);
            break;
        case Code::getDynamicHRRecordCode:
            reply = BleRcRingSdk::convertHeartDataBean(frame, _deviceId);
            break;
        case Code::getStaticHRRecordCode:
            reply = BleRcRingSdk::convertOnceHeartDataBean(frame, _deviceId);
            break;
        case Code::getHRVTestRecordCode:
            reply = BleRcRingSdk::convertHrvTestDataBean(frame, _deviceId);
            break;
        case Code::getTemperatureRecordCode:
            reply = BleRcRingSdk::convertTempDataBean(frame, _deviceId);
            break;
        default:
            reply = BleRcRingSdk::convertSpo2DataBean(frame, _deviceId);
            break;
    }

    const bool ended = reply.dataEnd;
    if (ended) {
        ++_state.stepSuccessCount;
        ++_state.totalSuccessCount;
        _state.recordFrameCount = 0;
    }
    ++_state.recordFrameCount;
    if (std::holds_alternative<std::monostate>(reply.dicData)) return;
    if (!ended && _state.recordFrameCount == 50) _state.stepSuccessCount = 0;

    RingSyncRecords& lists = _state.records;
    switch (code) {
        case Code::getTotalStepCode:
            appendRecords(reply, lists.totalStepList, "步数总数据为空");
            break;
        case Code::getActivityDetailCode:
            appendRecords(reply, lists.detailStepList, "步数详细数据为空");
            break;
        case Code::getSleepRecordCode:
            appendRecords(reply, lists.sleepList, "睡眠数据为空");
            break;
        case Code::getDynamicHRRecordCode:
            appendRecords(reply, lists.dynamicHeartList, "动态HR数据为空");
            break;
        case Code::getStaticHRRecordCode:
            appendRecords(reply, lists.staticHeartList, "静态HR数据为空");
            break;
        case Code::getHRVTestRecordCode:
            appendRecords(reply, lists.hrvList, "hrv测试数据为空");
            break;
        case Code::getTemperatureRecordCode:
            appendRecords(reply, lists.temperatureList, "温度数据为空");
            break;
        default:
            appendRecords(reply, lists.spo2List, "血氧数据为空");
            break;
    }
}

void RingNotifyDispatcher::onRealTime(const RingReply& reply) {
    const auto* live = std::get_if<models::DwdDeviceRealtimeActivityData>(&reply.dicData);
    if (live && _state.measureRefresh) {
        try {
            _state.realtimeData = *live;
            _state.measureRefresh();
            if ((_state.measureType == 2 && live->heartRate > 0) ||
                (_state.measureType == 3 && live->bloodOxygen > 0)) {
                qCDebug(lcHardwareLink) << "测量成功,停止接受";
                _state.measureRefresh = nullptr;
                if (_hooks.send)
                    _hooks.send(_sdk.getRealTimeHealthyDatReq(_state.measureType, false, 30));
            }
        } catch (const std::exception& e) {
            qCDebug(lcHardwareLink).noquote()
                << QStringLiteral("转换发生错误 ") + QString::fromUtf8(e.what());
        }
    }
    logReply(QStringLiteral("实时计步数据: "), reply);
}

void RingNotifyDispatcher::onAutoConfig(const RingReply& reply) {
    try {
        const auto* texts = std::get_if<RingTexts>(&reply.dicData);
        if (!texts) throw FrameError(QStringLiteral("setting reply without values"));
        _state.openWorkMode = openWorkModeFromCode(settingNumber(*texts, "openWorkModel"));
        _state.startTime = QTime(settingNumber(*texts, "heartStartHour"),
                                 settingNumber(*texts, "heartStartMinute"));
        _state.endTime =
            QTime(settingNumber(*texts, "heartEndHour"), settingNumber(*texts, "heartEndMinute"));
        const QStringList parts = texts->value(QStringLiteral("weekValue")).split(u'-');
        QList<int> week;
        for (const QString& part : parts) {
            bool ok = false;
            const int value = part.toInt(&ok);
            if (!ok) throw FrameError(QStringLiteral("weekValue part is not a number"));
            week.append(value);
        }
        if (week.size() == 7) _state.weekDays = week;
        _state.intervalTime = settingNumber(*texts, "intervalTime");
        if (_hooks.rebuild) _hooks.rebuild();
    } catch (const std::exception& e) {
        qCDebug(lcHardwareLink).noquote()
            << QStringLiteral("发生错误 ") + QString::fromUtf8(e.what());
    }
    logReply(QStringLiteral("自动采集配置: "), reply);
}

void RingNotifyDispatcher::onDeviceTime(const RingReply& reply) {
    logReply(QStringLiteral("设备时间: "), reply);
    countEndMark(reply);
    const auto* time = std::get_if<RingDeviceTime>(&reply.dicData);
    if (!time || !time->deviceTime) return;
    _state.deviceTime = time->deviceTime;
    qCDebug(lcHardwareLink).noquote()
        << QStringLiteral("现在设备的时间 ") + time->deviceTime->toString(Qt::ISODate);
    if (_hooks.deviceTimeSet) _hooks.deviceTimeSet();
    if (_hooks.rebuild) _hooks.rebuild();
}

}  // namespace hardware
