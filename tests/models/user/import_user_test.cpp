#include "models/user/import_user.h"

#include <gtest/gtest.h>

#include "support/print_to.h"

namespace {

using models::ImportUserParams;

QVariantMap row(std::initializer_list<std::pair<const char*, QVariant>> cells) {
    QVariantMap m;
    for (const auto& [header, value] : cells) m.insert(QString::fromUtf8(header), value);
    return m;
}

TEST(ImportUserParams, ReadsTheCellsOfARow) {
    const ImportUserParams p =
        ImportUserParams::fromExcelRow(row({{"手机号", 13800000000.0},
                                            {"密码", QStringLiteral(" abc123 ")},
                                            {"昵称", QStringLiteral(" 王医生 ")},
                                            {"年龄", QStringLiteral(" -7 ")},
                                            {"性别", QStringLiteral("MALE")},
                                            {"科室部门", QStringLiteral("心内科")},
                                            {"用户类型", 100},
                                            {"工号", QVariant()}}));
    EXPECT_EQ(p.phone, "13800000000") << "an integral number cell gives its digits";
    EXPECT_EQ(p.pwd, "abc123");
    EXPECT_EQ(p.nickName, "王医生");
    EXPECT_EQ(p.age, -7);
    EXPECT_EQ(p.gender, 1);
    EXPECT_EQ(p.workUnit, "心内科");
    EXPECT_EQ(p.userType, 100);
    EXPECT_FALSE(p.unionId) << "a null cell is absent";
    EXPECT_EQ(p.validate(), std::nullopt) << "the numeric phone passes the length rule";
    EXPECT_EQ(framework::json::dump(p.toJson()),
              R"({"phone":"13800000000","pwd":"abc123","nickName":"王医生","age":-7,)"
              R"("gender":1,"workUnit":"心内科","userType":100,"channel":"default",)"
              R"("unionId":null})");
}

TEST(ImportUserParams, ConvertsAbsentAndOddCells) {
    const ImportUserParams empty = ImportUserParams::fromExcelRow({});
    EXPECT_EQ(empty.phone, "");
    EXPECT_EQ(empty.age, 0);
    EXPECT_EQ(empty.userType, 1);
    EXPECT_EQ(empty.gender, 0);
    EXPECT_FALSE(empty.nickName);

    const ImportUserParams odd = ImportUserParams::fromExcelRow(
        row({{"年龄", QStringLiteral("abc")}, {"用户类型", QStringLiteral("x")}}));
    EXPECT_FALSE(odd.age);
    EXPECT_EQ(odd.userType, 1);

    const struct {
        QVariant cell;
        qint64 gender;
    } genders[] = {{QStringLiteral("MALE"), 1},   {QStringLiteral("男"), 1},
                   {QStringLiteral(" 男"), 0},    {QStringLiteral("3"), 0},
                   {QStringLiteral("Female"), 2}, {2, 2},
                   {QStringLiteral(""), 0}};
    for (const auto& g : genders) {
        EXPECT_EQ(ImportUserParams::fromExcelRow(row({{"性别", g.cell}})).gender, g.gender)
            << g.cell.toString().toStdString();
    }
}

TEST(ImportUserParams, ValidatesInRuleOrder) {
    const auto check = [](const char* phone, const char* pwd, std::optional<QString> unionId) {
        ImportUserParams p;
        p.phone = QString::fromUtf8(phone);
        p.pwd = QString::fromUtf8(pwd);
        p.unionId = std::move(unionId);
        return p.validate();
    };
    const QString staff = QStringLiteral("E01");
    EXPECT_EQ(check("", "", std::nullopt), "手机号和工号至少填写一个");
    EXPECT_EQ(check("", "123456", QString()), "手机号和工号至少填写一个");
    EXPECT_EQ(check("", "123456", staff), std::nullopt);
    EXPECT_EQ(check("", "123456789012345", staff), std::nullopt);
    EXPECT_EQ(check("", "1234567890123456", staff), "密码长度必须在6-15个字符之间");
    EXPECT_EQ(check("", "12345", staff), "密码长度必须在6-15个字符之间");
    EXPECT_EQ(check("1380000000", "", staff), "手机号格式不正确");
    EXPECT_EQ(check("138000000001", "123456", std::nullopt), "手机号格式不正确");
    EXPECT_EQ(check("13800000000", "", std::nullopt), "密码不能为空");
}

TEST(ImportUserResult, SuccessAndFailureRows) {
    const auto ok = models::ImportUserResult::success(1, QStringLiteral("王"),
                                                      QStringLiteral("13800000000"), {}, 77);
    EXPECT_EQ(ok.status, "success");
    EXPECT_EQ(ok.message, "导入成功");
    EXPECT_EQ(ok.userId, 77);
    const auto bad = models::ImportUserResult::failed(2, QStringLiteral("手机号格式不正确"), {},
                                                      QStringLiteral("1"), QStringLiteral("E1"));
    EXPECT_EQ(framework::json::dump(bad.toJson()),
              R"({"index":2,"phone":"1","nickName":null,"unionId":"E1","status":"failed",)"
              R"("userId":null,"message":"手机号格式不正确"})");
}

}  // namespace
