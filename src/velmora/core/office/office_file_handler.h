#pragma once

#include <QCoroTask>
#include <QString>

#include "velmora/core/office/docx_reader.h"
#include "velmora/core/office/office_content.h"
#include "velmora/core/office/pptx_reader.h"
#include "velmora/core/office/xlsx_reader.h"

namespace velmora {

// Reads .docx, .xlsx and .pptx files for the model. Parsing runs on a worker thread.
class OfficeFileHandler {
public:
    // The content by the path's type; UnsupportedOfficeFileTypeException "Unsupported Office file
    // type: <extension>" for any other file, and the readers' failures.
    QCoro::Task<OfficeContent> readFile(QString path);
    // "# Office File Content", the path and type, then the document as Markdown.
    QCoro::Task<QString> extractForAI(QString path);

    // The Markdown of already read content.
    static QString toMarkdown(const QString& path, const OfficeContent& content);

private:
    DocxReader _docx;
    XlsxReader _xlsx;
    PptxReader _pptx;
};

}  // namespace velmora
