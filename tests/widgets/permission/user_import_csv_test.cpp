#include "widgets/permission/user_import_csv.h"

#include <gtest/gtest.h>

#include <QStringEncoder>

#include "support/print_to.h"

namespace {

using widgets::UserImportCsv;

QByteArray gbk(const QString& text) {
    QStringEncoder encoder("GBK");
    return encoder.encode(text);
}

const QString kHeader = QStringLiteral("手机号,密码,昵称,年龄,性别,科室部门,用户类型,工号");

TEST(UserImportCsv, DecodesUtf8ElseGbkAndRefusesACutCharacter) {
    const QString text = kHeader + "\n13800000009,abcdef,王五\n";
    EXPECT_EQ(UserImportCsv::decode(text.toUtf8()), text);
    EXPECT_EQ(UserImportCsv::decode(gbk(text)), text) << "the GBK twin reads the same";
    QByteArray cut = gbk(QStringLiteral("手机号,王"));
    cut.chop(1);  // a lead byte without its trail byte
    EXPECT_EQ(UserImportCsv::decode(cut), std::nullopt);
}

TEST(UserImportCsv, SplitsRowsByTheHeaderWithoutQuoting) {
    const QString bom(QChar(0xFEFF));
    const auto read = UserImportCsv::parse(
        bom + kHeader + "\r\n 13800000001 ,pw1234,\"张,三\"\r   \r\n13800000002\n,,,,,,,,extra");
    ASSERT_FALSE(read.error.has_value());
    ASSERT_EQ(read.rows.size(), 3) << "the blank line is skipped";
    EXPECT_EQ(read.rows[0].value("手机号"), "13800000001") << "the BOM is no part of the name";
    EXPECT_EQ(read.rows[0].value("昵称"), "\"张") << "a quoted comma still splits";
    EXPECT_EQ(read.rows[0].value("年龄"), "三\"");
    EXPECT_FALSE(read.rows[1].contains("密码")) << "a short line leaves its columns absent";
    EXPECT_EQ(read.rows[2].size(), 8) << "cells beyond the header are dropped";

    const struct {
        QString text;
        QString error;
    } refusals[] = {
        {"", "文件内容为空"},
        {"姓名,密码\n1,2", "CSV格式不正确，请使用下载的模板"},
        {kHeader + "\n  \n", "未找到有效数据"},
    };
    for (const auto& r : refusals) {
        EXPECT_EQ(UserImportCsv::parse(r.text).error, r.error) << r.text.toStdString();
    }
}

TEST(UserImportCsv, RowsBecomeTheImportParameters) {
    const auto read = UserImportCsv::parse(
        kHeader + "\n13800000001,abc,甲,abc,FEMALE,,,\n,abcdef,乙,,F,,100,EMP9\n");
    const auto first = models::ImportUserParams::fromExcelRow(read.rows[0]);
    EXPECT_EQ(first.validate(), QStringLiteral("密码长度必须在6-15个字符之间"));
    EXPECT_EQ(first.gender, 2);
    EXPECT_EQ(first.userType, 1) << "an empty type cell";
    EXPECT_EQ(first.age, std::nullopt) << "a cell that is no number";
    const auto second = models::ImportUserParams::fromExcelRow(read.rows[1]);
    EXPECT_EQ(second.validate(), std::nullopt) << "a staff number stands in for the phone";
    EXPECT_EQ(second.gender, 0);
    const auto noAge = UserImportCsv::parse(QStringLiteral("手机号,密码\n13800000001,abcdef"));
    EXPECT_EQ(models::ImportUserParams::fromExcelRow(noAge.rows[0]).age, 0);
}

TEST(UserImportCsv, WritesTheTemplateAndQuotesFailedRowsSafely) {
    const QByteArray templ = UserImportCsv::templateFile("samplepw907");
    EXPECT_TRUE(templ.startsWith("\xEF\xBB\xBF"));
    EXPECT_EQ(QString::fromUtf8(templ.mid(3)),
              kHeader + "\n13800000001,samplepw907,张三,25,1,门急诊科,100,EMP001\n" +
                  "13800000002,samplepw907,李四,30,1,门急诊科,100,EMP002\n");
    const auto parsed = UserImportCsv::parse(*UserImportCsv::decode(templ));
    EXPECT_EQ(parsed.rows.size(), 2) << "the template reads back";

    const QList<models::ImportUserResult> results = {
        models::ImportUserResult::failed(1, "手机号已存在", "a,b", "13800000001", std::nullopt),
        models::ImportUserResult::success(2, "ok", "13800000002", std::nullopt, 7),
        models::ImportUserResult::failed(3, "说\"不\"\n换行", "=HYPERLINK(\"x\")", std::nullopt,
                                         std::nullopt),
        models::ImportUserResult::failed(4, "-1", "@sum", "+86", std::nullopt),
    };
    EXPECT_EQ(QString::fromUtf8(UserImportCsv::failedRowsFile(results).mid(3)),
              "行号,手机号,昵称,失败原因\n"
              "1,13800000001,\"a,b\",手机号已存在\n"
              "3,,\"'=HYPERLINK(\"\"x\"\")\",\"说\"\"不\"\"\n换行\"\n"
              "4,'+86,'@sum,'-1\n");
}

}  // namespace
