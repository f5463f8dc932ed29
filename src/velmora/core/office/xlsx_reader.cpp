#include "velmora/core/office/xlsx_reader.h"

#include <QHash>
#include <QMap>
#include <QRegularExpression>
#include <QXmlStreamReader>

#include "velmora/core/office/office_archive.h"
#include "velmora/core/office/office_xml.h"

namespace velmora {

namespace {

struct SheetInfo {
    QString name;
    QString relationshipId;
    qsizetype position = 0;
};

// The text of every <t> below the current element, up to its end.
QString collectTexts(QXmlStreamReader& xml, QLatin1String until) {
    QString text;
    while (!xml.atEnd()) {
        xml.readNext();
        if (isEnd(xml, office_ns::kSheet, until)) break;
        if (isStart(xml, office_ns::kSheet, QLatin1String("t"))) {
            text += xml.readElementText(QXmlStreamReader::SkipChildElements);
        }
    }
    return text;
}

QStringList sharedStrings(OfficeArchive& archive) {
    QStringList strings;
    const QString part = QStringLiteral("xl/sharedStrings.xml");
    const std::optional<QString> text = readPart(archive, part);
    if (!text) return strings;
    QXmlStreamReader xml(*text);
    while (!xml.atEnd()) {
        xml.readNext();
        if (isStart(xml, office_ns::kSheet, QLatin1String("si"))) {
            strings.append(collectTexts(xml, QLatin1String("si")));
        }
    }
    checkXml(xml, part);
    return strings;
}

QList<SheetInfo> sheetInfos(const QString& workbook) {
    QList<SheetInfo> sheets;
    QXmlStreamReader xml(workbook);
    while (!xml.atEnd()) {
        xml.readNext();
        if (!isStart(xml, office_ns::kSheet, QLatin1String("sheet"))) continue;
        const QXmlStreamAttributes attributes = xml.attributes();
        const QString name = attributes.value(QLatin1String("name")).toString();
        if (name.isEmpty()) continue;
        sheets.append({name,
                       attributes.value(office_ns::kRelationships, QLatin1String("id")).toString(),
                       sheets.size()});
    }
    checkXml(xml, QStringLiteral("xl/workbook.xml"));
    return sheets;
}

// Column letters as a number ("A" 1, "AA" 27); 0 past the widest sheet a reader could need.
qint64 columnNumber(QStringView letters) {
    qint64 column = 0;
    for (QChar c : letters) {
        column = column * 26 + (c.unicode() - 'A' + 1);
        if (column > XlsxReader::kMaxGridCells) return 0;
    }
    return column;
}

XlsxCellType cellType(const QString& code) {
    const QString lower = code.toLower();
    if (lower == QLatin1String("s") || lower == QLatin1String("str") ||
        lower == QLatin1String("inlinestr")) {
        return XlsxCellType::string;
    }
    if (lower == QLatin1String("n")) return XlsxCellType::number;
    if (lower == QLatin1String("b")) return XlsxCellType::boolean;
    if (lower == QLatin1String("d")) return XlsxCellType::date;
    if (lower == QLatin1String("e")) return XlsxCellType::error;
    return XlsxCellType::empty;
}

// The cells of one row in the order they were added; a replaced cell keeps its place.
struct RowCells {
    QList<qint64> order;
    QHash<qint64, XlsxCell> cells;
};

XlsxCell readCell(QXmlStreamReader& xml, const QString& reference, const QStringList& strings) {
    const QString code = xml.attributes().value(QLatin1String("t")).toString();
    std::optional<QString> raw;
    std::optional<QString> formula;
    QString inlineText;
    while (!xml.atEnd()) {
        xml.readNext();
        if (isEnd(xml, office_ns::kSheet, QLatin1String("c"))) break;
        if (isStart(xml, office_ns::kSheet, QLatin1String("v"))) {
            const QString value = xml.readElementText(QXmlStreamReader::SkipChildElements);
            if (!raw) raw = value;
        } else if (isStart(xml, office_ns::kSheet, QLatin1String("f"))) {
            const QString value = xml.readElementText(QXmlStreamReader::SkipChildElements);
            if (!formula) formula = value;
        } else if (isStart(xml, office_ns::kSheet, QLatin1String("is"))) {
            inlineText += collectTexts(xml, QLatin1String("is"));
        }
    }
    QString value = raw.value_or(QString());
    if (code == QLatin1String("s") && !value.isEmpty()) {
        bool ok = false;
        const qint64 index = value.toLongLong(&ok);
        if (ok && index >= 0 && index < strings.size()) value = strings.at(index);
    } else if (code == QLatin1String("b")) {
        value = value == QLatin1String("1") ? QStringLiteral("TRUE") : QStringLiteral("FALSE");
    } else if (code == QLatin1String("inlineStr")) {
        value = inlineText;
    }
    // A cell without a type attribute holds a number.
    const QString type = code.isEmpty() && !value.isEmpty() ? QStringLiteral("n") : code;
    return {value, cellType(type), formula, reference};
}

XlsxSheet readSheet(const QString& name, const QString& text, const QString& part,
                    const QStringList& strings) {
    static const QRegularExpression referencePattern(QStringLiteral("^([A-Z]+)(\\d+)$"));
    QMap<qint64, RowCells> rows;
    QXmlStreamReader xml(text);
    while (!xml.atEnd()) {
        xml.readNext();
        if (!isStart(xml, office_ns::kSheet, QLatin1String("c"))) continue;
        const QString reference = xml.attributes().value(QLatin1String("r")).toString();
        const QRegularExpressionMatch match = referencePattern.match(reference);
        const XlsxCell cell = readCell(xml, reference, strings);
        if (!match.hasMatch()) continue;
        const qint64 column = columnNumber(match.capturedView(1));
        bool ok = false;
        const qint64 row = match.captured(2).toLongLong(&ok);
        if (column < 1 || !ok || row < 1) continue;
        RowCells& cells = rows[row];
        if (!cells.cells.contains(column)) cells.order.append(column);
        cells.cells.insert(column, cell);
    }
    checkXml(xml, part);

    XlsxSheet sheet{name, {}, std::nullopt};
    if (rows.isEmpty()) return sheet;
    const qint64 rowCount = rows.lastKey();
    qint64 columnCount = 0;
    for (const RowCells& cells : rows) columnCount = std::max(columnCount, cells.order.last());
    const qint64 keptRows = std::min(rowCount, XlsxReader::kMaxGridCells / columnCount);
    if (keptRows < rowCount) sheet.omittedRows = std::pair(keptRows + 1, rowCount);
    for (qint64 r = 1; r <= keptRows; ++r) {
        QList<std::optional<XlsxCell>> line(columnCount);
        if (auto it = rows.find(r); it != rows.end()) {
            for (auto cell = it->cells.cbegin(); cell != it->cells.cend(); ++cell) {
                if (cell.key() <= columnCount) line[cell.key() - 1] = cell.value();
            }
        }
        sheet.rows.append(std::move(line));
    }
    return sheet;
}

// The part of the sheet at `position` when the workbook has no relationships part.
std::optional<QString> sheetPartByPosition(const OfficeArchive& archive, qsizetype position) {
    const QString conventional = QStringLiteral("xl/worksheets/sheet%1.xml").arg(position + 1);
    if (archive.contains(conventional)) return conventional;
    const QStringList listed = archive.listFiles(QStringLiteral("xl/worksheets/"));
    if (position < listed.size()) return listed.at(position);
    return std::nullopt;
}

}  // namespace

XlsxContent XlsxReader::parse(const QByteArray& bytes, const QString& path) {
    OfficeArchive archive(bytes);
    const QStringList strings = sharedStrings(archive);
    const std::optional<QString> workbook = readPart(archive, QStringLiteral("xl/workbook.xml"));
    if (!workbook) {
        throw OfficeFileException(QStringLiteral("Invalid XLSX: missing xl/workbook.xml"), path);
    }
    const auto relationships = readRelationships(
        archive, QStringLiteral("xl/_rels/workbook.xml.rels"), QStringLiteral("xl/"));
    XlsxContent content;
    QStringList texts;
    for (const SheetInfo& info : sheetInfos(*workbook)) {
        std::optional<QString> part;
        if (relationships) {
            if (auto it = relationships->find(info.relationshipId); it != relationships->end()) {
                part = it.value();
            }
        } else {
            part = sheetPartByPosition(archive, info.position);
        }
        if (!part) continue;
        const std::optional<QString> text = readPart(archive, *part);
        if (!text) continue;
        XlsxSheet sheet = readSheet(info.name, *text, *part, strings);
        texts.append(QStringLiteral("=== ") + sheet.name + QStringLiteral(" ===\n") +
                     sheet.toPlainText());
        content.sheets.append(std::move(sheet));
    }
    content.properties = readCoreProperties(archive);
    content.plainText = texts.join(QStringLiteral("\n\n"));
    return content;
}

QCoro::Task<XlsxContent> XlsxReader::readBytes(QByteArray bytes, QString path) {
    std::function<XlsxContent()> work = [bytes, path] { return parse(bytes, path); };
    QString failure = QStringLiteral("Failed to read XLSX file");
    co_return co_await parseOnWorker<XlsxContent>(std::move(work), std::move(failure), path);
}

QCoro::Task<XlsxContent> XlsxReader::readFile(QString path) {
    std::function<XlsxContent()> work = [path] { return parse(readFileBytes(path), path); };
    QString failure = QStringLiteral("Failed to read XLSX file");
    co_return co_await parseOnWorker<XlsxContent>(std::move(work), std::move(failure), path);
}

}  // namespace velmora
