#pragma once

#include <QList>
#include <QMap>
#include <QString>

#include "framework/core/json/json.h"
#include "framework/models/lobby/flow_index_node_data.h"
#include "framework/models/user/user_info.h"

namespace framework {

// One function entry of the permission answer.
struct UserFunction {
    QString text;
    QString code;
    qint64 jsonId = -1;
    qint64 type = 0;

    static UserFunction fromJson(const Json& j);
    Json toJson() const;
    bool operator==(const UserFunction&) const = default;
};

// The account's permission answer; the permitted pages decide the sidebar tiles.
struct UserPermissions {
    UserInfo userInfo;
    QList<QString> pages;             // server order; the first is the account's home page
    QMap<QString, bool> permissions;  // only the presence of a key is asked
    QMap<QString, qint64> jsons;      // content document ids by name
    QMap<qint64, QList<FlowIndexNodeData>> indexes;  // by group number (decimal text on the wire)
    QMap<QString, QList<UserFunction>> functions;

    static UserPermissions fromJson(const Json& j);
    Json toJson() const;
    bool operator==(const UserPermissions&) const = default;
};

}  // namespace framework
