#pragma once

namespace devserver {

class DevServer;

// Account and permission administration of the demo tenant. Seeds 30 accounts once (phones
// 136000000xx: types 0, 1, 2, 100, 101, 500, one 1000 and one 300; statuses 1, 2, 3 and 8),
// among them "授权为空" (an empty grant), "旧模块" (a grant holding a module no longer offered),
// "数组授权" (whose grant reply's data is an array) and "保存失败" (whose grant saves always
// fail with 500). Pages of 12 accounts without tokens, filtered by keyword on nickname or
// phone and sorted; the modules per app code and user type for the research and the clinical
// desktop, one module without functions; grants stored per account and app; importUser answers
// a known phone with {importStatus: 0, msg: "手机号已存在"} and refuses type 1000 (406) unless
// the caller is a super administrator. Only administrators (types 0 and 1000) are served.
void registerAdminEndpoints(DevServer& server);

}  // namespace devserver
