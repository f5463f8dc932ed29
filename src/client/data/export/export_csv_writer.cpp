#include "client/data/export/export_csv_writer.h"

#include <QDateTime>
#include <QLocale>
#include <cmath>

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

void appendCell(QString& out, const QString& text) {
    const bool quoted = text.contains(u',') || text.contains(u'"') || text.contains(u'\n');
    if (!quoted) {
        out += text;
        return;
    }
    out += u'"';
    for (const QChar c : text) {
        if (c == u'"') out += u'"';
        out += c;
    }
    out += u'"';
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

QByteArray ExportCsvWriter::encode(const models::ExcelRows& rows) {
    QString text;
    text += QChar(0xFEFF);
    for (const QList<QVariant>& row : rows) {
        for (qsizetype i = 0; i < row.size(); ++i) {
            if (i > 0) text += u',';
            appendCell(text, cellToText(row[i]));
        }
        text += u'\n';
    }
    return text.toUtf8();
}

}  // namespace client
