#pragma once

#include <QCoroTask>
#include <QString>
#include <optional>

class QWidget;

namespace solution {

// A dialog over `context`'s window with one text field: "发布常模" with "变更说明（可选）" and
// "确认发布", or "停用常模" with "停用原因（必填）" and "确认停用"; both with "取消". Completes
// with the trimmed text when confirmed, none when cancelled or dismissed (Escape, a click beside
// it) or when `context` went meanwhile. The confirm button is always enabled.
QCoro::Task<std::optional<QString>> askPublishNote(QWidget* context);
QCoro::Task<std::optional<QString>> askDisableReason(QWidget* context);

}  // namespace solution
