#include "models/library/resource_info.h"

#include "framework/core/json/json_lenient.h"

namespace models {

using framework::Json;
using framework::json::lenientInt;
using framework::json::lenientText;

ResourceInfo ResourceInfo::fromJson(const Json& j) {
    ResourceInfo r;
    r.id = lenientInt(j, "id");
    r.name = lenientText(j, "name");
    r.tenant = lenientText(j, "tenant");
    r.merchant = lenientText(j, "merchant");
    r.url = lenientText(j, "url");
    r.type = lenientInt(j, "type");
    r.subtype = lenientInt(j, "subtype");
    r.uploaderId = lenientInt(j, "uploaderId");
    r.createTime = lenientInt(j, "createTime");
    r.updateTime = lenientInt(j, "updateTime");
    r.img = lenientText(j, "img");
    r.uuid = lenientText(j, "uuid");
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
