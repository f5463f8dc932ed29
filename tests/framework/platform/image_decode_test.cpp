#include "framework/platform/image_decode.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QImageWriter>
#include <optional>

namespace {

QByteArray encoded(const QImage& image, const char* format) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter(&buffer, format).write(image);
    return bytes;
}

// A GIF whose header names a 4 x 8,192 screen but whose decoded picture is larger than that.
const unsigned char kGifLargerThanItsHeader[] = {
    0x47, 0x49, 0x46, 0x38, 0x39, 0x61, 0x04, 0x00, 0x20, 0x0a, 0x21, 0x00, 0x00, 0x2c, 0x00, 0x00,
    0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
    0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
    0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
    0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x04, 0x00, 0x00, 0x05, 0x3a, 0x3b};

// The PNG with a chunk of `type` and `data` inserted after its header chunk, its checksum right,
// and its length `claimed` (none: the data's).
QByteArray withChunk(QByteArray png, const char* type, const QByteArray& data,
                     std::optional<quint32> claimed = std::nullopt) {
    const quint32 length = claimed.value_or(quint32(data.size()));
    QByteArray chunk;
    for (int shift = 24; shift >= 0; shift -= 8) chunk += char(length >> shift & 0xff);
    const QByteArray body = QByteArray(type, 4) + data;
    quint32 crc = 0xffffffff;
    for (const char byte : body) {
        crc ^= uchar(byte);
        for (int bit = 0; bit < 8; ++bit) crc = crc >> 1 ^ (crc & 1 ? 0xedb88320 : 0);
    }
    crc ^= 0xffffffff;
    chunk += body;
    for (int shift = 24; shift >= 0; shift -= 8) chunk += char(crc >> shift & 0xff);
    constexpr int kAfterHeader = 8 + 25;  // the signature and the header chunk
    png.insert(kAfterHeader, chunk);
    return png;
}

TEST(DecodeImage, APictureOverThePixelBudgetIsRefusedHoweverItsHeaderCountsIt) {
    QImage small(3, 2, QImage::Format_RGB32);
    small.fill(Qt::red);
    const QByteArray gif(reinterpret_cast<const char*>(kGifLargerThanItsHeader),
                         sizeof kGifLargerThanItsHeader);
    struct Case {
        const char* name;
        QByteArray bytes;
        qint64 budget;
        bool decoded;
    };
    const Case cases[] = {
        {"within the budget", encoded(small, "png"), 6, true},
        {"over the budget by its header", encoded(small, "png"), 5, false},
        {"over the budget once decoded", gif, 4, false},
        {"no picture", QByteArray("not a picture"), 100, false},
        {"a PNG with a text chunk", withChunk(encoded(small, "png"), "tEXt", "Title\0x"), 6, true},
        // What the library would allocate before reading: 1.9 GB for a 90-byte file.
        {"a PNG whose chunk claims more bytes than it has",
         withChunk(encoded(small, "png"), "tEXt", "Title\0x", 0x74646174), 6, false},
    };
    for (const Case& c : cases) {
        const QImage image = framework::decodeImageNow(c.bytes, c.budget);
        EXPECT_EQ(!image.isNull(), c.decoded) << c.name;
        EXPECT_LE(qint64(image.width()) * image.height(), c.budget) << c.name;
    }
}

}  // namespace
