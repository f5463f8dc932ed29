#include "devserver/endpoints/account_json.h"

#include <QDateTime>

namespace devserver {

Json accountJson(const DevAccount& account, const DevSettings& settings) {
    Json info;
    info["userId"] = account.id;
    info["account"] = account.phone;
    info["openId"] = "";
    info["unionId"] = "";
    info["nickName"] = account.nickname;
    info["avatarUrl"] = settings.siteUrl.isEmpty() ? QString() : settings.siteUrl + kAvatarPath;
    info["avatarVector"] = "";
    info["type"] = account.type;
    info["status"] = account.status;
    info["phoneNumber"] = account.phone;
    info["merchant"] = settings.demoTenantCode;
    info["tenant"] = settings.demoTenantName;
    info["loginTime"] = QDateTime::currentMSecsSinceEpoch();
    info["groupId"] = 0;
    return info;
}

Json loginReply(DevDatabase& database, const DevAccount& account, const DevSettings& settings) {
    Json reply;
    reply["token"] = database.issueToken(account.id);
    reply["unionId"] = "";
    reply["openId"] = "";
    reply["phone"] = account.phone;
    reply["userId"] = account.id;
    reply["status"] = account.status;
    reply["userInfo"] = accountJson(account, settings);
    return ok(reply);
}

}  // namespace devserver
