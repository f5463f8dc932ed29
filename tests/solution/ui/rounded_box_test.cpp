#include "solution/ui/rounded_box.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <QPixmapCache>
#include <cstdlib>

namespace {

struct Look {
    QSize size;
    int radius;
    QColor fill;
    QColor border;
    qreal borderWidth;
    qreal ratio;
};

QImage canvas(QSize size, qreal ratio) {
    QImage image(size * ratio, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(ratio);
    image.fill(QColor(250, 250, 250));
    return image;
}

// The largest difference of one channel between two pictures of one size.
int largestDifference(const QImage& a, const QImage& b) {
    int most = 0;
    for (int y = 0; y < a.height(); ++y) {
        const auto* left = reinterpret_cast<const QRgb*>(a.constScanLine(y));
        const auto* right = reinterpret_cast<const QRgb*>(b.constScanLine(y));
        for (int x = 0; x < a.width(); ++x) {
            for (int shift : {0, 8, 16, 24}) {
                most = std::max(most, std::abs(int((left[x] >> shift) & 0xff) -
                                               int((right[x] >> shift) & 0xff)));
            }
        }
    }
    return most;
}

// The stretched picture must look like the path it replaces: cards, tiles, a translucent
// selected card with a wider line, a box without a line, one too small to stretch, and a
// doubled device.
TEST(RoundedBox, PaintsWhatTheRoundedPathPaints) {
    QColor tint(0x1e, 0x6f, 0xff);
    tint.setAlphaF(0.06f);
    const Look looks[] = {
        {{320, 96}, 12, Qt::white, QColor(0xdd, 0xdd, 0xe3), 1, 1},
        {{180, 72}, 8, QColor(0xf4, 0xf6, 0xfa), QColor(0xcc, 0xd0, 0xd8), 1, 1},
        {{300, 120}, 12, tint, QColor(0x1e, 0x6f, 0xff), 1.5, 1},
        {{200, 60}, 10, QColor(0xee, 0xf2, 0xff), QColor(), 1, 1},
        {{20, 18}, 12, Qt::white, Qt::black, 1, 1},
        {{240, 80}, 12, Qt::white, QColor(0xdd, 0xdd, 0xe3), 1, 2},
    };
    for (const Look& look : looks) {
        QImage direct = canvas(look.size, look.ratio);
        {
            QPainter painter(&direct);
            painter.setRenderHint(QPainter::Antialiasing);
            painter.setPen(look.border.isValid() ? QPen(look.border, look.borderWidth)
                                                 : QPen(Qt::NoPen));
            painter.setBrush(look.fill);
            painter.drawRoundedRect(QRectF(QPointF(0, 0), look.size).adjusted(0.5, 0.5, -0.5, -0.5),
                                    look.radius, look.radius);
        }
        // Twice: drawn into the cache, then from it.
        for (int pass = 0; pass < 2; ++pass) {
            QImage stretched = canvas(look.size, look.ratio);
            {
                QPainter painter(&stretched);
                solution::paintRoundedBox(painter, QRect(QPoint(0, 0), look.size), look.radius,
                                          look.fill, look.border, look.borderWidth);
            }
            EXPECT_LE(largestDifference(direct, stretched), 1)
                << look.size.width() << "x" << look.size.height() << " at " << look.ratio
                << ", pass " << pass;
        }
    }
}

// Two looks never share a cached picture.
TEST(RoundedBox, EachLookHasItsOwnCorners) {
    QPixmapCache::clear();
    QImage first = canvas({120, 60}, 1);
    QImage second = canvas({120, 60}, 1);
    {
        QPainter painter(&first);
        solution::paintRoundedBox(painter, first.rect(), 12, Qt::white, Qt::red);
    }
    {
        QPainter painter(&second);
        solution::paintRoundedBox(painter, second.rect(), 12, Qt::white, Qt::blue);
    }
    EXPECT_EQ(first.pixelColor(60, 0), QColor(Qt::red));
    EXPECT_EQ(second.pixelColor(60, 0), QColor(Qt::blue));
    EXPECT_EQ(second.pixelColor(60, 30), QColor(Qt::white));
}

}  // namespace
