#pragma once

#include <QDateTime>
#include <QList>
#include <QString>
#include <optional>
#include <variant>

namespace velmora {

// The core properties of a package ("docProps/core.xml"). Word and PowerPoint carry the last
// modifier, Excel the application.
struct OfficeProperties {
    std::optional<QString> title;
    std::optional<QString> creator;
    std::optional<QString> author;
    std::optional<QString> subject;
    std::optional<QString> keywords;
    std::optional<QDateTime> created;
    std::optional<QDateTime> modified;
    std::optional<QString> lastModifiedBy;
    std::optional<QString> application;
};
using DocxProperties = OfficeProperties;
using XlsxProperties = OfficeProperties;
using PptxProperties = OfficeProperties;

struct DocxParagraph {
    QString text;  // the run texts joined, not trimmed
    bool isHeading = false;
    std::optional<int> headingLevel;
};

struct DocxContent {
    QList<DocxParagraph> paragraphs;
    std::optional<DocxProperties> properties;
    QString plainText;
    std::optional<int> estimatedPageCount;
};

enum class XlsxCellType { string, number, boolean, date, error, empty };
QString xlsxCellTypeText(XlsxCellType type);

struct XlsxCell {
    QString value;
    XlsxCellType type = XlsxCellType::empty;
    std::optional<QString> formula;
    QString reference;  // "C3"

    bool isEmpty() const { return value.isEmpty(); }
    // Throws framework::FormatError when the value is no number.
    double toDouble() const;
};

// One worksheet as a grid; all rows of one sheet are equally long. A grid above 1,000,000
// cells keeps the rows that fit, from the top; the others are counted in omittedRows.
struct XlsxSheet {
    QString name;
    QList<QList<std::optional<XlsxCell>>> rows;
    // The first and last row left out, when the grid was too large.
    std::optional<std::pair<qint64, qint64>> omittedRows;

    // Rows by "\n", cells by "\t" (a missing cell is empty), then a line naming omitted rows.
    QString toPlainText() const;
};

struct XlsxContent {
    QList<XlsxSheet> sheets;
    std::optional<XlsxProperties> properties;
    QString plainText;
};

struct PptxTextShape {
    QString text;  // trimmed, never empty
};

struct PptxSlide {
    QString text;  // the shape texts joined by "\n"
    QList<PptxTextShape> shapes;
    std::optional<QString> notes;

    // The text, then "\n\n[Notes: <notes>]" when there are notes.
    QString toPlainText() const;
};

struct PptxContent {
    QList<PptxSlide> slides;
    std::optional<PptxProperties> properties;
    std::optional<std::pair<qint64, qint64>> slideSize;  // EMU, as stored
    QString plainText;
};

using OfficeContent = std::variant<DocxContent, XlsxContent, PptxContent>;

}  // namespace velmora
