#include "hardware/bluetooth/rc_ring/sdk/ring_record_time.h"

#include <QRegularExpression>

#include "hardware/bluetooth/rc_ring/sdk/ble_rc_ring_sdk.h"
#include "hardware/bluetooth/rc_ring/sdk/frame_reader.h"

namespace hardware {

namespace {

QString field(const FrameReader& frame, int offset, RingTimeForm form) {
    const quint8 b = frame.byte(offset);
    return form == RingTimeForm::nibble ? BleRcRingSdk::bcd2String(b)
                                        : BleRcRingSdk::byteToHexString(b);
}

// QDate(y, 1, 1) moved by the month and day counts, so out-of-range fields carry over.
std::optional<QDateTime> carried(int year, int month, int day, qint64 seconds) {
    const QDate date = QDate(year, 1, 1).addMonths(month - 1).addDays(day - 1);
    if (!date.isValid()) return std::nullopt;
    return QDateTime(date, QTime(0, 0)).addSecs(seconds);
}

}  // namespace

QString ringRecordDateText(const FrameReader& frame, int offset, RingTimeForm form) {
    return QStringLiteral("20") + field(frame, offset, form) + u'-' +
           field(frame, offset + 1, form) + u'-' + field(frame, offset + 2, form);
}

QString ringRecordTimeText(const FrameReader& frame, int offset, RingTimeForm form) {
    return ringRecordDateText(frame, offset, form) + u' ' + field(frame, offset + 3, form) + u':' +
           field(frame, offset + 4, form) + u':' + field(frame, offset + 5, form);
}

std::optional<QDateTime> parseRingRecordTime(const QString& text, QString* error) {
    static const QRegularExpression layout(
        QStringLiteral("^([0-9]{4,6})-([0-9]{2})-([0-9]{2}) ([0-9]{2}):([0-9]{2}):([0-9]{2})$"));
    const QRegularExpressionMatch m = layout.match(text);
    std::optional<QDateTime> time;
    if (m.hasMatch()) {
        const qint64 seconds = m.captured(4).toLongLong() * 3600 + m.captured(5).toLongLong() * 60 +
                               m.captured(6).toLongLong();
        time =
            carried(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt(), seconds);
    }
    if (!time && error) *error = QStringLiteral("Invalid date format ") + text;
    return time;
}

std::optional<QDateTime> parseRingRecordDate(const QString& text, QString* error) {
    static const QRegularExpression layout(QStringLiteral("^([0-9]{4,6})-([0-9]{2})-([0-9]{2})$"));
    const QRegularExpressionMatch m = layout.match(text);
    std::optional<QDateTime> time;
    if (m.hasMatch()) {
        time = carried(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt(), 0);
    }
    if (!time && error) *error = QStringLiteral("Invalid date format ") + text;
    return time;
}

}  // namespace hardware
