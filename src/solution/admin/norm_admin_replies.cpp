#include "solution/admin/norm_admin_replies.h"

#include "framework/core/json/value_text.h"

namespace solution {

namespace {

const Json& adminMap(const Json& value) {
    if (!value.is_object())
        throw framework::FormatError(QStringLiteral("Expected administration response map."));
    return value;
}

const Json& rowsOf(const Json& page) {
    const Json& records = framework::json::memberOrNull(page, "records");
    const Json& rows = records.is_null() ? framework::json::memberOrNull(page, "result") : records;
    if (!rows.is_null() && !rows.is_array())
        throw framework::JsonTypeError("records", "Expected a list of norms");
    return rows;
}

}  // namespace

namespace admin_replies {

SolutionPage<NormAdminRecord> normPage(const Json& reply) {
    const Json& map = adminMap(reply);
    const Json& data = framework::json::memberOrNull(map, "data");
    const Json& page = data.is_null() ? map : adminMap(data);
    SolutionPage<NormAdminRecord> out;
    for (const Json& row : rowsOf(page))
        out.records.append(NormAdminRecord::fromJson(adminMap(row)));
    out.pageInfo = SolutionPageInfo::fromJson(page);
    return out;
}

NormAdminRecord norm(const Json& reply) {
    return NormAdminRecord::fromJson(
        adminMap(framework::json::memberOrNull(adminMap(reply), "data")));
}

QList<ConfigurationCapability> capabilities(const Json& reply) {
    const Json& map = adminMap(reply);
    const Json& data = framework::json::memberOrNull(map, "data");
    const Json& list = data.is_null() ? map : data;
    if (!list.is_array()) throw framework::FormatError(QStringLiteral("Expected capability list."));
    QList<ConfigurationCapability> out;
    for (const Json& entry : list) out.append(ConfigurationCapability::fromJson(adminMap(entry)));
    return out;
}

}  // namespace admin_replies

}  // namespace solution
