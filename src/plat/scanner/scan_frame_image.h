#pragma once

#include <QByteArray>
#include <QImage>

namespace plat {

// The layout of one scanned frame as a scanner driver describes it.
struct ScanFrameFormat {
    enum class Kind { gray, rgb, other };
    Kind kind = Kind::gray;
    int bytesPerLine = 0;
    int pixelsPerLine = 0;
    int lines = -1;  // -1: as many whole lines as the bytes hold
    int depth = 8;   // 1, 8 or 16 bits per sample; 16-bit samples in host byte order
};

// Frames above this many pixels are refused (an A3 page at 1200 dpi fits).
inline constexpr qint64 kMaxScanPixels = 100'000'000;

// The frame's bytes as an image: grey frames become Grayscale8 (1-bit frames expanded, a set bit
// black), RGB frames RGB888; 16-bit samples keep their high byte. A short last line is dropped.
// A null image for any other kind or depth, a line shorter than its pixels, no whole line, or
// more than kMaxScanPixels. Any thread.
QImage scanFrameToImage(const ScanFrameFormat& format, const QByteArray& bytes);

}  // namespace plat
