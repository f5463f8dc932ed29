#include "widgets/permission/user_import_run.h"

#include <exception>

#include "framework/data/network/drisk_dio_exception.h"
#include "framework/platform/fire_and_forget.h"
#include "widgets/api/permission_api.h"
#include "widgets/permission/expert_card.h"

namespace widgets {

using framework::Json;

namespace {

std::optional<QString> rawCell(const QVariantMap& row, const char* column) {
    const auto it = row.constFind(QString::fromUtf8(column));
    if (it == row.constEnd()) return std::nullopt;
    return it->toString();
}

models::ImportUserResult failedRow(qint64 index, const QVariantMap& row, QString message) {
    return models::ImportUserResult::failed(index, std::move(message), rawCell(row, "昵称"),
                                            rawCell(row, "手机号"), rawCell(row, "工号"));
}

QString messageOf(const std::exception_ptr& error) {
    try {
        std::rethrow_exception(error);
    } catch (const framework::DriskDioException& e) {
        return e.message().value_or(e.text());
    } catch (const std::exception& e) {
        return QString::fromUtf8(e.what());
    } catch (...) {
        return QStringLiteral("导入失败");
    }
}

}  // namespace

UserImportRun::UserImportRun(std::shared_ptr<PermissionApi> api, QList<QVariantMap> rows,
                             bool super)
    : _api(std::move(api)), _rows(std::move(rows)), _super(super) {}

UserImportRun* UserImportRun::start(std::shared_ptr<PermissionApi> api, QList<QVariantMap> rows,
                                    bool importerIsSuperAdministrator) {
    auto* run = new UserImportRun(std::move(api), std::move(rows), importerIsSuperAdministrator);
    framework::fireAndForget(run->run(), QStringLiteral("Account import"));
    return run;
}

QCoro::Task<> UserImportRun::run() {
    for (qsizetype i = 0; i < _rows.size(); ++i) {
        const qint64 index = i + 1;
        const QVariantMap row = _rows[i];
        const models::ImportUserParams p = models::ImportUserParams::fromExcelRow(row);
        std::optional<QString> problem = p.validate();
        if (!problem && p.userType == ExpertCard::superAdministratorType && !_super) {
            problem = QStringLiteral("无权导入超级管理员账号");
        }
        if (problem) {
            Q_EMIT rowDone(
                models::ImportUserResult::failed(index, *problem, p.nickName, p.phone, p.unionId));
            continue;
        }
        std::exception_ptr error;
        framework::Json reply;
        try {
            reply = co_await _api->importUser(p.age, p.gender, p.nickName.value_or(QString()),
                                              p.phone, p.pwd, p.unionId.value_or(QString()),
                                              p.userType, p.workUnit.value_or(QString()));
        } catch (...) {
            error = std::current_exception();
        }
        if (error) {
            Q_EMIT rowDone(failedRow(index, row, messageOf(error)));
        } else if (reply.value("importStatus", Json(0)) == 1) {
            const Json id = reply.value("userId", Json());
            Q_EMIT rowDone(models::ImportUserResult::success(
                index, p.nickName, p.phone, p.unionId,
                id.is_number_integer() ? std::optional<qint64>(id.get<qint64>()) : std::nullopt));
        } else {
            const Json msg = reply.value("msg", Json());
            Q_EMIT rowDone(failedRow(index, row,
                                     msg.is_string()
                                         ? framework::json::utf8Text(msg.get<std::string>())
                                         : QStringLiteral("导入失败")));
        }
    }
    Q_EMIT finished();
    deleteLater();
}

}  // namespace widgets
