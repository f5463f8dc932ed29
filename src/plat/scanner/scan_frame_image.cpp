#include "plat/scanner/scan_frame_image.h"

#include <cstring>

namespace plat {

namespace {

int samplesPerPixel(ScanFrameFormat::Kind kind) {
    return kind == ScanFrameFormat::Kind::rgb ? 3 : 1;
}

// The high byte of a 16-bit sample stored in host order.
uchar highByte(const uchar* sample) {
    quint16 value = 0;
    std::memcpy(&value, sample, sizeof value);
    return static_cast<uchar>(value >> 8);
}

}  // namespace

QImage scanFrameToImage(const ScanFrameFormat& format, const QByteArray& bytes) {
    if (format.kind == ScanFrameFormat::Kind::other) return {};
    if (format.depth != 1 && format.depth != 8 && format.depth != 16) return {};
    if (format.depth == 1 && format.kind != ScanFrameFormat::Kind::gray) return {};
    if (format.pixelsPerLine <= 0 || format.bytesPerLine <= 0) return {};
    const qint64 samples = qint64(format.pixelsPerLine) * samplesPerPixel(format.kind);
    const qint64 needed = format.depth == 1 ? (samples + 7) / 8 : samples * (format.depth / 8);
    if (format.bytesPerLine < needed) return {};

    qint64 lines = bytes.size() / format.bytesPerLine;
    if (format.lines >= 0) lines = qMin<qint64>(lines, format.lines);
    if (lines <= 0 || lines > kMaxScanPixels / format.pixelsPerLine) return {};

    const bool rgb = format.kind == ScanFrameFormat::Kind::rgb;
    QImage image(format.pixelsPerLine, int(lines),
                 rgb ? QImage::Format_RGB888 : QImage::Format_Grayscale8);
    if (image.isNull()) return {};
    const auto* source = reinterpret_cast<const uchar*>(bytes.constData());
    for (qint64 y = 0; y < lines; ++y) {
        const uchar* in = source + y * format.bytesPerLine;
        uchar* out = image.scanLine(int(y));
        switch (format.depth) {
            case 1:
                for (qint64 x = 0; x < samples; ++x)
                    out[x] = (in[x / 8] & (0x80 >> (x % 8))) ? 0 : 255;
                break;
            case 8:
                std::memcpy(out, in, size_t(samples));
                break;
            default:
                for (qint64 x = 0; x < samples; ++x) out[x] = highByte(in + 2 * x);
        }
    }
    return image;
}

}  // namespace plat
