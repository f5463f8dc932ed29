#include "framework/platform/image_decode.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QImageWriter>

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
    };
    for (const Case& c : cases) {
        const QImage image = framework::decodeImageNow(c.bytes, c.budget);
        EXPECT_EQ(!image.isNull(), c.decoded) << c.name;
        EXPECT_LE(qint64(image.width()) * image.height(), c.budget) << c.name;
    }
}

}  // namespace
