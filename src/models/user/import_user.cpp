#include "models/user/import_user.h"

#include <cmath>

#include "framework/core/json/json_fields.h"

namespace models {

namespace json = framework::json;

namespace {

constexpr auto kImportUserParamsFields = json::fields<ImportUserParams>(
    "ImportUserParams", json::field("phone", &ImportUserParams::phone),
    json::field("pwd", &ImportUserParams::pwd),
    json::field("nickName", &ImportUserParams::nickName),
    json::field("age", &ImportUserParams::age), json::field("gender", &ImportUserParams::gender),
    json::field("workUnit", &ImportUserParams::workUnit),
    json::field("userType", &ImportUserParams::userType),
    json::field("channel", &ImportUserParams::channel),
    json::field("unionId", &ImportUserParams::unionId));

constexpr auto kImportUserResultFields = json::fields<ImportUserResult>(
    "ImportUserResult", json::field("index", &ImportUserResult::index),
    json::field("phone", &ImportUserResult::phone),
    json::field("nickName", &ImportUserResult::nickName),
    json::field("unionId", &ImportUserResult::unionId),
    json::field("status", &ImportUserResult::status),
    json::field("userId", &ImportUserResult::userId),
    json::field("message", &ImportUserResult::message));

// Integral reals below this print exactly as their digits.
constexpr double kExactIntegers = 9007199254740992.0;  // 2^53

// The text form of a cell; none for a missing or null cell.
std::optional<QString> cellText(const QVariantMap& row, const QString& header) {
    const auto it = row.constFind(header);
    if (it == row.constEnd() || it->isNull()) return std::nullopt;
    const QMetaType::Type type = QMetaType::Type(it->typeId());
    if (type == QMetaType::Double || type == QMetaType::Float) {
        const double v = it->toDouble();
        if (std::isfinite(v) && v == std::trunc(v) && std::abs(v) < kExactIntegers) {
            return QString::number(qint64(v));
        }
    }
    return it->toString();
}

std::optional<qint64> integerOf(const QString& text) {
    bool ok = false;
    const qint64 v = text.trimmed().toLongLong(&ok, 10);
    return ok ? std::optional(v) : std::nullopt;
}

qint64 genderOf(const std::optional<QString>& text) {
    if (!text || text->isEmpty()) return 0;
    const QString t = text->toLower();
    if (t == u"1" || t == u"男" || t == u"male") return 1;
    if (t == u"2" || t == u"女" || t == u"female") return 2;
    return 0;
}

std::optional<QString> trimmed(const std::optional<QString>& text) {
    return text ? std::optional(text->trimmed()) : std::nullopt;
}

}  // namespace

ImportUserParams ImportUserParams::fromExcelRow(const QVariantMap& row) {
    ImportUserParams p;
    p.phone = trimmed(cellText(row, QStringLiteral("手机号"))).value_or(QString());
    p.pwd = trimmed(cellText(row, QStringLiteral("密码"))).value_or(QString());
    p.nickName = trimmed(cellText(row, QStringLiteral("昵称")));
    const std::optional<QString> age = cellText(row, QStringLiteral("年龄"));
    p.age = age ? integerOf(*age) : std::optional<qint64>(0);
    p.gender = genderOf(cellText(row, QStringLiteral("性别")));
    p.workUnit = trimmed(cellText(row, QStringLiteral("科室部门")));
    const std::optional<QString> userType = cellText(row, QStringLiteral("用户类型"));
    p.userType = userType ? integerOf(*userType).value_or(1) : 1;
    p.unionId = trimmed(cellText(row, QStringLiteral("工号")));
    return p;
}

std::optional<QString> ImportUserParams::validate() const {
    if (phone.isEmpty() && (!unionId || unionId->isEmpty())) {
        return QStringLiteral("手机号和工号至少填写一个");
    }
    if (!phone.isEmpty() && phone.size() != 11) return QStringLiteral("手机号格式不正确");
    if (pwd.isEmpty()) return QStringLiteral("密码不能为空");
    if (pwd.size() < 6 || pwd.size() > 15) return QStringLiteral("密码长度必须在6-15个字符之间");
    return std::nullopt;
}

framework::Json ImportUserParams::toJson() const { return kImportUserParamsFields.encode(*this); }

ImportUserResult ImportUserResult::success(qint64 index, std::optional<QString> nickName,
                                           std::optional<QString> phone,
                                           std::optional<QString> unionId,
                                           std::optional<qint64> userId) {
    return {index,
            std::move(phone),
            std::move(nickName),
            std::move(unionId),
            QStringLiteral("success"),
            userId,
            QStringLiteral("导入成功")};
}

ImportUserResult ImportUserResult::failed(qint64 index, QString message,
                                          std::optional<QString> nickName,
                                          std::optional<QString> phone,
                                          std::optional<QString> unionId) {
    return {index,
            std::move(phone),
            std::move(nickName),
            std::move(unionId),
            QStringLiteral("failed"),
            std::nullopt,
            std::move(message)};
}

framework::Json ImportUserResult::toJson() const { return kImportUserResultFields.encode(*this); }

}  // namespace models
