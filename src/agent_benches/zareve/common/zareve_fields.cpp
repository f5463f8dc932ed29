#include "agent_benches/zareve/common/zareve_fields.h"

#include <QRegularExpression>

#include "agent_benches/zareve/common/zareve_bench_errors.h"
#include "agent_benches/zareve/common/zareve_user_workbench.h"

namespace agent_benches {

namespace {

ZareveFormatError fieldError(const char* key, const char* what) {
    return ZareveFormatError(QLatin1String(key) + QLatin1String(what));
}

QString nonEmptyText(const Json& object, const char* key) {
    const auto it = object.find(key);
    if (it == object.end() || !it->is_string()) throw fieldError(key, " must be non-empty text");
    QString text = framework::json::utf8Text(it->get<std::string>());
    if (text.trimmed().isEmpty()) throw fieldError(key, " must be non-empty text");
    return text;
}

}  // namespace

namespace zareve_fields {

Json object(const Json& value, std::optional<std::initializer_list<const char*>> keys) {
    if (!value.is_object()) throw ZareveFormatError(QStringLiteral("object required"));
    if (keys) {
        bool exact = value.size() == keys->size();
        for (const char* key : *keys) exact = exact && value.contains(key);
        if (!exact) throw ZareveFormatError(QStringLiteral("unknown or missing fields"));
    }
    return value;
}

QString text(const Json& object, const char* key) { return nonEmptyText(object, key); }

QString id(const Json& object, const char* key) {
    QString value = nonEmptyText(object, key);
    if (!isZareveStableId(value)) throw fieldError(key, " must be a stable ID");
    return value;
}

QString sha256(const Json& object, const char* key) {
    static const QRegularExpression pattern(QStringLiteral("^sha256:[a-f0-9]{64}$"));
    QString value = nonEmptyText(object, key);
    if (!pattern.match(value).hasMatch()) throw fieldError(key, " must be a SHA-256 digest");
    return value;
}

const Json& list(const Json& object, const char* key) {
    const auto it = object.find(key);
    if (it == object.end() || !it->is_array()) throw fieldError(key, " must be a list");
    return *it;
}

QStringList stringList(const Json& object, const char* key) {
    QStringList texts;
    for (const Json& element : list(object, key)) {
        const QString text =
            element.is_string() ? framework::json::utf8Text(element.get<std::string>()) : QString();
        if (text.trimmed().isEmpty()) throw fieldError(key, " must contain non-empty strings");
        texts.append(text);
    }
    return texts;
}

}  // namespace zareve_fields

}  // namespace agent_benches
