#include "hardware/bluetooth/simulated/simulated_ring.h"

#include <QDateTime>
#include <QStringList>
#include <cmath>
#include <utility>

#include "framework/core/clock.h"
#include "hardware/bluetooth/rc_ring/sdk/ble_rc_ring_sdk.h"

namespace hardware {

namespace {

constexpr int kRequestSize = 16;
constexpr int kFramePause = 50;
constexpr quint8 kDeleteByte = 0x99;

void putByte(QByteArray& bytes, int at, qint64 value) {
    if (bytes.size() <= at) bytes.resize(at + 1, '\0');
    bytes[at] = static_cast<char>(value & 0xFF);
}

void putLe(QByteArray& bytes, int at, qint64 value, int count) {
    for (int i = 0; i < count; ++i) putByte(bytes, at + i, value >> (8 * i));
}

// The six BCD time bytes of a local time (two-digit year).
void putTime(QByteArray& bytes, int at, const QDateTime& time, bool dateOnly = false) {
    const QDate d = time.date();
    const QTime t = time.time();
    const int fields[] = {d.year() % 100, d.month(), d.day(), t.hour(), t.minute(), t.second()};
    for (int i = 0; i < (dateOnly ? 3 : 6); ++i) {
        putByte(bytes, at + i, BleRcRingSdk::getTimeValue(fields[i]));
    }
}

QDateTime localOf(qint64 epochMs) { return QDateTime::fromMSecsSinceEpoch(epochMs); }

void putSeries(QByteArray& bytes, int at, const QString& values) {
    const QStringList parts = values.split(u',', Qt::SkipEmptyParts);
    for (int i = 0; i < parts.size(); ++i) putByte(bytes, at + i, parts[i].toInt());
}

// Records of `size` bytes, `perFrame` to a frame, each starting with the code and its index.
template <class Record, class Fill>
QList<QByteArray> packed(quint8 code, const QList<Record>& records, int size, int perFrame,
                         Fill fill) {
    QList<QByteArray> frames;
    for (int first = 0; first < records.size(); first += perFrame) {
        QByteArray frame;
        for (int k = 0; k < perFrame && first + k < records.size(); ++k) {
            QByteArray record(size, '\0');
            putByte(record, 0, code);
            putByte(record, 1, (first + k) % 100);
            fill(record, records[first + k]);
            frame.append(record);
        }
        frames.append(frame);
    }
    return frames;
}

}  // namespace

SimulatedRing::SimulatedRing(QString name, QDate lastDay, qint64 deviceId)
    : _name(std::move(name)), _lastDay(lastDay), _deviceId(deviceId) {
    // Every kind measures from 08:00 to 22:00 on every day: heart rate and temperature every 30
    // minutes, SpO2 and HRV every 60.
    _autoConfigs = {{1, QByteArray::fromHex("02080022007f1e00")},
                    {2, QByteArray::fromHex("02080022007f3c00")},
                    {3, QByteArray::fromHex("02080022007f1e00")},
                    {4, QByteArray::fromHex("02080022007f3c00")}};
}

QByteArray SimulatedRing::single(QByteArray payload) const {
    if (faults.truncatedFrames) return payload.left(1);
    payload.resize(kRequestSize, '\0');
    return payload;
}

QList<QByteArray> SimulatedRing::answer(const QByteArray& request) {
    if (request.size() != kRequestSize) return {};
    int sum = 0;
    for (int i = 0; i < kRequestSize - 1; ++i) sum += static_cast<quint8>(request[i]);
    if ((sum & 0xFF) != static_cast<quint8>(request[kRequestSize - 1])) return {};
    _requests.append(request);
    if (faults.silent) return {};

    const auto code = static_cast<quint8>(request[0]);
    const int mode = static_cast<quint8>(request[1]);
    QList<QByteArray> frames;
    switch (code) {
        case 0x01: {  // set the clock
            auto field = [&request](int at) {
                const auto b = static_cast<quint8>(request[at]);
                return (b >> 4) * 10 + (b & 0x0F);
            };
            const QDateTime set(QDate(2000 + field(1), field(2), field(3)),
                                QTime(field(4), field(5), field(6)));
            if (set.isValid()) _clockOffsetSecs = framework::Clock::now().secsTo(set);
            frames.append(single(QByteArray::fromHex("0100")));
            break;
        }
        case 0x09:
        case 0x28:
            frames = realTime(request);
            break;
        case 0x12:
            frames.append(single(QByteArray(1, '\x12')));
            break;
        case 0x13: {
            QByteArray reply(1, '\x13');
            putByte(reply, 1, batteryLevel);
            frames.append(single(reply));
            break;
        }
        case 0x2A:
            _autoConfigs[static_cast<quint8>(request[9])] = request.mid(1, 8);
            frames.append(single(QByteArray(1, '\x2A')));
            break;
        case 0x2B: {
            if (std::exchange(faults.dropNextAutoConfigReply, false)) break;
            const int kind = faults.autoConfigReplyKind > 0 ? faults.autoConfigReplyKind : mode;
            frames.append(
                single(QByteArray(1, '\x2B') + _autoConfigs.value(kind, QByteArray(8, '\0'))));
            break;
        }
        case 0x3E: {
            QByteArray name = faults.badUtf8Name ? QByteArray("\xFF\xFEring") : _name.toUtf8();
            QByteArray reply = QByteArray(1, '\x3E') + name.left(kRequestSize - 3);
            reply.append(2, '\0');
            frames.append(faults.truncatedFrames ? reply.left(1) : reply);
            break;
        }
        case 0x41: {
            QByteArray reply(1, '\x41');
            putTime(reply, 1, framework::Clock::now().addSecs(_clockOffsetSecs));
            putByte(reply, 9, 0x12);
            frames.append(single(reply));
            break;
        }
        case 0x51:
        case 0x52:
        case 0x53:
        case 0x54:
        case 0x55:
        case 0x56:
        case 0x62:
        case 0x66:
            frames = startHistory(code, mode);
            break;
        default:
            break;
    }
    if (frames.isEmpty()) return frames;
    if (faults.unknownCodes) frames.prepend(QByteArray::fromHex("ee0102"));
    if (faults.duplicates) {
        QList<QByteArray> twice;
        for (const auto& f : frames) twice << f << f;
        frames = twice;
    }
    return frames;
}

QList<QByteArray> SimulatedRing::realTime(const QByteArray& request) {
    const auto code = static_cast<quint8>(request[0]);
    const int kind = static_cast<quint8>(request[1]);
    const bool on = request[code == 0x09 ? 1 : 2] != 0;
    auto activity = [](int heartRate, int spo2) {
        QByteArray frame(25, '\0');
        putByte(frame, 0, 0x09);
        putLe(frame, 1, 1234, 4);
        putLe(frame, 5, 5678, 4);
        putLe(frame, 9, 910, 4);
        putLe(frame, 13, 600, 4);
        putByte(frame, 21, heartRate);
        putLe(frame, 22, 365, 2);
        putByte(frame, 24, spo2);
        return frame;
    };
    QList<QByteArray> frames;
    if (code == 0x09) {
        if (on) frames.append(activity(0, 0));
        return frames;
    }
    QByteArray ack(1, '\x28');
    putByte(ack, 1, kind);
    frames.append(single(ack));
    if (on) {
        frames.append(activity(0, 0));
        frames.append(kind == 3 ? activity(0, 97) : activity(72, 0));
    }
    return frames;
}

QList<QByteArray> SimulatedRing::startHistory(quint8 code, int mode) {
    if (mode == kDeleteByte) {
        QByteArray ack(1, static_cast<char>(code));
        putByte(ack, 1, kDeleteByte);
        return {single(ack)};
    }
    if (mode == 0) {
        _pending = historyFrames(code);
        QByteArray end(1, static_cast<char>(code));
        end.append('\xFF');
        _pending.append(end);
    }
    if (mode != 0 && mode != 2) return {};
    if (_pending.isEmpty() || static_cast<quint8>(_pending.first()[0]) != code) return {};
    const qsizetype count = faults.pauseEvery50Frames
                                ? std::min<qsizetype>(kFramePause, _pending.size())
                                : _pending.size();
    QList<QByteArray> out = _pending.mid(0, count);
    _pending.remove(0, count);
    return out;
}

const models::RingSeedMonth& SimulatedRing::history() const {
    if (!_history) _history = models::ringSeedMonth(_lastDay, _deviceId);
    return *_history;
}

QList<QByteArray> SimulatedRing::historyFrames(quint8 code) const {
    const models::RingSeedMonth& h = history();
    QList<QByteArray> frames;
    switch (code) {
        case 0x51:
            frames = packed(code, h.totalSteps, 26, 5, [](QByteArray& b, const auto& r) {
                putTime(b, 2, localOf(r.recordTime), true);
                putLe(b, 5, r.totalStep, 4);
                putLe(b, 9, r.exerciseTime, 4);
                putLe(b, 13, std::llround(r.distance * 100), 4);
                putLe(b, 17, std::llround(r.calories * 100), 4);
                putByte(b, 21, r.goal);
            });
            break;
        case 0x52:
            frames = packed(code, h.detailSteps, 25, 5, [](QByteArray& b, const auto& r) {
                putTime(b, 3, localOf(r.recordTime));
                putLe(b, 9, r.totalStep, 2);
                putLe(b, 11, std::llround(r.calories * 100), 2);
                putLe(b, 13, std::llround(r.distance * 100), 2);
                putSeries(b, 15, r.arraySteps);
            });
            break;
        case 0x53:
            // One record of one-minute codes to a 130-byte frame.
            frames = packed(code, h.sleep, 130, 1, [](QByteArray& b, const auto& r) {
                putTime(b, 3, localOf(r.recordTime));
                const QStringList parts = r.arraySleepQuality.split(u',', Qt::SkipEmptyParts);
                putByte(b, 9, parts.size());
                putSeries(b, 10, r.arraySleepQuality);
            });
            break;
        case 0x54:
            frames = packed(code, h.dynamicHeart, 24, 5, [](QByteArray& b, const auto& r) {
                putTime(b, 3, localOf(r.recordTime));
                putSeries(b, 9, r.arrayDynamicHR);
            });
            break;
        case 0x55:
            frames = packed(code, h.staticHeart, 10, 13, [](QByteArray& b, const auto& r) {
                putTime(b, 3, localOf(r.recordTime));
                putByte(b, 9, r.onceHeartValue);
            });
            break;
        case 0x56:
            frames = packed(code, h.hrv, 15, 8, [](QByteArray& b, const auto& r) {
                putTime(b, 3, localOf(r.recordTime));
                putByte(b, 9, r.hrv);
                putByte(b, 10, r.vascularAging);
                putByte(b, 11, r.heartRate);
                putByte(b, 12, r.stress);
                putByte(b, 13, r.highBloodPressure);
                putByte(b, 14, r.lowBloodPressure);
            });
            break;
        case 0x62:
            frames = packed(code, h.temperature, 11, 11, [](QByteArray& b, const auto& r) {
                putTime(b, 3, localOf(r.recordTime));
                putLe(b, 9, std::llround(r.temperature * 10), 2);
            });
            break;
        case 0x66: {
            // A three-byte head (code, counter) before records of ten bytes without code.
            constexpr int kPerFrame = 12;
            for (int first = 0; first < h.spo2.size(); first += kPerFrame) {
                QByteArray frame(3, '\0');
                putByte(frame, 0, code);
                putLe(frame, 1, first / kPerFrame, 2);
                for (int k = 0; k < kPerFrame && first + k < h.spo2.size(); ++k) {
                    QByteArray record(10, '\0');
                    putTime(record, 0, localOf(h.spo2[first + k].recordTime));
                    putByte(record, 6, h.spo2[first + k].bloodOxygen);
                    frame.append(record);
                }
                frames.append(frame);
            }
            break;
        }
        default:
            break;
    }
    if (faults.badBcdByte) {
        // The day of a daily total, the hour of any other first record.
        const int at = code == 0x51 ? 4 : 6;
        for (auto& frame : frames) {
            if (frame.size() > at) frame[at] = '\x1A';
        }
    }
    return frames;
}

}  // namespace hardware
