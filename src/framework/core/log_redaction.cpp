#include "framework/core/log_redaction.h"

#include <QRegularExpression>
#include <QStringList>

namespace framework {

namespace {

const QString kRedacted = QStringLiteral("***");

const QStringList& secretKeyParts() {
    static const QStringList parts = {QStringLiteral("token"),      QStringLiteral("password"),
                                      QStringLiteral("passwd"),     QStringLiteral("pwd"),
                                      QStringLiteral("secret"),     QStringLiteral("authorization"),
                                      QStringLiteral("credential"), QStringLiteral("apikey"),
                                      QStringLiteral("accesskey"),  QStringLiteral("privatekey")};
    return parts;
}

// A secret-named key, optionally quoted, then ":" or "=", then a quoted or bare value. A key
// starts where a word starts and its affixes are bounded, so a long run of letters (a payload,
// a digest) is scanned once instead of from every position in it.
const QRegularExpression& secretAssignment() {
    static const QRegularExpression re(
        QStringLiteral(
            R"((["']?)(?<![A-Za-z0-9_\-])([A-Za-z0-9_\-]{0,64}?(?:token|password|passwd|pwd|secret|)"
            R"(authorization|credential|api[_\-]?key|access[_\-]?key|)"
            R"(private[_\-]?key)[A-Za-z0-9_\-]{0,64})\1(\s*[:=]\s*))"
            R"(("(?:[^"\\]|\\.)*"|'(?:[^'\\]|\\.)*'|[^\s,;&}\]"']+))"),
        QRegularExpression::CaseInsensitiveOption);
    return re;
}

}  // namespace

bool isSecretKey(const QString& key) {
    QString folded = key.toLower();
    folded.remove(QLatin1Char('_'));
    folded.remove(QLatin1Char('-'));
    for (const QString& part : secretKeyParts()) {
        if (folded.contains(part)) return true;
    }
    return false;
}

QString redactSecrets(const QString& text) {
    QString out;
    qsizetype last = 0;
    auto it = secretAssignment().globalMatch(text);
    while (it.hasNext()) {
        const QRegularExpressionMatch m = it.next();
        const QString value = m.captured(4);
        const QChar quote = value.front();
        const bool quoted = quote == QLatin1Char('"') || quote == QLatin1Char('\'');
        out += QStringView(text).mid(last, m.capturedStart(4) - last);
        out += quoted ? quote + kRedacted + quote : kRedacted;
        last = m.capturedEnd(4);
    }
    if (last == 0) return text;
    out += QStringView(text).mid(last);
    return out;
}

Json redactSecrets(const Json& value) {
    if (value.is_object()) {
        Json out = Json::object();
        for (auto it = value.begin(); it != value.end(); ++it) {
            out[it.key()] = isSecretKey(QString::fromStdString(it.key()))
                                ? Json(kRedacted.toStdString())
                                : redactSecrets(it.value());
        }
        return out;
    }
    if (value.is_array()) {
        Json out = Json::array();
        for (const Json& e : value) out.push_back(redactSecrets(e));
        return out;
    }
    if (value.is_string()) {
        return redactSecrets(QString::fromStdString(value.get<std::string>())).toStdString();
    }
    return value;
}

QVariant redactSecrets(const QVariant& value) {
    switch (value.typeId()) {
        case QMetaType::QVariantMap: {
            QVariantMap map = value.toMap();
            for (auto it = map.begin(); it != map.end(); ++it) {
                it.value() =
                    isSecretKey(it.key()) ? QVariant(kRedacted) : redactSecrets(it.value());
            }
            return map;
        }
        case QMetaType::QVariantHash: {
            QVariantHash hash = value.toHash();
            for (auto it = hash.begin(); it != hash.end(); ++it) {
                it.value() =
                    isSecretKey(it.key()) ? QVariant(kRedacted) : redactSecrets(it.value());
            }
            return hash;
        }
        case QMetaType::QVariantList: {
            QVariantList list = value.toList();
            for (QVariant& e : list) e = redactSecrets(e);
            return list;
        }
        case QMetaType::QString:
            return redactSecrets(value.toString());
        default:
            return value;
    }
}

QString truncatedForLog(const QString& text, qsizetype maxChars) {
    if (text.size() <= maxChars) return text;
    return text.left(maxChars) + QStringLiteral("…(%1 chars)").arg(text.size());
}

}  // namespace framework
