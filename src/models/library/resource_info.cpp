#include "models/library/resource_info.h"

#include <cmath>
#include <limits>

namespace models {

namespace {

using framework::Json;

const Json* valueOf(const Json& j, const char* key) {
    if (!j.is_object()) return nullptr;
    const auto it = j.find(key);
    if (it == j.end() || it->is_null()) return nullptr;
    return &*it;
}

std::optional<qint64> looseInt(const Json& j, const char* key) {
    const Json* v = valueOf(j, key);
    if (!v) return std::nullopt;
    if (v->is_number_integer()) {
        if (v->is_number_unsigned() &&
            v->get<quint64>() > quint64(std::numeric_limits<qint64>::max())) {
            return std::nullopt;
        }
        return v->get<qint64>();
    }
    if (v->is_number_float()) {
        const double d = std::trunc(v->get<double>());
        if (!std::isfinite(d) || std::fabs(d) >= 9.2e18) return std::nullopt;
        return static_cast<qint64>(d);
    }
    QString text = v->is_string() ? QString::fromStdString(v->get<std::string>())
                                  : QString::fromStdString(v->dump());
    text = text.trimmed();
    bool negative = false;
    if (text.startsWith(u'-') || text.startsWith(u'+')) {
        negative = text.startsWith(u'-');
        text.remove(0, 1);
    }
    const bool hex = text.startsWith(QLatin1String("0x"), Qt::CaseInsensitive);
    const QString digits = hex ? text.mid(2) : text;
    if (digits.isEmpty() || !digits.front().isDigit()) return std::nullopt;
    bool ok = false;
    const qint64 n = digits.toLongLong(&ok, hex ? 16 : 10);
    if (!ok) return std::nullopt;
    return negative ? -n : n;
}

std::optional<QString> looseText(const Json& j, const char* key) {
    const Json* v = valueOf(j, key);
    if (!v) return std::nullopt;
    const QString text = v->is_string() ? QString::fromStdString(v->get<std::string>())
                                        : QString::fromStdString(v->dump());
    if (text.isEmpty()) return std::nullopt;
    return text;
}

}  // namespace

ResourceInfo ResourceInfo::fromJson(const Json& j) {
    ResourceInfo r;
    r.id = looseInt(j, "id");
    r.name = looseText(j, "name");
    r.tenant = looseText(j, "tenant");
    r.merchant = looseText(j, "merchant");
    r.url = looseText(j, "url");
    r.type = looseInt(j, "type");
    r.subtype = looseInt(j, "subtype");
    r.uploaderId = looseInt(j, "uploaderId");
    r.createTime = looseInt(j, "createTime");
    r.updateTime = looseInt(j, "updateTime");
    r.img = looseText(j, "img");
    r.uuid = looseText(j, "uuid");
    return r;
}

QList<ResourceInfo> ResourceInfo::listFromJson(const Json& j) {
    QList<ResourceInfo> out;
    if (!j.is_array()) return out;
    for (const Json& element : j) {
        if (element.is_object()) out.append(fromJson(element));
    }
    return out;
}

Json ResourceInfo::toJson() const {
    using framework::json::orNull;
    return {{"id", orNull(id)},
            {"name", orNull(name)},
            {"tenant", orNull(tenant)},
            {"merchant", orNull(merchant)},
            {"url", orNull(url)},
            {"type", orNull(type)},
            {"subtype", orNull(subtype)},
            {"uploaderId", orNull(uploaderId)},
            {"createTime", orNull(createTime)},
            {"updateTime", orNull(updateTime)},
            {"img", orNull(img)},
            {"uuid", orNull(uuid)}};
}

}  // namespace models
