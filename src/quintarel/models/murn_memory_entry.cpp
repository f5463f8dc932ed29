#include "quintarel/models/murn_memory_entry.h"

#include <QStringList>
#include <algorithm>
#include <cmath>
#include <exception>
#include <set>

#include "framework/core/clock.h"
#include "framework/core/errors.h"
#include "quintarel/models/local_iso_time.h"

namespace quintarel {

namespace {

using framework::Json;

QString isoText(const QDateTime& time) { return time.toString(Qt::ISODateWithMs); }

std::optional<double> entryNumber(const Json& value) {
    if (value.is_number()) return value.get<double>();
    if (value.is_string()) {
        bool ok = false;
        const double parsed =
            QString::fromStdString(value.get<std::string>()).trimmed().toDouble(&ok);
        if (ok && std::isfinite(parsed)) return parsed;
    }
    return std::nullopt;
}

std::optional<qint64> entryInteger(const Json& value) {
    if (value.is_number_integer()) return value.get<qint64>();
    const auto number = entryNumber(value);
    if (!number || std::abs(*number) > 9.0e15) return std::nullopt;
    return qint64(std::trunc(*number));
}

QString entryText(const Json& value) {
    if (value.is_string()) return framework::json::utf8Text(value.get<std::string>());
    return QString::fromStdString(value.dump());
}

QList<QString> textList(const Json& value) {
    std::set<QString> out;
    if (value.is_array()) {
        for (const Json& element : value) {
            if (element.is_null()) continue;
            const QString text = entryText(element).trimmed();
            if (!text.isEmpty()) out.insert(text);
        }
    }
    return QList<QString>(out.begin(), out.end());
}

QList<qint64> integerList(const Json& value) {
    std::set<qint64> out;
    if (value.is_array()) {
        for (const Json& element : value) {
            if (const auto n = entryInteger(element)) out.insert(*n);
        }
    }
    return QList<qint64>(out.begin(), out.end());
}

template <class T>
Json arrayOf(const QList<T>& values) {
    Json array = Json::array();
    for (const T& value : values) array.push_back(value);
    return array;
}

const Json& entryMember(const Json& json, const char* key) {
    static const Json null;
    const auto it = json.find(key);
    return it == json.end() ? null : *it;
}

// A text member: missing or null gives the fallback; another kind is an error.
std::optional<QString> textMember(const Json& json, const char* key) {
    const Json& value = entryMember(json, key);
    if (value.is_null()) return std::nullopt;
    if (!value.is_string()) throw framework::JsonTypeError(key, "must be a string");
    return framework::json::utf8Text(value.get<std::string>());
}

std::optional<QDateTime> timeMember(const Json& json, const char* key) {
    const Json& value = entryMember(json, key);
    if (!value.is_string()) return std::nullopt;
    return parseLocalIsoTime(framework::json::utf8Text(value.get<std::string>()));
}

}  // namespace

Json MurnMemoryEntry::toJson() const {
    Json json = Json::object();
    json["id"] = id;
    json["scope"] = scope;
    json["murnId"] = murnId;
    if (dirName) json["dirName"] = *dirName;
    json["type"] = type;
    json["section"] = section;
    json["content"] = content;
    json["confidence"] = confidence;
    json["importance"] = importance;
    json["sourceActivityIds"] = arrayOf(sourceActivityIds);
    if (agentId) json["agentId"] = *agentId;
    json["skills"] = arrayOf(skills);
    if (productLine) json["productLine"] = *productLine;
    if (languageType) json["languageType"] = *languageType;
    json["domains"] = arrayOf(domains);
    json["createdAt"] = isoText(createdAt);
    json["updatedAt"] = isoText(updatedAt);
    if (expiresAt) json["expiresAt"] = isoText(*expiresAt);
    if (deleted) json["deleted"] = true;
    return json;
}

MurnMemoryEntry MurnMemoryEntry::fromJson(const Json& json) {
    MurnMemoryEntry entry;
    const auto id = textMember(json, "id");
    if (!id) throw framework::JsonTypeError("id", "is required");
    entry.id = *id;
    entry.scope = textMember(json, "scope").value_or(entry.scope);
    const Json& murnId = entryMember(json, "murnId");
    entry.murnId = murnId.is_null() ? QString() : entryText(murnId);
    entry.dirName = textMember(json, "dirName");
    entry.type = textMember(json, "type").value_or(entry.type);
    entry.section = textMember(json, "section").value_or(entry.section);
    entry.content = textMember(json, "content").value_or(QString());
    entry.confidence = entryNumber(entryMember(json, "confidence")).value_or(0.7);
    entry.importance = entryNumber(entryMember(json, "importance")).value_or(0.5);
    entry.sourceActivityIds = integerList(entryMember(json, "sourceActivityIds"));
    entry.agentId = textMember(json, "agentId");
    entry.skills = textList(entryMember(json, "skills"));
    entry.productLine = entryInteger(entryMember(json, "productLine"));
    entry.languageType = entryInteger(entryMember(json, "languageType"));
    entry.domains = textList(entryMember(json, "domains"));
    const QDateTime now = framework::Clock::now();
    entry.createdAt = timeMember(json, "createdAt").value_or(now);
    entry.updatedAt = timeMember(json, "updatedAt").value_or(now);
    entry.expiresAt = timeMember(json, "expiresAt");
    const Json& deleted = entryMember(json, "deleted");
    if (!deleted.is_null() && !deleted.is_boolean())
        throw framework::JsonTypeError("deleted", "must be a boolean");
    entry.deleted = deleted.is_boolean() && deleted.get<bool>();
    return entry;
}

QList<MurnMemoryEntry> parseMemoryEntries(const QString& text, QStringList* errors) {
    QList<MurnMemoryEntry> entries;
    if (text.trimmed().isEmpty()) return entries;
    for (const QString& raw : text.split(u'\n')) {
        const QString line = raw.trimmed();
        if (line.isEmpty()) continue;
        try {
            const Json json = framework::json::parse(line);
            if (json.is_object()) entries.append(MurnMemoryEntry::fromJson(json));
        } catch (...) {
            if (errors) errors->append(framework::errorText(std::current_exception()));
        }
    }
    return entries;
}

QString formatMemoryEntries(const QList<MurnMemoryEntry>& entries) {
    QString out;
    for (const auto& entry : entries) {
        if (entry.deleted) continue;
        out += framework::json::dump(entry.toJson()) + u'\n';
    }
    return out;
}

}  // namespace quintarel
