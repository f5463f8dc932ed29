#include "client/data/export/export_service.h"

#include <QElapsedTimer>
#include <QFileInfo>
#include <QPointer>

#include "client/data/export/export_logging.h"
#include "client/data/export/export_worker.h"
#include "client/data/export/export_writers.h"
#include "framework/platform/atomic_file.h"
#include "framework/platform/file_picker.h"

namespace client {

namespace {

struct WriteOutcome {
    qint64 fileSize = 0;
    qint64 recordCount = 0;
};

}  // namespace

ExportService::ExportService(std::shared_ptr<framework::FilePicker> picker)
    : _picker(std::move(picker)) {}

ExportService::~ExportService() { _worker.stop(); }

QString ExportService::extension(models::ExportFormat format) {
    switch (format) {
        case models::ExportFormat::excel:
            return QStringLiteral("xlsx");
        case models::ExportFormat::csv:
            return QStringLiteral("csv");
        case models::ExportFormat::json:
            return QStringLiteral("json");
    }
    return QStringLiteral("xlsx");
}

QString ExportService::suggestedFileName(models::ExportFormat format, const QDateTime& now) {
    return QStringLiteral("export_") + now.toString(QStringLiteral("yyyyMMdd_HHmmss")) +
           QLatin1Char('.') + extension(format);
}

QCoro::Task<models::ExportResult> ExportService::exportTable(WideTable table,
                                                             models::ExportConfig config,
                                                             Progress progress, QWidget* context) {
    const QString ext = extension(config.format);
    const QString filter = ext.toUpper() + QStringLiteral(" (*.") + ext + QLatin1Char(')');
    const QString suggested = suggestedFileName(config.format, QDateTime::currentDateTime());
    const QString title = QStringLiteral("请选择保存位置");
    auto picking = _picker->pickSaveFile(context, title, suggested, filter);
    const std::optional<QString> path = co_await std::move(picking);
    if (!path || path->isEmpty()) {
        models::ExportResult cancelled;
        cancelled.errorMessage = QStringLiteral("已取消导出");
        co_return cancelled;
    }
    auto writing = exportTo(*path, std::move(table), std::move(config), std::move(progress));
    co_return co_await std::move(writing);
}

QCoro::Task<models::ExportResult> ExportService::exportTo(QString path, WideTable table,
                                                          models::ExportConfig config,
                                                          Progress progress) {
    QElapsedTimer clock;
    clock.start();
    QPointer<QObject> receiver(&_receiver);
    // Progress crosses to the UI thread; a report after the service is gone is dropped.
    auto report = [receiver, progress](double fraction) {
        if (!progress) return;
        QMetaObject::invokeMethod(
            receiver.data(), [progress, fraction] { progress(fraction); }, Qt::QueuedConnection);
    };
    const models::ExportFormat format = config.format;
    std::function<WriteOutcome()> job = [path, table = std::move(table), format, report] {
        EncodedExport encoded;
        switch (format) {
            case models::ExportFormat::excel:
            case models::ExportFormat::csv:
                encoded = encodeExportCsv(table, report);
                break;
            case models::ExportFormat::json:
                encoded = encodeExportJson(table, report);
                break;
        }
        framework::writeFileAtomically(path, encoded.bytes);
        return WriteOutcome{qint64(encoded.bytes.size()), encoded.recordCount};
    };
    models::ExportResult result;
    try {
        auto running = runOnExportWorker(_worker, std::move(job));
        const WriteOutcome outcome = co_await std::move(running);
        result.success = true;
        result.filePath = path;
        result.fileSize = outcome.fileSize;
        result.recordCount = outcome.recordCount;
        qCInfo(lcExport).noquote() << QStringLiteral("📊 导出文件: %1 行, %2 字节")
                                          .arg(outcome.recordCount)
                                          .arg(outcome.fileSize);
    } catch (const std::exception& e) {
        result.errorMessage = QString::fromUtf8(e.what());
        qCWarning(lcExport).noquote()
            << QStringLiteral("⚠️ 导出文件失败: ") + *result.errorMessage;
    }
    result.durationMs = clock.elapsed();
    co_return result;
}

}  // namespace client
