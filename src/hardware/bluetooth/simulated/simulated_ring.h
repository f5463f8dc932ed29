#pragma once

#include <QByteArray>
#include <QDate>
#include <QList>
#include <QMap>
#include <QString>
#include <optional>

#include "models/devices/ring_seed_month.h"

namespace hardware {

// Misbehaviours a test can switch on; all off by default.
struct SimulatedRingFaults {
    bool pauseEvery50Frames = false;       // a history transfer waits for a continuation (mode 2)
    bool silent = false;                   // nothing is answered
    bool lateReplies = false;              // answers are held until the test releases them
    bool unknownCodes = false;             // a frame with an unknown code precedes every answer
    bool truncatedFrames = false;          // single-frame answers arrive as their code byte alone
    bool badUtf8Name = false;              // the device name is not UTF-8
    bool badBcdByte = false;               // the first record of every history frame has hour 0x1A
    bool duplicates = false;               // every frame arrives twice
    int dropLinkAfterFrames = -1;          // the link drops after this many notified frames
    bool missingCharacteristics = false;   // the ring service lacks its notify characteristic
    bool swappedCharacteristics = false;   // write and notify trade places
    bool dropNextAutoConfigReply = false;  // the next automatic-setting read is not answered
    int autoConfigReplyKind = 0;           // above 0: reads answer with this kind's setting
};

// A ring that answers written request frames with reply frames in the ring's own layouts, from
// a month of history ending on `lastDay`, seeded when it is first asked for (about 1.3 MB, which
// a ring never synced does not hold). A request that is not 16 bytes or whose checksum is wrong is
// ignored, as the device does. History is sent whole on a mode-0 request (unless paused every
// 50 frames) and ends with a two-byte end frame; a delete request (mode 0x99) is acknowledged.
// Not thread-safe; one link at a time.
class SimulatedRing {
public:
    SimulatedRing(QString name, QDate lastDay, qint64 deviceId);

    // The frames that answer one written request, in order.
    QList<QByteArray> answer(const QByteArray& request);

    QString name() const { return _name; }
    const models::RingSeedMonth& history() const;
    // Every well-formed request received, in order.
    const QList<QByteArray>& requests() const { return _requests; }

    SimulatedRingFaults faults;
    int batteryLevel = 86;

private:
    QList<QByteArray> startHistory(quint8 code, int mode);
    QList<QByteArray> historyFrames(quint8 code) const;
    QList<QByteArray> realTime(const QByteArray& request);
    QByteArray single(QByteArray payload) const;

    QString _name;
    QDate _lastDay;
    qint64 _deviceId;
    mutable std::optional<models::RingSeedMonth> _history;
    QList<QByteArray> _requests;
    QList<QByteArray> _pending;  // the rest of a paused transfer
    qint64 _clockOffsetSecs = 0;
    // Bytes 1 to 8 of the automatic-measurement setting of each kind (1 heart rate … 4 HRV).
    QMap<int, QByteArray> _autoConfigs;
};

}  // namespace hardware
