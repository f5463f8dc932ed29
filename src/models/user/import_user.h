#pragma once

#include <QString>
#include <QVariantMap>
#include <optional>

#include "framework/core/json/json.h"

namespace models {

// One account of a bulk import, read from a spreadsheet row. Holds the initial password in the
// clear: never log it.
struct ImportUserParams {
    QString phone;
    QString pwd;
    std::optional<QString> nickName;
    std::optional<qint64> age;
    qint64 gender = 0;  // 0 unknown, 1 male, 2 female
    std::optional<QString> workUnit;
    qint64 userType = 1;
    QString channel = QStringLiteral("default");
    std::optional<QString> unionId;  // staff number; may stand in for the phone

    // The row's cells under their column headers ("手机号", "密码", "昵称", "年龄", "性别",
    // "科室部门", "用户类型", "工号"); a missing header or a null value is an absent cell. A
    // number cell reads as its digits when it is integral ("13800000000", not "1.38e+10").
    static ImportUserParams fromExcelRow(const QVariantMap& row);
    // The message of the first rule the record breaks; none when it is valid.
    std::optional<QString> validate() const;
    framework::Json toJson() const;
    bool operator==(const ImportUserParams&) const = default;
};

// The outcome of one imported row.
struct ImportUserResult {
    qint64 index = 0;  // data row of the file, from 1
    std::optional<QString> phone;
    std::optional<QString> nickName;
    std::optional<QString> unionId;
    QString status;  // "success" or "failed"
    std::optional<qint64> userId;
    QString message;

    static ImportUserResult success(qint64 index, std::optional<QString> nickName,
                                    std::optional<QString> phone, std::optional<QString> unionId,
                                    std::optional<qint64> userId);
    static ImportUserResult failed(qint64 index, QString message, std::optional<QString> nickName,
                                   std::optional<QString> phone, std::optional<QString> unionId);
    framework::Json toJson() const;
    bool operator==(const ImportUserResult&) const = default;
};

}  // namespace models
