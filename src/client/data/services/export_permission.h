#pragma once

namespace client {

// Whether the signed-in account may export research data: an administrator or super-administrator,
// or an account whose permission map holds "data:export". The one rule behind the export
// buttons, "高级导出" and the export route; false without a signed-in account. UI thread.
bool canExportData();

}  // namespace client
