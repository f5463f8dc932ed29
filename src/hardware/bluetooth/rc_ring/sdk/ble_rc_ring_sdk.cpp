#include "hardware/bluetooth/rc_ring/sdk/ble_rc_ring_sdk.h"

#include "hardware/hardware_logging.h"

namespace hardware {

namespace {

constexpr int kFrameSize = 16;

QByteArray newFrame(quint8 code) {
    QByteArray frame(kFrameSize, '\0');
    frame[0] = static_cast<char>(code);
    return frame;
}

void put(QByteArray& frame, int index, int value) {
    frame[index] = static_cast<char>(value & 0xFF);
}

void putLe16(QByteArray& frame, int index, int value) {
    put(frame, index, value);
    put(frame, index + 1, value >> 8);
}

QByteArray sealed(QByteArray frame) {
    int sum = 0;
    for (int i = 0; i < kFrameSize - 1; ++i) sum += static_cast<quint8>(frame[i]);
    put(frame, kFrameSize - 1, sum);
    return frame;
}

// Year, month, day and, unless dateOnly, the clock into bytes 4 on, as the caller gave them
// (local time). An invalid time writes nothing: the frame still goes out with zero bytes.
void insertDate(QByteArray& frame, const QDate& date, std::optional<QTime> clock) {
    if (!date.isValid() || (clock && !clock->isValid())) {
        qCDebug(lcHardwareCodec) << "_insertDateValueNoH 插入时间出现错误";
        return;
    }
    put(frame, 4, BleRcRingSdk::getTimeValue(date.year()));
    put(frame, 5, BleRcRingSdk::getTimeValue(date.month()));
    put(frame, 6, BleRcRingSdk::getTimeValue(date.day()));
    if (!clock) {
        qCDebug(lcHardwareCodec).noquote() << QStringLiteral("现在时间 %1-%2-%3")
                                                  .arg(date.year())
                                                  .arg(date.month())
                                                  .arg(date.day());
        return;
    }
    put(frame, 7, BleRcRingSdk::getTimeValue(clock->hour()));
    put(frame, 8, BleRcRingSdk::getTimeValue(clock->minute()));
    put(frame, 9, BleRcRingSdk::getTimeValue(clock->second()));
    qCDebug(lcHardwareCodec).noquote() << QStringLiteral("现在时间DATE %1-%2-%3 %4:%5:%6")
                                              .arg(date.year())
                                              .arg(date.month())
                                              .arg(date.day())
                                              .arg(clock->hour())
                                              .arg(clock->minute())
                                              .arg(clock->second());
}

QByteArray historyReq(quint8 code, int mode, const std::optional<QDateTime>& time) {
    QByteArray frame = newFrame(code);
    put(frame, 1, mode);
    if (time) insertDate(frame, time->date(), time->time());
    return sealed(frame);
}

}  // namespace

quint8 BleRcRingSdk::getTimeValue(int value) {
    return static_cast<quint8>(QString::number(value).toLongLong(nullptr, 16) & 0xFF);
}

QByteArray BleRcRingSdk::setDeviceTimeReq(const QDateTime& time) const {
    // Whole hours, truncated towards zero: UTC+5:30 sends 5.
    const int hours = time.offsetFromUtc() / 3600;
    qCDebug(lcHardwareCodec).noquote() << QStringLiteral("时间：%1").arg(hours);
    QByteArray frame = newFrame(0x01);
    const QDate date = time.date();
    const QTime clock = time.time();
    put(frame, 1, getTimeValue(date.year()));
    put(frame, 2, getTimeValue(date.month()));
    put(frame, 3, getTimeValue(date.day()));
    put(frame, 4, getTimeValue(clock.hour()));
    put(frame, 5, getTimeValue(clock.minute()));
    put(frame, 6, getTimeValue(clock.second()));
    put(frame, 8, hours);
    return sealed(frame);
}

QByteArray BleRcRingSdk::getRealTimeStepReq(bool enabled, bool extraEnabled) const {
    QByteArray frame = newFrame(0x09);
    put(frame, 1, enabled ? 1 : 0);
    put(frame, 2, extraEnabled ? 1 : 0);
    return sealed(frame);
}

QByteArray BleRcRingSdk::resetReq() const { return sealed(newFrame(0x12)); }

QByteArray BleRcRingSdk::getDeviceBatteryLevelReq() const { return sealed(newFrame(0x13)); }

QByteArray BleRcRingSdk::getRealTimeHealthyDatReq(int kind, bool enabled, int seconds) const {
    QByteArray frame = newFrame(0x28);
    put(frame, 1, kind);
    put(frame, 2, enabled ? 1 : 0);
    putLe16(frame, 4, seconds);
    return sealed(frame);
}

QByteArray BleRcRingSdk::setAutomaticHRMonitoringReq(OpenWorkMode workMode, int intervalMinutes,
                                                     int startHour, int startMinute, int endHour,
                                                     int endMinute, int weekMask,
                                                     AutoMode kind) const {
    QByteArray frame = newFrame(0x2A);
    put(frame, 1, static_cast<int>(workMode));
    put(frame, 2, getTimeValue(startHour));
    put(frame, 3, getTimeValue(startMinute));
    put(frame, 4, getTimeValue(endHour));
    put(frame, 5, getTimeValue(endMinute));
    put(frame, 6, weekMask);
    putLe16(frame, 7, intervalMinutes);
    put(frame, 9, static_cast<int>(kind));
    return sealed(frame);
}

QByteArray BleRcRingSdk::getAutomaticReq(AutoMode kind) const {
    QByteArray frame = newFrame(0x2B);
    put(frame, 1, static_cast<int>(kind));
    return sealed(frame);
}

QByteArray BleRcRingSdk::getDeviceTimeReq() const { return sealed(newFrame(0x41)); }

QByteArray BleRcRingSdk::getTotalActivityDataWithModeReq(int mode, std::optional<QDate> date) {
    isDeleteTotalStep = mode == kDeleteMode;
    QByteArray frame = newFrame(0x51);
    put(frame, 1, mode);
    if (date) insertDate(frame, *date, std::nullopt);
    return sealed(frame);
}

QByteArray BleRcRingSdk::getDetailActivityDataWithModeReq(int mode, std::optional<QDateTime> time) {
    isDeleteActivityDetail = mode == kDeleteMode;
    return historyReq(0x52, mode, time);
}

QByteArray BleRcRingSdk::getDetailSleepDataWithModeReq(int mode,
                                                       std::optional<QDateTime> time) const {
    return historyReq(0x53, mode, time);
}

QByteArray BleRcRingSdk::getDynamicHRWithModeReq(int mode, std::optional<QDateTime> time) {
    isDeleteDynamicHR = mode == kDeleteMode;
    return historyReq(0x54, mode, time);
}

QByteArray BleRcRingSdk::getStaticHRWithModeReq(int mode, std::optional<QDateTime> time) {
    isDeleteStaticHR = mode == kDeleteMode;
    return historyReq(0x55, mode, time);
}

QByteArray BleRcRingSdk::getHRVDataWithModeReq(int mode, std::optional<QDateTime> time) {
    isReadHrv = mode != kDeleteMode;
    return historyReq(0x56, mode, time);
}

QByteArray BleRcRingSdk::getTemperatureHistoryDataReq(int mode, std::optional<QDateTime> time) {
    isDeleteTemperature = mode == kDeleteMode;
    return historyReq(0x62, mode, time);
}

QByteArray BleRcRingSdk::getSpo2DataReq(int mode, std::optional<QDateTime> time) const {
    return historyReq(0x66, mode, time);
}

}  // namespace hardware
