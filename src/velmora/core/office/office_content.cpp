#include "velmora/core/office/office_content.h"

#include <QStringList>

#include "framework/core/json/format_error.h"

namespace velmora {

QString xlsxCellTypeText(XlsxCellType type) {
    static const char* const names[] = {"string", "number", "boolean", "date", "error", "empty"};
    return QStringLiteral("XlsxCellType.") + QLatin1String(names[int(type)]);
}

double XlsxCell::toDouble() const {
    bool ok = false;
    const double number = value.trimmed().toDouble(&ok);
    if (!ok) throw framework::FormatError(QStringLiteral("not a number: ") + value);
    return number;
}

QString XlsxSheet::toPlainText() const {
    QStringList lines;
    for (const auto& row : rows) {
        QStringList cells;
        for (const auto& cell : row) cells.append(cell ? cell->value : QString());
        lines.append(cells.join(u'\t'));
    }
    if (omittedRows) {
        lines.append(QStringLiteral("(rows %1–%2 not shown: the sheet's grid exceeds 1,000,000 "
                                    "cells)")
                         .arg(omittedRows->first)
                         .arg(omittedRows->second));
    }
    return lines.join(u'\n');
}

QString PptxSlide::toPlainText() const {
    QString out = text;
    if (notes && !notes->isEmpty()) out += QStringLiteral("\n\n[Notes: ") + *notes + u']';
    return out;
}

}  // namespace velmora
