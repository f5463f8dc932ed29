#include "widgets/visual/barcode_vector.h"

#include <zint.h>

#include <QPainter>
#include <memory>

namespace widgets {

std::optional<BarcodeVector> BarcodeVector::encode(Kind kind, const QByteArray& data) {
    if (data.isEmpty()) return std::nullopt;
    const std::unique_ptr<zint_symbol, decltype(&ZBarcode_Delete)> symbol(ZBarcode_Create(),
                                                                          &ZBarcode_Delete);
    if (!symbol) return std::nullopt;
    symbol->symbology = kind == Kind::code128 ? BARCODE_CODE128 : BARCODE_QRCODE;
    symbol->show_hrt = 0;
    symbol->input_mode = kind == Kind::qrCode ? UNICODE_MODE : DATA_MODE;
    const int status = ZBarcode_Encode_and_Buffer_Vector(
        symbol.get(), reinterpret_cast<const unsigned char*>(data.constData()), int(data.size()),
        0);
    if (status >= ZINT_ERROR || !symbol->vector) return std::nullopt;
    BarcodeVector out;
    out.size = QSizeF(symbol->vector->width, symbol->vector->height);
    for (const zint_vector_rect* r = symbol->vector->rectangles; r; r = r->next) {
        if (r->colour == -1) out.bars.append(QRectF(r->x, r->y, r->width, r->height));
    }
    if (out.bars.isEmpty() || out.size.isEmpty()) return std::nullopt;
    return out;
}

void BarcodeVector::paint(QPainter& painter, const QRectF& target, const QColor& color) const {
    painter.save();
    painter.setPen(Qt::NoPen);
    painter.setBrush(color);
    const double sx = target.width() / size.width();
    const double sy = target.height() / size.height();
    for (const QRectF& bar : bars) {
        painter.drawRect(QRectF(target.x() + bar.x() * sx, target.y() + bar.y() * sy,
                                bar.width() * sx, bar.height() * sy));
    }
    painter.restore();
}

}  // namespace widgets
