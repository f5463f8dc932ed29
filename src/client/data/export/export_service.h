#pragma once

#include <QCoroTask>
#include <QObject>
#include <QString>
#include <functional>
#include <memory>

#include "client/data/stores/export_store_tables.h"
#include "framework/platform/worker_thread.h"
#include "models/export/export_config.h"
#include "models/export/export_result.h"

class QWidget;

namespace framework {
class FilePicker;
}

namespace client {

// Writes an export table as an Excel workbook, a CSV file or a JSON document. The file is
// encoded first, on a worker thread of its own (a workbook streams into a temporary file), then
// the save dialog "选择保存位置" asks where to put it, proposing ExportUtils::generateFileName,
// and the bytes land there atomically: a failed write leaves the old file, never a torn one.
// Progress goes to the callback on the UI thread: 0.8 once a time series or snapshot is
// encoded (i / n × 0.9 after each of n multi-sheet sheets), 0.95 before the dialog and 1.0
// after the write. Never throws: every outcome is an ExportResult; a refusal of this service
// reads "Exception: " and its message ("多Sheet数据仅支持Excel格式导出", "用户取消保存"), an
// encoder or file-system failure its own text; a closed save dialog also sets `cancelled`.
// UI thread.
class ExportService {
public:
    using Progress = std::function<void(double)>;

    explicit ExportService(std::shared_ptr<framework::FilePicker> picker);
    ~ExportService();

    // `context` is the window the save dialog opens over.
    QCoro::Task<models::ExportResult> exportTable(WideTable table, models::ExportConfig config,
                                                  Progress progress, QWidget* context = nullptr);

    // The file name's prefix by scheme: "个人时序数据", "小组多Sheet数据", "小组快照数据".
    static QString namePrefix(models::ExportScheme scheme);

private:
    std::shared_ptr<framework::FilePicker> _picker;
    QObject _receiver;  // where the worker's progress is delivered
    framework::WorkerThread _worker{QStringLiteral("export-writer")};
};

}  // namespace client
