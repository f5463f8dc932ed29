#pragma once

#include <QByteArray>
#include <QCoroTask>
#include <QString>

#include "velmora/core/office/office_content.h"
#include "velmora/core/office/office_reader.h"

namespace velmora {

// Excel workbooks: sheets in the workbook's order, mapped to their parts through
// "xl/_rels/workbook.xml.rels" (by position when it is missing); cells with their shared or
// inline strings, a self-closing cell as an empty one. A sheet's grid keeps at most 1,000,000
// cells, whole rows from the top.
class XlsxReader : public OfficeReader {
public:
    static constexpr qint64 kMaxGridCells = 1000000;

    QCoro::Task<XlsxContent> readFile(QString path);
    QCoro::Task<XlsxContent> readBytes(QByteArray bytes, QString path);
    static XlsxContent parse(const QByteArray& bytes, const QString& path);
};

}  // namespace velmora
