#include "framework/data/network/object_listing.h"

#include "framework/data/network/xml_to_json.h"

namespace framework {

namespace {

// A member that is one element or a list of them, as a list.
QList<Json> elements(const Json& parent, const char* name) {
    if (!parent.contains(name)) return {};
    const Json& member = parent[name];
    if (member.is_array()) return QList<Json>(member.begin(), member.end());
    return {member};
}

QString text(const Json& parent, const char* name) {
    if (!parent.contains(name)) return {};
    const Json& member = parent[name];
    if (!member.is_string()) throw JsonTypeError(name, "expected a text element");
    return framework::json::utf8Text(member.get<std::string>());
}

}  // namespace

ObjectListing ObjectListing::fromXml(const QByteArray& xml) {
    const Json document = xmlToJson(xml);
    if (!document.contains("ListBucketResult") || !document["ListBucketResult"].is_object()) {
        throw JsonTypeError("ListBucketResult", "expected a listing");
    }
    const Json& result = document["ListBucketResult"];
    ObjectListing out;
    for (const Json& entry : elements(result, "Contents")) {
        if (!entry.is_object()) throw JsonTypeError("Contents", "expected an object entry");
        bool ok = true;
        const QString size = text(entry, "Size");
        out.contents.append({text(entry, "Key"), size.isEmpty() ? 0 : size.toLongLong(&ok)});
        if (!ok) throw JsonTypeError("Size", "expected a whole number");
    }
    for (const Json& prefix : elements(result, "CommonPrefixes")) {
        if (!prefix.is_object()) throw JsonTypeError("CommonPrefixes", "expected a prefix entry");
        out.commonPrefixes.append(text(prefix, "Prefix"));
    }
    out.isTruncated = text(result, "IsTruncated") == QLatin1String("true");
    out.nextMarker = text(result, "NextMarker");
    return out;
}

}  // namespace framework
