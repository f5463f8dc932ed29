#pragma once

#include <QCoroTask>
#include <QHash>
#include <QString>
#include <optional>

#include "framework/core/json/json.h"
#include "velmora/core/office/office_file_handler.h"
#include "velmora/core/provider/models/message.h"

namespace velmora {

// Turns a user message's attachment entries into the parts the model gets: an image as an
// inline data URL, a document as its extracted text with a summary and an excerpt, or a notice
// saying why the file cannot be read. Files are read on a worker thread; each prepared part is
// kept per (path, size, modification time) for the reader's life. UI thread only.
class AttachmentReader {
public:
    // One entry (a string-keyed map). Only an image that cannot be read fails.
    QCoro::Task<ContentPart> prepare(framework::Json entry);

    // "\r\n" and "\r" to "\n", blank runs to one blank, three or more line breaks to two; trimmed.
    static QString normalizeText(const QString& text);
    static QString stripRtf(const QString& text);
    static QString summarize(const QString& normalized);
    static QString excerpt(const QString& normalized);
    // The document's text lines, trimmed and non-empty, joined by "\n"; none when nothing is
    // left or the bytes are not a readable PDF.
    static std::optional<QString> extractPdfText(const QByteArray& bytes);
    static QString imageMimeType(const QString& mimeType, const QString& extension);

private:
    QCoro::Task<QString> documentBlock(QString name, QString mime, QString path, QString extension);

    OfficeFileHandler _office;
    QHash<QString, ContentPart> _cache;
};

}  // namespace velmora
