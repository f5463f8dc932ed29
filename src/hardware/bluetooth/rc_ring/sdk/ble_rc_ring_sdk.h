#pragma once

#include <QByteArray>
#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <optional>

#include "hardware/bluetooth/rc_ring/sdk/ring_modes.h"
#include "hardware/bluetooth/rc_ring/sdk/ring_reply.h"

namespace hardware {

// The ring and band codec: builders of the 16-byte request frames, the per-kind mode flags
// the reply dispatcher reads, and the parsers of reply frames. One instance for the process,
// used on the UI thread only.
//
// Every builder returns a new frame: byte 0 the command code, bytes 1 to 14 the payload (an
// integer stored into a byte keeps its low 8 bits), byte 15 the low 8 bits of the sum of bytes
// 0 to 14. Builders never validate arguments and never throw.
//
// Parsers keep no state and test no checksum. A frame too short for the bytes a single-frame
// parser reads, or a device name that is not UTF-8, throws FrameError and gives no result.
// History parsers read whole records only; a record whose time does not parse is logged and
// skipped. Records carry the caller's device id and `update` false.
class BleRcRingSdk {
public:
    BleRcRingSdk() = default;
    BleRcRingSdk(const BleRcRingSdk&) = delete;
    BleRcRingSdk& operator=(const BleRcRingSdk&) = delete;

    // The history mode that asks the device to delete the stored records of a kind (byte 0x99).
    static constexpr int kDeleteMode = -103;

    const QString serviceUuid = QStringLiteral("0000fff0-0000-1000-8000-00805f9b34fb");
    const QStringList characteristicUuids = {
        QStringLiteral("0000fff6-0000-1000-8000-00805f9b34fb"),
        QStringLiteral("0000fff7-0000-1000-8000-00805f9b34fb")};

    // Set by the history builders from their mode: a delete flag is true when the mode is
    // kDeleteMode (153 writes the same byte but reads); isReadHrv has the opposite sense.
    bool isDeleteTotalStep = false;
    bool isDeleteActivityDetail = false;
    bool isDeleteStaticHR = false;
    bool isDeleteDynamicHR = false;
    bool isDeleteTemperature = false;
    bool isReadHrv = false;

    // The BCD field of a calendar or clock value: its decimal text read as hexadecimal, low 8
    // bits kept (59 gives 0x59, 2025 gives 0x25).
    static quint8 getTimeValue(int value);

    QByteArray setDeviceTimeReq(const QDateTime& time) const;
    QByteArray getRealTimeStepReq(bool enabled, bool extraEnabled) const;
    QByteArray resetReq() const;
    QByteArray getDeviceBatteryLevelReq() const;
    // kind: 2 heart rate, 3 SpO2.
    QByteArray getRealTimeHealthyDatReq(int kind, bool enabled, int seconds) const;
    QByteArray setAutomaticHRMonitoringReq(OpenWorkMode workMode, int intervalMinutes,
                                           int startHour, int startMinute, int endHour,
                                           int endMinute, int weekMask, AutoMode kind) const;
    QByteArray getAutomaticReq(AutoMode kind) const;
    QByteArray getDeviceTimeReq() const;

    // History requests: mode 0 starts a transfer from the given time, 2 continues it,
    // kDeleteMode deletes; without a time the time stamp bytes stay zero.
    QByteArray getTotalActivityDataWithModeReq(int mode, std::optional<QDate> date = {});
    QByteArray getDetailActivityDataWithModeReq(int mode, std::optional<QDateTime> time = {});
    QByteArray getDetailSleepDataWithModeReq(int mode, std::optional<QDateTime> time = {}) const;
    QByteArray getDynamicHRWithModeReq(int mode, std::optional<QDateTime> time = {});
    QByteArray getStaticHRWithModeReq(int mode, std::optional<QDateTime> time = {});
    QByteArray getHRVDataWithModeReq(int mode, std::optional<QDateTime> time = {});
    QByteArray getTemperatureHistoryDataReq(int mode, std::optional<QDateTime> time = {});
    QByteArray getSpo2DataReq(int mode, std::optional<QDateTime> time = {}) const;

    // Byte texts of the replies: nibbles as decimals (0x5A gives "510"), two upper-case hex
    // digits, the seven low bits from bit 0 joined by "-", and the unsigned little-endian value
    // of exactly four bytes ("" for any other count).
    static QString bcd2String(quint8 b);
    static QString byteToHexString(quint8 b);
    static QString getByteString(quint8 b);
    static QString get4DataValue(const QByteArray& bytes);

    // Single-frame replies.
    static RingReply convertTimeSuccessfulRes(const QByteArray& frame);
    static RingReply convertDeviceInfoRes(const QByteArray& frame);
    static RingReply convertDeviceBatteryRes(const QByteArray& frame);
    static RingReply convertSensorDataResNew(const QByteArray& frame);
    static RingReply convertDeviceAddressRes(const QByteArray& frame);
    static RingReply convertDeviceVersionRes(const QByteArray& frame);
    static RingReply convertRealTimeHealthyDataReqRes(const QByteArray& frame);
    static RingReply getAutoHeart(const QByteArray& frame);
    static RingReply convertDeviceNameRes(const QByteArray& frame);
    static RingReply convertDeviceTimeRes(const QByteArray& frame);
    static RingReply convertUserInfoRes(const QByteArray& frame);
    // An acknowledgment without payload under the given data type (code unKnown); the HRV
    // delete acknowledgment is "72" under the HRV code.
    static RingReply setMethodSuccessful(const QString& dataType);
    static RingReply convertDeleteHrvRes();

    // Replies carrying records of the device with the given server id.
    static RingReply convertActivityDataBean(const QByteArray& frame, qint64 deviceId);
    static RingReply convertTotalStepDataBean(const QByteArray& frame, qint64 deviceId);
    static RingReply convertActivityDetailDataBean(const QByteArray& frame, qint64 deviceId);
    static RingReply convertSleepDataBean(const QByteArray& frame, qint64 deviceId);
    static RingReply convertHeartDataBean(const QByteArray& frame, qint64 deviceId);
    static RingReply convertOnceHeartDataBean(const QByteArray& frame, qint64 deviceId);
    static RingReply convertHrvTestDataBean(const QByteArray& frame, qint64 deviceId);
    static RingReply convertTempDataBean(const QByteArray& frame, qint64 deviceId);
    static RingReply convertSpo2DataBean(const QByteArray& frame, qint64 deviceId);
};

}  // namespace hardware
