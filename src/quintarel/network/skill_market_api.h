#pragma once

#include <QCoroTask>
#include <QString>
#include <memory>
#include <optional>

#include "quintarel/models/market_skill.h"

namespace framework {
class DioClient;
}

namespace quintarel {

// The client of the server's skill market. Each call logs its failure and rethrows it
// unchanged. The market skill id travels as one percent-encoded path segment. UI thread.
class SkillMarketApi {
public:
    explicit SkillMarketApi(std::shared_ptr<framework::DioClient> dioClient);

    // `category` and `visibility` "all" send no filter; no data gives an empty page.
    QCoro::Task<MarketSkillPage> queryList(std::optional<QString> category,
                                           std::optional<QString> murnId,
                                           std::optional<QString> keyword, qint64 page,
                                           std::optional<QString> visibility);
    // None when the reply holds no data.
    QCoro::Task<std::optional<MarketSkillDetail>> getDetail(QString marketSkillId,
                                                            std::optional<QString> murnId);
    // A reply without data fails with a StateError.
    QCoro::Task<InstallResult> install(QString marketSkillId, QString murnId);
    QCoro::Task<> uninstall(QString marketSkillId, QString murnId);
    // The market skill id the server gave the published skill; none without one.
    QCoro::Task<std::optional<QString>> publish(QString category, QString content,
                                                QString description, QString displayName,
                                                QList<QString> tags, QString visibility);

    static constexpr qint64 kPageSize = 20;

private:
    std::shared_ptr<framework::DioClient> _dioClient;
};

}  // namespace quintarel
