#pragma once

#include <QObject>
#include <QString>
#include <memory>

#include "agent/dataset/scripts/dataset_text_import.h"

namespace agent {

// Reads one chosen file into dataset rows on a thread of its own (see runDatasetWorker). A path
// ending in ".pdf" (exactly) becomes one file text of the document's lines; any other file is
// read as strict UTF-8 in 256 KiB pieces through DatasetTextImport. Messages, in order:
// busy(true), line numbers (0-based, at most one per 50 ms, the last always sent), the rows
// (built here and handed over whole; the worker keeps no reference), busy(false), then done()
// with "success" or a failure text. A file above 512 MiB of text or 200 MiB of PDF, a text line
// above 16 Mi characters, an unreadable file, text that is no UTF-8, a file text that cannot be
// read again as it was (see DatasetTextImport::finish) and a PDF the reader cannot open end with
// busy(false) and a failure text. An interruption request of the thread, checked
// between lines, ends the run early with busy(false) and done("已取消").
class DatasetImportWorker : public QObject {
    Q_OBJECT

public:
    static constexpr qint64 kMaxTextBytes = qint64(512) << 20;
    static constexpr qint64 kMaxPdfBytes = qint64(200) << 20;
    static constexpr qsizetype kMaxLineChars = qsizetype(16) << 20;
    static constexpr qint64 kChunkBytes = qint64(256) << 10;
    static constexpr qint64 kLineGapMs = 50;

    DatasetImportWorker(QString path, DatasetImportTarget target, QObject* parent = nullptr);

    // The body of the run; the thread calls it once.
    void run();

    // The document's text lines, each followed by a line feed; invalid UTF-8 is replaced.
    // Nullopt when the reader cannot open the bytes as a PDF.
    static std::optional<QString> pdfText(const QByteArray& bytes);

Q_SIGNALS:
    void busy(bool busy);
    void line(qint64 line);
    void rows(std::shared_ptr<const models::DatasetRows> rows);
    void done(const QString& result);

private:
    std::optional<QString> readText(models::DatasetRows& out);
    std::optional<QString> readPdf(models::DatasetRows& out);

    QString _path;
    DatasetImportTarget _target;
};

}  // namespace agent
