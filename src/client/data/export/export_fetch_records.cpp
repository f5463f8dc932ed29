#include "client/data/export/export_fetch_records.h"

namespace client {

ExportFetchError::ExportFetchError(const QString& message)
    : std::runtime_error((QStringLiteral("Exception: ") + message).toStdString()),
      _message(message) {}

ExportFetchError exportFetchFailure(const QString& prefix, const std::exception& cause) {
    return ExportFetchError(prefix + QString::fromUtf8(cause.what()));
}

}  // namespace client
