#include "widgets/permission/user_import_csv.h"

#include <QRegularExpression>
#include <QStringDecoder>

#include "framework/core/utils/csv_field.h"

namespace widgets {

namespace {

const QByteArray kBom("\xEF\xBB\xBF");

}  // namespace

std::optional<QString> UserImportCsv::decode(const QByteArray& bytes) {
    QStringDecoder utf8(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
    QString text = utf8.decode(bytes);
    if (!utf8.hasError()) return text;
    // Only the stateless decoder reports a lead byte cut off at the end.
    QStringDecoder gbk("GBK", QStringConverter::Flag::Stateless);
    if (!gbk.isValid()) return std::nullopt;
    text = gbk.decode(bytes);
    if (gbk.hasError()) return std::nullopt;
    return text;
}

UserImportCsv::Rows UserImportCsv::parse(const QString& text) {
    static const QRegularExpression lineBreak(QStringLiteral("\\r\\n|\\r|\\n"));
    const QStringList lines = text.split(lineBreak);
    if (text.isEmpty() || lines.isEmpty()) return {{}, QStringLiteral("文件内容为空")};
    QString headerLine = lines.first();
    if (headerLine.startsWith(QChar(0xFEFF))) headerLine.remove(0, 1);
    QStringList header = headerLine.split(u',');
    for (QString& name : header) name = name.trimmed();
    if (!header.contains(QStringLiteral("手机号"))) {
        return {{}, QStringLiteral("CSV格式不正确，请使用下载的模板")};
    }
    Rows out;
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const QString line = lines[i].trimmed();
        if (line.isEmpty()) continue;
        const QStringList cells = line.split(u',');
        QVariantMap row;
        for (qsizetype c = 0; c < header.size() && c < cells.size(); ++c) {
            row.insert(header[c], cells[c].trimmed());
        }
        out.rows.append(std::move(row));
    }
    if (out.rows.isEmpty()) out.error = QStringLiteral("未找到有效数据");
    return out;
}

QByteArray UserImportCsv::templateFile(const QString& samplePassword) {
    const QString text =
        QStringLiteral("手机号,密码,昵称,年龄,性别,科室部门,用户类型,工号\n") +
        QStringLiteral("13800000001,%1,张三,25,1,门急诊科,100,EMP001\n").arg(samplePassword) +
        QStringLiteral("13800000002,%1,李四,30,1,门急诊科,100,EMP002\n").arg(samplePassword);
    return kBom + text.toUtf8();
}

QString UserImportCsv::csvField(const QString& text) {
    QString field = text;
    static const QString kFormulaStarts = QStringLiteral("=+-@\t\r");
    if (!field.isEmpty() && kFormulaStarts.contains(field.front())) field.prepend(u'\'');
    return framework::csvQuoted(field);
}

QByteArray UserImportCsv::failedRowsFile(const QList<models::ImportUserResult>& results) {
    QString text = QStringLiteral("行号,手机号,昵称,失败原因\n");
    for (const models::ImportUserResult& r : results) {
        if (r.status == QLatin1String("success")) continue;
        text += QString::number(r.index) + u',' + csvField(r.phone.value_or(QString())) + u',' +
                csvField(r.nickName.value_or(QString())) + u',' + csvField(r.message) + u'\n';
    }
    return kBom + text.toUtf8();
}

}  // namespace widgets
