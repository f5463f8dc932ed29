#include "framework/utils/text_to_color.h"

namespace framework {

namespace {

// The last two characters of the decimal number, padded on the left with `pad` to two.
QString lastTwoDigits(qint64 value, QChar pad) {
    const QString digits = QString::number(value).rightJustified(2, pad);
    return digits.right(2);
}

}  // namespace

quint32 TextToColor::toIntColor(const QString& text) {
    const int shift = text.size() > 5 ? 2 : 4;
    qint64 h = 919;
    for (const QChar c : text) h += qint64(c.unicode()) << shift;
    const qint64 r = (h & 0xFF0000) >> 8;
    const qint64 g = (h & 0xFF00) >> 4;
    const qint64 b = h & 0xFF;
    const QString hex = lastTwoDigits(r, u'9') + lastTwoDigits(g, u'8') + lastTwoDigits(b, u'9');
    bool ok = false;
    const quint32 rgb = hex.toUInt(&ok, 16);
    return ok ? 0xFF000000u | rgb : 0xFF999999u;
}

}  // namespace framework
