#pragma once

#include <QColor>
#include <QString>
#include <optional>

#include "framework/core/json/json.h"

namespace framework {

// The logged-in account as the backend describes it; also persisted as JSON in the preferences.
struct UserInfo {
    qint64 userId = -1;
    QString account;  // login name
    QString openId;   // id at the outside login platform
    QString unionId;  // cross-application id at the outside login platform
    QString nickName;
    QString avatarUrl;
    QString avatarVector;  // carried unchanged
    qint64 type = -1;      // account type code; -1 until decoded, so no default grants a role
    qint64 status = -1;    // account status code; -1 until decoded, so no default admits
    std::optional<QString> code;
    std::optional<QString> token;  // set when the account was stored for switching
    std::optional<bool> isVirtual;
    std::optional<QString> phoneNumber;
    std::optional<QString> thirdIndex;
    std::optional<QString> recordNumber;
    std::optional<qint64> gender;
    std::optional<qint64> ageGroup;
    std::optional<QString> identity;
    std::optional<QString> birthday;
    std::optional<QString> introduction;
    std::optional<QString> recordPhone;
    std::optional<QString> family;
    std::optional<QString> tenant;
    std::optional<QString> merchant;  // tenant code while logged in
    std::optional<QString> channel;
    std::optional<qint64> createTime;  // epoch ms
    std::optional<qint64> registerTime;
    std::optional<qint64> loginTime;
    qint64 groupId = 0;

    // Creation and last login time as local "yyyy-MM-dd HH:mm"; "/" when unset.
    QString createTimeStr() const;
    QString loginTimeStr() const;
    // The avatar URL with a retired image host replaced by the current one.
    QString formatAvatar() const;
    // Orange while under review or pending review, grey when disabled, else green.
    QColor statusColor() const;
    // 0.3 for a disabled account, else 1.
    double opacity() const;

    // Only what other users may see of this account: `userId`, `nickName` and `avatarUrl`. The
    // record carries nothing else (no token, phone or login data); the JSON has those three keys.
    UserInfo publicProfile() const;
    Json publicProfileJson() const;

    static UserInfo fromJson(const Json& j);
    Json toJson() const;
    bool operator==(const UserInfo&) const = default;
};

}  // namespace framework
