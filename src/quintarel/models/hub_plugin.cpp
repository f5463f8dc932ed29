#include "quintarel/models/hub_plugin.h"

#include <QRegularExpression>
#include <QStringList>

#include "framework/core/json/json_fields.h"
#include "framework/core/json/value_text.h"
#include "velmora/core/utils/loose_int.h"

namespace quintarel {

using framework::Json;
namespace json = framework::json;

namespace {

// Null stays absent; any other value gives its text form.
struct HubTextReader {
    std::optional<QString> operator()(const Json& value) const {
        if (value.is_null()) return std::nullopt;
        return json::valueText(value);
    }
};

struct HubTextOrReader {
    const char16_t* fallback;
    QString operator()(const Json& value) const {
        return HubTextReader{}(value).value_or(QString::fromUtf16(fallback));
    }
};

struct HubIntReader {
    std::optional<qint64> operator()(const Json& value) const {
        return velmora::parseLooseInt(value);
    }
};

struct HubIntOrReader {
    qint64 fallback;
    qint64 operator()(const Json& value) const {
        return velmora::parseLooseInt(value).value_or(fallback);
    }
};

constexpr auto kHubPluginItemFields = json::fields<HubPluginItem>(
    "HubPluginItem", json::readWith("pluginId", &HubPluginItem::pluginId, HubTextOrReader{u""}),
    json::readWith("version", &HubPluginItem::version, HubTextOrReader{u"1.0.0"}),
    json::readWith("pluginName", &HubPluginItem::pluginName, HubTextReader{}),
    json::readWith("pluginIcon", &HubPluginItem::pluginIcon, HubTextReader{}),
    json::readWith("description", &HubPluginItem::description, HubTextReader{}),
    json::readWith("groupId", &HubPluginItem::groupId, HubTextReader{}),
    json::readWith("artifactUrl", &HubPluginItem::artifactUrl, HubTextReader{}),
    json::readWith("artifactSha256", &HubPluginItem::artifactSha256, HubTextReader{}),
    json::readWith("requiredCapabilitiesJson", &HubPluginItem::requiredCapabilitiesJson,
                   HubTextReader{}),
    json::readWith("allowedPlatformsJson", &HubPluginItem::allowedPlatformsJson, HubTextReader{}),
    json::readWith("sizeBytes", &HubPluginItem::sizeBytes, HubIntReader{}),
    json::readWith("status", &HubPluginItem::status, HubIntOrReader{1}),
    json::readWith("createdAt", &HubPluginItem::createdAt, HubIntReader{}),
    json::readWith("updatedAt", &HubPluginItem::updatedAt, HubIntReader{}));

constexpr auto kPluginAgentFields =
    json::fields<PluginAgent>("PluginAgent", json::field("name", &PluginAgent::name),
                              json::field("content", &PluginAgent::content));

// The value of the first key present and not null.
const Json& firstOf(const Json& j, std::string_view key, std::string_view fallbackKey) {
    const Json& value = json::memberOrNull(j, key);
    return value.is_null() ? json::memberOrNull(j, fallbackKey) : value;
}

QList<QString> jsonArrayTexts(const std::optional<QString>& text) {
    QList<QString> values;
    if (!text || text->isEmpty()) return values;
    const std::optional<Json> parsed = json::tryParse(text->toUtf8());
    if (!parsed || !parsed->is_array()) return values;
    for (const Json& element : *parsed) values.append(json::valueText(element));
    return values;
}

}  // namespace

HubPluginItem HubPluginItem::fromJson(const Json& j) {
    json::expectObject(j, "HubPluginItem");
    return kHubPluginItemFields.decode(j);
}

QString HubPluginItem::displayName() const {
    if (pluginName && !pluginName->isEmpty()) return *pluginName;
    static const QRegularExpression separators(QStringLiteral("[-_]"));
    QStringList words = pluginId.split(separators, Qt::SkipEmptyParts);
    for (QString& word : words) word[0] = word.at(0).toUpper();
    return words.join(u' ');
}

HubPluginItem HubPluginItem::copyWithState(InstallState state) const {
    HubPluginItem copy = *this;
    copy.installState = state;
    return copy;
}

QList<QString> HubPluginItem::requiredCapabilities() const {
    return jsonArrayTexts(requiredCapabilitiesJson);
}

QList<QString> HubPluginItem::allowedPlatforms() const {
    return jsonArrayTexts(allowedPlatformsJson);
}

QString HubPluginItem::sizeLabel() const {
    if (!sizeBytes || *sizeBytes < 1) return QStringLiteral("-");
    const qint64 bytes = *sizeBytes;
    if (bytes < 1024) return QString::number(bytes) + u'B';
    if (bytes > 1048575)
        return QString::number(double(bytes) / 1048576.0, 'f', 1) + QStringLiteral("MB");
    return QString::number(double(bytes) / 1024.0, 'f', 1) + QStringLiteral("KB");
}

HubPluginPage HubPluginPage::fromJson(const Json& j) {
    json::expectObject(j, "HubPluginPage");
    HubPluginPage page;
    const Json& items = firstOf(j, "records", "items");
    if (items.is_array()) {
        for (const Json& element : items) {
            if (element.is_object()) page.items.append(HubPluginItem::fromJson(element));
        }
    }
    page.pageNo = velmora::parseLooseInt(firstOf(j, "pageNo", "page")).value_or(1);
    page.pageSize = velmora::parseLooseInt(firstOf(j, "pageSize", "size")).value_or(20);
    page.total = velmora::parseLooseInt(json::memberOrNull(j, "total")).value_or(0);
    return page;
}

bool HubPluginPage::hasMore() const {
    // A product past the integer range is past any total.
    qint64 shown = 0;
    if (__builtin_mul_overflow(pageNo, pageSize, &shown)) return false;
    return items.size() >= pageSize && shown < total;
}

PluginAgent PluginAgent::fromJson(const Json& j) {
    json::expectObject(j, "PluginAgent");
    // The id is checked, not kept.
    static_cast<void>(json::optString(j, "agentId"));
    return kPluginAgentFields.decode(j);
}

}  // namespace quintarel
