#pragma once

#include <QByteArray>
#include <QCoroTask>
#include <QString>

#include "velmora/core/office/office_content.h"
#include "velmora/core/office/office_reader.h"

namespace velmora {

// Word documents: each paragraph is its own runs' texts (a nested text box's paragraphs follow
// it as paragraphs of their own); paragraphs blank after trimming are dropped. A paragraph is a
// heading when its style is named "heading N" in any letter case, or when its style id is
// "Heading" and a number (which wins); levels 1 to 9 count.
class DocxReader : public OfficeReader {
public:
    QCoro::Task<DocxContent> readFile(QString path);
    QCoro::Task<DocxContent> readBytes(QByteArray bytes, QString path);
    // The parse on the calling thread; throws what readBytes reports.
    static DocxContent parse(const QByteArray& bytes, const QString& path);
};

}  // namespace velmora
