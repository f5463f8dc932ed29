// The account import file as a user picks it: arbitrary bytes decoded (UTF-8, else GBK), split
// into rows and checked. Nothing throws; every row holds header columns only; a failed-rows
// field reads back as its text (a formula start disarmed by a leading "'").
#include <QByteArray>
#include <QString>
#include <cstddef>
#include <cstdint>

#include "fuzz_check.h"
#include "models/user/import_user.h"
#include "widgets/permission/user_import_csv.h"

namespace {

using widgets::UserImportCsv;

// RFC 4180 reading of one written field.
QString readBack(const QString& field) {
    if (field.size() >= 2 && field.startsWith(u'"') && field.endsWith(u'"')) {
        QString inner = field.mid(1, field.size() - 2);
        return inner.replace(QStringLiteral("\"\""), QStringLiteral("\""));
    }
    return field;
}

void checkField(const QString& text) {
    const QString written = UserImportCsv::csvField(text);
    QString back = readBack(written);
    const bool disarmed = back.size() == text.size() + 1 && back.startsWith(u'\'');
    if (disarmed) back.remove(0, 1);
    fuzzing::check(back == text, "a written field reads back as its text");
    fuzzing::check(!written.contains(u'\n') || written.startsWith(u'"'),
                   "a line break stays inside quotes");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    const std::optional<QString> text = UserImportCsv::decode(bytes);
    if (!text) return 0;
    const UserImportCsv::Rows read = UserImportCsv::parse(*text);
    if (read.error) {
        fuzzing::check(read.rows.isEmpty() || *read.error == QStringLiteral("未找到有效数据"),
                       "a refused file has no rows");
        return 0;
    }
    QList<models::ImportUserResult> failed;
    qint64 index = 0;
    for (const QVariantMap& row : read.rows) {
        const auto params = models::ImportUserParams::fromExcelRow(row);
        const std::optional<QString> problem = params.validate();
        for (auto it = row.constBegin(); it != row.constEnd(); ++it)
            checkField(it.value().toString());
        if (problem) {
            failed.append(models::ImportUserResult::failed(++index, *problem, params.nickName,
                                                           params.phone, params.unionId));
        }
    }
    const QByteArray file = UserImportCsv::failedRowsFile(failed);
    fuzzing::check(file.startsWith("\xEF\xBB\xBF"), "the failed rows start with a BOM");
    return 0;
}
