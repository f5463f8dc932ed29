#pragma once

#include <QByteArray>
#include <QCoroTask>
#include <QString>

#include "velmora/core/office/office_content.h"
#include "velmora/core/office/office_reader.h"

namespace velmora {

// PowerPoint presentations: slides in the order of the presentation's slide list (through
// "ppt/_rels/presentation.xml.rels"; by the number in their part names when it is missing),
// each with its text shapes and speaker notes.
class PptxReader : public OfficeReader {
public:
    QCoro::Task<PptxContent> readFile(QString path);
    QCoro::Task<PptxContent> readBytes(QByteArray bytes, QString path);
    static PptxContent parse(const QByteArray& bytes, const QString& path);
};

}  // namespace velmora
