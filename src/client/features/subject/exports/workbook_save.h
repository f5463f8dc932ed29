#pragma once

#include <QByteArray>
#include <QCoroTask>
#include <QString>
#include <memory>
#include <optional>

class QWidget;

namespace framework {
class FilePicker;
}

namespace client {

// The name a subject workbook is offered under:
// "<name>_<number>_<kind>_<yyyyMMdd of start>-<yyyyMMdd of end>_<nowMs>.xlsx", local days. Name
// and number lose "/", "\", ":", control characters and leading dots, so subject data can
// never steer the proposed path.
QString suggestedWorkbookName(const QString& name, const QString& number, const QString& kind,
                              qint64 start, qint64 end, qint64 nowMs);

// The end of both workbook exports: ends "showLoading"; without bytes (the build failed) toasts
// "导出失败,请联系管理员~" and stops; else asks `files` for a path
// ("请选择保存位置", the suggested name) and writes the bytes there atomically: "文件保存成功,"
// and the path when written, "导出失败,请联系管理员~" (the cause logged) when not. A cancelled
// dialog writes nothing and says nothing. UI thread.
QCoro::Task<> saveWorkbook(QWidget* context, std::shared_ptr<framework::FilePicker> files,
                           QString name, QString number, QString kind,
                           std::optional<QByteArray> bytes, qint64 start, qint64 end);

}  // namespace client
