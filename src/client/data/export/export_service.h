#pragma once

#include <QCoroTask>
#include <QDateTime>
#include <QObject>
#include <QString>
#include <functional>
#include <memory>

#include "client/stores/export_store_tables.h"
#include "framework/platform/worker_thread.h"
#include "models/export/export_config.h"
#include "models/export/export_result.h"

class QWidget;

namespace framework {
class FilePicker;
}

namespace client {

// Writes a wide table as an Excel, CSV or JSON file. The file is encoded and written on a
// worker thread of its own (atomically: a crash leaves no torn file); progress arrives on the
// UI thread. Never throws: every failure is an ExportResult with success false and its text.
class ExportService {
public:
    // Called on the UI thread with the fraction written, 0 to 1.
    using Progress = std::function<void(double)>;

    explicit ExportService(std::shared_ptr<framework::FilePicker> picker);
    ~ExportService();

    // Asks where to save, proposing suggestedFileName, then writes there. A cancelled choice
    // gives "已取消导出".
    QCoro::Task<models::ExportResult> exportTable(WideTable table, models::ExportConfig config,
                                                  Progress progress, QWidget* context = nullptr);
    // Writes to `path` without asking.
    QCoro::Task<models::ExportResult> exportTo(QString path, WideTable table,
                                               models::ExportConfig config, Progress progress);

    // "export_" + "yyyyMMdd_HHmmss" of `now` and the format's extension.
    static QString suggestedFileName(models::ExportFormat format, const QDateTime& now);
    static QString extension(models::ExportFormat format);  // "xlsx", "csv", "json"

private:
    std::shared_ptr<framework::FilePicker> _picker;
    QObject _receiver;  // where the worker's progress is delivered
    framework::WorkerThread _worker{QStringLiteral("export-writer")};
};

}  // namespace client
