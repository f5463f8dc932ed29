#pragma once

#include <QCoroTask>
#include <QString>

#include "velmora/core/permission/permission_gate.h"

namespace velmora {

// The question the permission gate puts to the user: "需要确认" with the text
// "工具 \"<tool>\" 请求<action>：<target>", "拒绝" (false) and "允许" (true); closing it without
// an answer is false. UI thread only.
class PermissionDialog {
public:
    // The dialog's text for a request.
    static QString text(const PermissionRequest& request);
    // Opens the dialog over the current window and waits for the answer.
    static QCoro::Task<bool> ask(PermissionRequest request);
};

}  // namespace velmora
