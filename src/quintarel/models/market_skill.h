#pragma once

#include <QDateTime>
#include <QList>
#include <QString>
#include <optional>

#include "framework/core/json/json.h"

namespace quintarel {

// The client-side mark of a market item in the lists; never sent.
enum class InstallState { notInstalled, installing, installed, uninstalling, error };

QString installStateName(InstallState state);

// One market skill as listed. Every text field must be a string or null and `installCount` a
// number or null, else the reading throws JsonTypeError.
struct MarketSkillItem {
    QString id;
    QString name;
    QString displayName;
    QString description;
    QString category = QStringLiteral("general");
    QList<QString> tags;
    QString authorName;
    QString visibility = QStringLiteral("public");
    qint64 installCount = 0;
    std::optional<QString> badgeType;
    std::optional<QString> exampleUsage;
    std::optional<QString> suitableFor;
    QString version = QStringLiteral("1.0.0");
    QDateTime publishedAt;
    std::optional<QDateTime> updatedAt;
    InstallState installState = InstallState::notInstalled;
    std::optional<QString> localSkillId;

    static MarketSkillItem fromJson(const framework::Json& j);

    // `clearLocalSkillId` wins over `localSkillId`; without either the old id stays.
    MarketSkillItem copyWithState(InstallState state,
                                  std::optional<QString> localSkillId = std::nullopt,
                                  bool clearLocalSkillId = false) const;
};

// The full record of one market skill; a detail never carries `exampleUsage` or
// `suitableFor`.
struct MarketSkillDetail : MarketSkillItem {
    QString content;
    std::optional<QString> changelog;

    static MarketSkillDetail fromJson(const framework::Json& j,
                                      InstallState installState = InstallState::notInstalled,
                                      std::optional<QString> localSkillId = std::nullopt);
};

struct MarketSkillPage {
    QList<MarketSkillItem> items;
    qint64 total = 0;
    qint64 page = 1;
    qint64 size = 20;

    static MarketSkillPage fromJson(const framework::Json& j);
    bool hasMore() const;
};

struct InstallResult {
    QString skillContent;

    static InstallResult fromJson(const framework::Json& j);
};

// The market's date rule: an integer is epoch milliseconds (local time); an ISO 8601 date or
// date-time text (T or space, optional "Z" or offset) is that time; anything else is now.
QDateTime readMarketDate(const framework::Json& value);

}  // namespace quintarel
