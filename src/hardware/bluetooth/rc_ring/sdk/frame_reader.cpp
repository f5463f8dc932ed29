#include "hardware/bluetooth/rc_ring/sdk/frame_reader.h"

namespace hardware {

void FrameReader::require(int offset, int count) const {
    if (offset < 0 || count < 0 || offset > size() - count) {
        throw FrameError(QStringLiteral("frame of %1 bytes has no bytes %2 to %3")
                             .arg(size())
                             .arg(offset)
                             .arg(offset + count - 1));
    }
}

quint8 FrameReader::byte(int offset) const {
    require(offset, 1);
    return static_cast<quint8>(frame_[offset]);
}

quint32 FrameReader::unsignedLe(int offset, int count) const {
    require(offset, count);
    quint32 value = 0;
    for (int i = count - 1; i >= 0; --i)
        value = (value << 8) | static_cast<quint8>(frame_[offset + i]);
    return value;
}

qint16 FrameReader::signed16Le(int offset) const {
    return static_cast<qint16>(static_cast<quint16>(unsignedLe(offset, 2)));
}

QByteArray FrameReader::bytes(int offset, int count) const {
    require(offset, count);
    return frame_.mid(offset, count);
}

}  // namespace hardware
