#pragma once

#include <QByteArray>
#include <QColor>
#include <QList>
#include <QRectF>
#include <QSizeF>
#include <optional>

class QPainter;

namespace widgets {

// A barcode as libzint lays it out: the dark rectangles in the symbol's own units and the
// symbol's size, without human-readable text. Any thread.
struct BarcodeVector {
    enum class Kind { code128, qrCode };

    QList<QRectF> bars;
    QSizeF size;

    // None when libzint refuses the data (empty, too long, not encodable).
    static std::optional<BarcodeVector> encode(Kind kind, const QByteArray& data);

    // Fills the bars in `color`, the symbol stretched over `target`.
    void paint(QPainter& painter, const QRectF& target, const QColor& color) const;
};

}  // namespace widgets
