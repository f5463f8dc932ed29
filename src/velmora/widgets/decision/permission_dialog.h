#pragma once

#include <QCoroTask>
#include <QString>

#include "velmora/core/permission/permission_gate.h"

namespace velmora {

// The question the permission gate puts to the user: "需要确认" with the text
// "工具 \"<tool>\" 请求<action>：<target>", "拒绝" (deny), "本次会话允许" (allow the category
// for the session) and "允许" (allow once); closing it without an answer is deny. UI thread only.
class PermissionDialog {
public:
    // The dialog's text for a request.
    static QString text(const PermissionRequest& request);
    // Opens the dialog over the current window and waits for the answer.
    static QCoro::Task<PermissionAnswer> ask(PermissionRequest request);
};

}  // namespace velmora
