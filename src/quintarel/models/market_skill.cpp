#include "quintarel/models/market_skill.h"

#include <limits>

#include "framework/core/clock.h"
#include "framework/core/json/json_fields.h"
#include "framework/core/json/value_text.h"

namespace quintarel {

using framework::Json;
namespace json = framework::json;

namespace {

// Any list gives the text form of each element; anything else no tags.
struct MarketTagsReader {
    QList<QString> operator()(const Json& value) const {
        QList<QString> tags;
        if (!value.is_array()) return tags;
        for (const Json& element : value) tags.append(json::valueText(element));
        return tags;
    }
};

struct MarketDateReader {
    QDateTime operator()(const Json& value) const { return readMarketDate(value); }
};

struct MarketOptionalDateReader {
    std::optional<QDateTime> operator()(const Json& value) const {
        if (value.is_null()) return std::nullopt;
        return readMarketDate(value);
    }
};

constexpr auto kMarketSkillItemFields = json::fields<MarketSkillItem>(
    "MarketSkillItem", json::field("id", &MarketSkillItem::id),
    json::field("name", &MarketSkillItem::name),
    json::field("description", &MarketSkillItem::description),
    json::field("category", &MarketSkillItem::category),
    json::readWith("tags", &MarketSkillItem::tags, MarketTagsReader{}),
    json::field("authorName", &MarketSkillItem::authorName),
    json::field("visibility", &MarketSkillItem::visibility),
    json::field("installCount", &MarketSkillItem::installCount),
    json::field("badgeType", &MarketSkillItem::badgeType),
    json::field("exampleUsage", &MarketSkillItem::exampleUsage),
    json::field("suitableFor", &MarketSkillItem::suitableFor),
    json::field("version", &MarketSkillItem::version),
    json::readWith("publishedAt", &MarketSkillItem::publishedAt, MarketDateReader{}),
    json::readWith("updatedAt", &MarketSkillItem::updatedAt, MarketOptionalDateReader{}));

constexpr auto kMarketSkillPageFields = json::fields<MarketSkillPage>(
    "MarketSkillPage", json::field("total", &MarketSkillPage::total),
    json::field("page", &MarketSkillPage::page), json::field("size", &MarketSkillPage::size));

constexpr auto kInstallResultFields = json::fields<InstallResult>(
    "InstallResult", json::field("skillContent", &InstallResult::skillContent));

void readMarketItemInto(const Json& j, MarketSkillItem& item) {
    json::expectObject(j, "MarketSkillItem");
    kMarketSkillItemFields.decodeInto(j, item);
    item.displayName = json::optString(j, "displayName").value_or(item.name);
}

}  // namespace

QString installStateName(InstallState state) {
    switch (state) {
        case InstallState::notInstalled:
            return QStringLiteral("notInstalled");
        case InstallState::installing:
            return QStringLiteral("installing");
        case InstallState::installed:
            return QStringLiteral("installed");
        case InstallState::uninstalling:
            return QStringLiteral("uninstalling");
        case InstallState::error:
            return QStringLiteral("error");
    }
    return {};
}

QDateTime readMarketDate(const Json& value) {
    const bool pastQint64 = value.is_number_unsigned() &&
                            value.get<quint64>() > quint64(std::numeric_limits<qint64>::max());
    if (value.is_number_integer() && !pastQint64) {
        const QDateTime read = QDateTime::fromMSecsSinceEpoch(value.get<qint64>());
        // Milliseconds past the calendar's range read like any unreadable date.
        if (read.isValid()) return read;
    }
    if (value.is_string()) {
        QString text = value.get<QString>().trimmed();
        // The time may follow a space instead of the T.
        if (text.size() > 10 && text.at(10) == u' ') text[10] = u'T';
        const QDateTime parsed = QDateTime::fromString(text, Qt::ISODateWithMs);
        if (parsed.isValid()) return parsed;
    }
    return framework::Clock::now();
}

MarketSkillItem MarketSkillItem::fromJson(const Json& j) {
    MarketSkillItem item;
    readMarketItemInto(j, item);
    return item;
}

MarketSkillItem MarketSkillItem::copyWithState(InstallState state,
                                               std::optional<QString> localSkillId,
                                               bool clearLocalSkillId) const {
    MarketSkillItem copy = *this;
    copy.installState = state;
    if (clearLocalSkillId) {
        copy.localSkillId.reset();
    } else if (localSkillId) {
        copy.localSkillId = std::move(localSkillId);
    }
    return copy;
}

MarketSkillDetail MarketSkillDetail::fromJson(const Json& j, InstallState installState,
                                              std::optional<QString> localSkillId) {
    MarketSkillDetail detail;
    readMarketItemInto(j, detail);
    detail.exampleUsage.reset();
    detail.suitableFor.reset();
    detail.content = json::optString(j, "content").value_or(QString());
    detail.changelog = json::optString(j, "changelog");
    detail.installState = installState;
    detail.localSkillId = std::move(localSkillId);
    return detail;
}

MarketSkillPage MarketSkillPage::fromJson(const Json& j) {
    json::expectObject(j, "MarketSkillPage");
    MarketSkillPage page = kMarketSkillPageFields.decode(j);
    const Json& items = json::memberOrNull(j, "items");
    if (items.is_array()) {
        for (const Json& element : items) {
            if (element.is_object()) page.items.append(MarketSkillItem::fromJson(element));
        }
    }
    return page;
}

bool MarketSkillPage::hasMore() const {
    // A product past the integer range is past any total.
    qint64 shown = 0;
    if (__builtin_mul_overflow(page, size, &shown)) return false;
    return items.size() >= size && shown < total;
}

InstallResult InstallResult::fromJson(const Json& j) {
    json::expectObject(j, "InstallResult");
    return kInstallResultFields.decode(j);
}

}  // namespace quintarel
