#include "client/data/export/export_service.h"

#include <QElapsedTimer>
#include <QFile>
#include <QPointer>
#include <QTemporaryDir>
#include <exception>

#include "client/data/export/export_csv_writer.h"
#include "client/data/export/export_json_writer.h"
#include "client/data/export/export_logging.h"
#include "client/data/export/export_utils.h"
#include "client/data/export/export_worker.h"
#include "client/data/export/export_xlsx_writer.h"
#include "framework/core/errors.h"
#include "framework/platform/atomic_file.h"
#include "framework/platform/file_picker.h"

namespace client {

namespace {

// What one encoding gave: the bytes of a CSV file, or a finished JSON file or workbook that
// lives in a temporary folder until it is copied away.
struct EncodedFile {
    QByteArray bytes;
    std::shared_ptr<QTemporaryDir> textFolder;
    QString textPath;
    std::shared_ptr<ExportXlsxWriter> workbook;
    QString workbookPath;
    qint64 recordCount = 0;
    qint64 cutCells = 0;
};

// A refusal of this service, worded as the callers show it.
class ExportRefusal : public std::runtime_error {
public:
    explicit ExportRefusal(const QString& message)
        : std::runtime_error(("Exception: " + message).toStdString()) {}
};

// Streams the JSON document into `path`, a file of a private temporary folder.
template <class Table>
void writeJson(const Table& table, const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        throw framework::IoError(
            QStringLiteral("Cannot write %1: %2").arg(path, file.errorString()));
    }
    ExportJsonWriter::write(table, file);
    if (!file.flush()) {
        throw framework::IoError(
            QStringLiteral("Cannot write %1: %2").arg(path, file.errorString()));
    }
}

// A time series or a snapshot; `writeWorkbook` is the xlsx writer's step for its kind.
template <class Table>
EncodedFile encodeTable(const Table& table, models::ExportFormat format,
                        QString (ExportXlsxWriter::*writeWorkbook)(const Table&)) {
    EncodedFile out;
    out.recordCount = table.rows.size();
    switch (format) {
        case models::ExportFormat::excel:
            out.workbook = std::make_shared<ExportXlsxWriter>();
            out.workbookPath = (out.workbook.get()->*writeWorkbook)(table);
            out.cutCells = out.workbook->cutCells();
            break;
        case models::ExportFormat::csv:
            out.bytes = ExportCsvWriter::encode(table);
            break;
        case models::ExportFormat::json:
            out.textFolder = std::make_shared<QTemporaryDir>();
            out.textPath = out.textFolder->filePath(QStringLiteral("export.json"));
            writeJson(table, out.textPath);
            break;
    }
    return out;
}

// Any thread; `report` is called on it.
EncodedFile encode(const WideTable& table, models::ExportFormat format,
                   const ExportService::Progress& report) {
    if (const auto* sheets = std::get_if<models::CohortMultiSheetData>(&table)) {
        EncodedFile out;
        out.recordCount = sheets->totalRecords();
        out.workbook = std::make_shared<ExportXlsxWriter>();
        out.workbookPath = out.workbook->writeMultiSheet(*sheets, report);
        out.cutCells = out.workbook->cutCells();
        return out;
    }
    EncodedFile out = std::holds_alternative<models::SubjectTimeSeriesTable>(table)
                          ? encodeTable(std::get<models::SubjectTimeSeriesTable>(table), format,
                                        &ExportXlsxWriter::writeTimeSeries)
                          : encodeTable(std::get<models::CohortWideSnapshotTable>(table), format,
                                        &ExportXlsxWriter::writeSnapshot);
    report(0.8);
    return out;
}

// Writes the encoded file to `path`; the byte count. Any thread.
qint64 save(EncodedFile& file, const QString& path) {
    if (file.textFolder) {
        const qint64 size = framework::copyFileAtomically(file.textPath, path);
        file.textFolder.reset();
        return size;
    }
    if (!file.workbook) {
        framework::writeFileAtomically(path, file.bytes);
        return file.bytes.size();
    }
    const qint64 size = framework::copyFileAtomically(file.workbookPath, path);
    file.workbook.reset();  // its temporary folder goes here, off the UI thread
    return size;
}

// Completes once every call queued to `receiver` before it has run, so the worker's progress
// reports reach the caller before what follows its job, also when the job had finished before it
// was awaited (the await then does not wait for the event loop).
QCoro::Task<> afterQueuedCalls(QPointer<QObject> receiver) {
    if (!receiver) co_return;
    auto promise = std::make_shared<QPromise<void>>();
    QFuture<void> future = promise->future();
    promise->start();
    // A call dropped with the receiver destroys the promise, which finishes the future.
    QMetaObject::invokeMethod(
        receiver.data(), [promise] { promise->finish(); }, Qt::QueuedConnection);
    co_await qCoro(future).waitForFinished();
}

}  // namespace

ExportService::ExportService(std::shared_ptr<framework::FilePicker> picker)
    : _picker(std::move(picker)) {}

ExportService::~ExportService() { _worker.stop(); }

QString ExportService::namePrefix(models::ExportScheme scheme) {
    switch (scheme) {
        case models::ExportScheme::timeSeries:
            return QStringLiteral("个人时序数据");
        case models::ExportScheme::multiSheet:
            return QStringLiteral("小组多Sheet数据");
        case models::ExportScheme::wideSnapshot:
            return QStringLiteral("小组快照数据");
    }
    return QStringLiteral("个人时序数据");
}

QCoro::Task<models::ExportResult> ExportService::exportTable(WideTable table,
                                                             models::ExportConfig config,
                                                             Progress progress, QWidget* context) {
    QElapsedTimer clock;
    clock.start();
    QPointer<QObject> receiver(&_receiver);
    // The worker's reports cross to the UI thread in order; one after the service is gone is
    // dropped.
    Progress report = [receiver, progress](double fraction) {
        if (!progress) return;
        QMetaObject::invokeMethod(
            receiver.data(), [progress, fraction] { progress(fraction); }, Qt::QueuedConnection);
    };
    const auto tell = [&progress](double fraction) {
        if (progress) progress(fraction);
    };
    models::ExportResult result;
    try {
        const models::ExportFormat format = config.format;
        if (std::holds_alternative<models::CohortMultiSheetData>(table) &&
            format != models::ExportFormat::excel) {
            throw ExportRefusal(QStringLiteral("多Sheet数据仅支持Excel格式导出"));
        }
        std::function<EncodedFile()> encoding = [table = std::move(table), format, report] {
            return encode(table, format, report);
        };
        auto encoded = runOnExportWorker(_worker, std::move(encoding));
        EncodedFile file = co_await std::move(encoded);
        auto delivered = afterQueuedCalls(receiver);
        co_await std::move(delivered);
        tell(0.95);

        const QString ext = ExportUtils::extension(format);
        const QString filter = ext.toUpper() + QStringLiteral(" (*.") + ext + u')';
        const QString name = ExportUtils::generateFileName(namePrefix(config.scheme), format,
                                                           config.startTime, config.endTime);
        auto picking = _picker->pickSaveFile(context, QStringLiteral("选择保存位置"), name, filter);
        const std::optional<QString> path = co_await std::move(picking);
        if (!path || path->isEmpty()) {
            result.cancelled = true;
            throw ExportRefusal(QStringLiteral("用户取消保存"));
        }

        const qint64 records = file.recordCount;
        const qint64 cutCells = file.cutCells;
        std::function<qint64()> saving = [file, target = *path]() mutable {
            return save(file, target);
        };
        file = {};  // the job holds the only reference to the temporary file now
        auto saved = runOnExportWorker(_worker, std::move(saving));
        const qint64 size = co_await std::move(saved);
        tell(1.0);
        result.success = true;
        result.filePath = *path;
        result.fileSize = size;
        result.recordCount = records;
        if (cutCells > 0) {
            result.warnings.append(QStringLiteral("%1 个单元格超过 %2 个字符，已截断并以“%3”结尾")
                                       .arg(cutCells)
                                       .arg(framework::kWorkbookCellLimit)
                                       .arg(framework::kWorkbookCutMark));
        }
        qCInfo(lcExport).noquote()
            << QStringLiteral("📊 导出文件: %1 行, %2 字节").arg(result.recordCount).arg(size);
    } catch (const std::exception& e) {
        const bool cancelled = result.cancelled;
        result = {};
        result.cancelled = cancelled;
        result.errorMessage = QString::fromUtf8(e.what());
        if (cancelled) {
            qCInfo(lcExport).noquote() << QStringLiteral("📊 用户取消保存");
        } else {
            qCWarning(lcExport).noquote()
                << QStringLiteral("⚠️ 导出文件失败: ") + *result.errorMessage;
        }
    }
    result.durationMs = clock.elapsed();
    co_return result;
}

}  // namespace client
