#include "agent/dataset/scripts/dataset_import_worker.h"

#include <poppler-document.h>
#include <poppler-page.h>
#include <simdjson.h>

#include <QElapsedTimer>
#include <QFile>
#include <QThread>
#include <algorithm>

#include "agent/agent_logging.h"
#include "agent/dataset/scripts/dataset_line_splitter.h"

namespace agent {

namespace {

const QString kCancelled = QStringLiteral("已取消");
const QString kLineTooLong = QStringLiteral("文件中有一行超过 16 M 字符，无法导入");

const char kUtf8Bom[] = "\xEF\xBB\xBF";

bool interrupted() { return QThread::currentThread()->isInterruptionRequested(); }

// The length in UTF-16 units of valid UTF-8: one per leading byte, two for a four-byte form.
qsizetype utf16Length(QByteArrayView utf8) {
    qsizetype units = 0;
    for (const char c : utf8) {
        const uchar b = uchar(c);
        units += (b & 0xC0) != 0x80;
        units += b >= 0xF0;
    }
    return units;
}

// Where the last complete line of `bytes` ends, past its terminator, looking at `from` on only
// (the bytes before it hold no terminator); a carriage return at the very end waits for the byte
// after it.
qsizetype completeLinesEnd(const QByteArray& bytes, qsizetype from) {
    for (qsizetype i = bytes.size() - 1; i >= from; --i) {
        if (bytes[i] == '\n' || (bytes[i] == '\r' && i + 1 < bytes.size())) return i + 1;
    }
    return 0;
}

}  // namespace

DatasetImportWorker::DatasetImportWorker(QString path, DatasetImportTarget target, QObject* parent)
    : QObject(parent), _path(std::move(path)), _target(std::move(target)) {}

void DatasetImportWorker::run() {
    Q_EMIT busy(true);
    qCInfo(lcAgent).noquote() << "dataset import of" << _path;
    models::DatasetRows result;
    const std::optional<QString> failure =
        _path.endsWith(QLatin1String(".pdf")) ? readPdf(result) : readText(result);
    if (failure) {
        Q_EMIT busy(false);
        Q_EMIT done(*failure);
        return;
    }
    Q_EMIT rows(std::make_shared<const models::DatasetRows>(std::move(result)));
    Q_EMIT busy(false);
    Q_EMIT done(QStringLiteral("success"));
}

std::optional<QString> DatasetImportWorker::readText(models::DatasetRows& out) {
    QFile file(_path);
    if (!file.open(QIODevice::ReadOnly))
        return QStringLiteral("文件无法读取：") + file.errorString();
    if (file.size() > kMaxTextBytes) return QStringLiteral("文件超过 512 MB，无法导入");

    DatasetTextImport import(_target);
    QElapsedTimer sinceSent;
    qint64 next = 0;
    qint64 lastSent = -1;
    bool tooLong = false;
    bool cancelled = false;
    const auto check = [&](QByteArrayView text) {
        if (text.size() > kMaxLineChars && utf16Length(text) > kMaxLineChars) {
            tooLong = true;
            return false;
        }
        if (interrupted()) {
            cancelled = true;
            return false;
        }
        if (lastSent < 0 || sinceSent.elapsed() >= kLineGapMs) {
            Q_EMIT line(next);
            lastSent = next;
            sinceSent.start();
        }
        ++next;
        return true;
    };
    // The bytes read and not yet taken: the line begun, and a carriage return at the end of a
    // piece whose line feed may follow.
    QByteArray pending;
    bool first = true;
    qint64 origin = 0;
    while (!file.atEnd()) {
        const QByteArray chunk = file.read(kChunkBytes);
        if (chunk.isEmpty() && file.error() != QFileDevice::NoError) {
            return QStringLiteral("文件无法读取：") + file.errorString();
        }
        // A carriage return that ended the bytes kept is looked at again.
        const qsizetype unseen = std::max(qsizetype(0), pending.size() - 1);
        pending.append(chunk);
        if (first && pending.startsWith(kUtf8Bom)) {
            origin = qint64(qstrlen(kUtf8Bom));
            pending.remove(0, origin);
        }
        first = false;
        const qsizetype cut = file.atEnd() ? pending.size() : completeLinesEnd(pending, unseen);
        if (!simdjson::validate_utf8(pending.constData(), size_t(cut))) {
            return QStringLiteral("文件不是有效的 UTF-8 文本");
        }
        if (!import.addLines(QByteArrayView(pending).first(cut), check)) break;
        pending.remove(0, cut);
        // An endless line is refused before it is held whole.
        const QByteArrayView begun =
            QByteArrayView(pending).chopped(pending.endsWith('\r') ? 1 : 0);
        if (begun.size() > kMaxLineChars && utf16Length(begun) > kMaxLineChars) {
            tooLong = true;
            break;
        }
    }
    if (tooLong) return kLineTooLong;
    if (cancelled) return kCancelled;
    if (next > 0 && lastSent != next - 1) Q_EMIT line(next - 1);
    std::optional<models::DatasetRows> rows = import.finish(file, origin);
    if (!rows) return QStringLiteral("文件无法读取：") + file.errorString();
    out = std::move(*rows);
    return std::nullopt;
}

std::optional<QString> DatasetImportWorker::readPdf(models::DatasetRows& out) {
    QFile file(_path);
    if (!file.open(QIODevice::ReadOnly))
        return QStringLiteral("文件无法读取：") + file.errorString();
    if (file.size() > kMaxPdfBytes) return QStringLiteral("PDF 文件超过 200 MB，无法导入");
    const std::optional<QString> text = pdfText(file.readAll());
    if (!text) return QStringLiteral("PDF 文件无法打开");
    if (interrupted()) return kCancelled;
    out.append(std::make_shared<models::FileText>(*text));
    return std::nullopt;
}

std::optional<QString> DatasetImportWorker::pdfText(const QByteArray& bytes) {
    std::vector<char> data(bytes.begin(), bytes.end());
    std::unique_ptr<poppler::document> document(poppler::document::load_from_data(&data));
    if (!document || document->is_locked()) return std::nullopt;
    QString text;
    for (int i = 0; i < document->pages(); ++i) {
        std::unique_ptr<poppler::page> page(document->create_page(i));
        if (!page) continue;
        const poppler::byte_array utf8 = page->text().to_utf8();
        DatasetLineSplitter splitter([&text](const QString& line) {
            text.append(line);
            text.append(QLatin1Char('\n'));
        });
        splitter.feed(QString::fromUtf8(utf8.data(), qsizetype(utf8.size())));
        splitter.finish();
    }
    return text;
}

}  // namespace agent
