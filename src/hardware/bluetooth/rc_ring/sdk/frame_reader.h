#pragma once

#include <QByteArray>
#include <QString>
#include <stdexcept>

namespace hardware {

// A reply frame that is too short for what its parser reads, or whose bytes do not decode.
class FrameError : public std::runtime_error {
public:
    explicit FrameError(const QString& message) : std::runtime_error(message.toStdString()) {}
};

// Bounds-checked reads of one reply frame; every read outside the frame throws FrameError, so
// no parser touches bytes a peripheral did not send.
class FrameReader {
public:
    explicit FrameReader(const QByteArray& frame) : frame_(frame) {}

    int size() const { return static_cast<int>(frame_.size()); }
    bool has(int offset) const { return offset >= 0 && offset < size(); }
    quint8 byte(int offset) const;
    quint8 last() const { return byte(size() - 1); }
    // Unsigned little-endian over `count` bytes (at most 4) from offset.
    quint32 unsignedLe(int offset, int count) const;
    qint16 signed16Le(int offset) const;
    // `count` bytes from offset.
    QByteArray bytes(int offset, int count) const;

private:
    void require(int offset, int count) const;

    QByteArray frame_;
};

}  // namespace hardware
