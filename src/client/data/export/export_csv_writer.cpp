#include "client/data/export/export_csv_writer.h"

#include <QDateTime>
#include <QLocale>
#include <cmath>

#include "framework/core/utils/csv_field.h"

namespace client {

namespace {

QString numberText(double value) {
    if (std::isnan(value)) return QStringLiteral("NaN");
    if (std::isinf(value))
        return value > 0 ? QStringLiteral("Infinity") : QStringLiteral("-Infinity");
    if (value == std::trunc(value)) {
        return std::fabs(value) < 9007199254740992.0 ? QString::number(qint64(value))
                                                     : QString::number(value, 'f', 0);
    }
    return QString::number(value, 'g', QLocale::FloatingPointShortest);
}

}  // namespace

QString ExportCsvWriter::guardFormula(const QString& text) {
    if (text.isEmpty() || text == QLatin1String("-")) return text;
    const QChar first = text.front();
    const bool risky = first == u'=' || first == u'+' || first == u'-' || first == u'@' ||
                       first == u'\t' || first == u'\r';
    if (!risky) return text;
    bool number = false;
    text.toDouble(&number);
    return number ? text : QStringLiteral("'") + text;
}

QString ExportCsvWriter::cellToText(const QVariant& value) {
    switch (value.typeId()) {
        case QMetaType::UnknownType:
            return {};
        case QMetaType::Bool:
            return value.toBool() ? QStringLiteral("true") : QStringLiteral("false");
        case QMetaType::Int:
        case QMetaType::LongLong:
            return QString::number(value.toLongLong());
        case QMetaType::UInt:
        case QMetaType::ULongLong:
            return QString::number(value.toULongLong());
        case QMetaType::Double:
        case QMetaType::Float:
            return numberText(value.toDouble());
        case QMetaType::QDateTime:
            return value.toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz"));
        default:
            return guardFormula(value.toString());
    }
}

namespace {

void appendLine(QByteArray& out, QString& line, const QList<QVariant>& row) {
    line.clear();
    for (qsizetype i = 0; i < row.size(); ++i) {
        if (i > 0) line += u',';
        line += framework::csvQuoted(ExportCsvWriter::cellToText(row[i]));
    }
    line += u'\n';
    out += line.toUtf8();
}

template <class Row>
QByteArray encodeTable(const QList<models::ExportColumn>& columns, const QList<Row>& rows) {
    QByteArray out("\xEF\xBB\xBF");
    QString line;
    QList<QVariant> header;
    header.reserve(columns.size());
    for (const models::ExportColumn& column : columns) header.append(column.displayName);
    appendLine(out, line, header);
    for (const Row& row : rows) appendLine(out, line, models::excelRowOf(columns, row.values));
    return out;
}

}  // namespace

QByteArray ExportCsvWriter::encode(const models::ExcelRows& rows) {
    QByteArray out("\xEF\xBB\xBF");
    QString line;
    for (const QList<QVariant>& row : rows) appendLine(out, line, row);
    return out;
}

QByteArray ExportCsvWriter::encode(const models::SubjectTimeSeriesTable& table) {
    return encodeTable(table.columns, table.rows);
}

QByteArray ExportCsvWriter::encode(const models::CohortWideSnapshotTable& table) {
    return encodeTable(table.columns, table.rows);
}

}  // namespace client
