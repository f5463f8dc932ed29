#include "velmora/core/office/office_file_handler.h"

#include "velmora/core/office/office_exception.h"
#include "velmora/core/office/office_file_type.h"

namespace velmora {

namespace {

QString fileTypeName(const OfficeContent& content) {
    switch (content.index()) {
        case 0:
            return QStringLiteral("docx");
        case 1:
            return QStringLiteral("xlsx");
        default:
            return QStringLiteral("pptx");
    }
}

void appendDocx(QString& out, const DocxContent& docx) {
    if (docx.properties && docx.properties->title) {
        out += QStringLiteral("## ") + *docx.properties->title + QStringLiteral("\n\n");
    }
    for (const DocxParagraph& paragraph : docx.paragraphs) {
        if (paragraph.isHeading && paragraph.headingLevel) {
            out += QString(*paragraph.headingLevel, u'#') + u' ';
        }
        out += paragraph.text + QStringLiteral("\n\n");
    }
}

void appendXlsx(QString& out, const XlsxContent& xlsx) {
    for (const XlsxSheet& sheet : xlsx.sheets) {
        out += QStringLiteral("## Sheet: ") + sheet.name + QStringLiteral("\n\n```\n") +
               sheet.toPlainText() + QStringLiteral("\n```\n\n");
    }
}

void appendPptx(QString& out, const PptxContent& pptx) {
    for (qsizetype i = 0; i < pptx.slides.size(); ++i) {
        const PptxSlide& slide = pptx.slides.at(i);
        out += QStringLiteral("## Slide %1\n\n").arg(i + 1) + slide.toPlainText() + u'\n';
        if (slide.notes && !slide.notes->isEmpty()) {
            out += QStringLiteral("\n> Speaker Notes: ") + *slide.notes + u'\n';
        }
        out += u'\n';
    }
}

}  // namespace

QCoro::Task<OfficeContent> OfficeFileHandler::readFile(QString path) {
    switch (officeFileTypeFromPath(path)) {
        case OfficeFileType::docx:
            co_return co_await _docx.readFile(path);
        case OfficeFileType::xlsx:
            co_return co_await _xlsx.readFile(path);
        case OfficeFileType::pptx:
            co_return co_await _pptx.readFile(path);
        case OfficeFileType::unknown:
            break;
    }
    const qsizetype dot = path.lastIndexOf(u'.');
    throw UnsupportedOfficeFileTypeException(QStringLiteral("Unsupported Office file type: ") +
                                             (dot < 0 ? QString() : path.mid(dot)));
}

QString OfficeFileHandler::toMarkdown(const QString& path, const OfficeContent& content) {
    QString out = QStringLiteral("# Office File Content\nFile: ") + path +
                  QStringLiteral("\nType: ") + fileTypeName(content) + QStringLiteral("\n\n");
    if (const auto* docx = std::get_if<DocxContent>(&content)) appendDocx(out, *docx);
    if (const auto* xlsx = std::get_if<XlsxContent>(&content)) appendXlsx(out, *xlsx);
    if (const auto* pptx = std::get_if<PptxContent>(&content)) appendPptx(out, *pptx);
    return out;
}

QCoro::Task<QString> OfficeFileHandler::extractForAI(QString path) {
    const OfficeContent content = co_await readFile(path);
    co_return toMarkdown(path, content);
}

}  // namespace velmora
