#pragma once

#include <QString>

namespace client {

// A real number as a decimal text that always shows its point: 1 gives "1.0", 0.75 "0.75".
inline QString decimalText(double value) {
    QString text = QString::number(value, 'g', 12);
    if (!text.contains(u'.') && !text.contains(u'e') && !text.contains(u'n')) {
        text += QStringLiteral(".0");
    }
    return text;
}

}  // namespace client
