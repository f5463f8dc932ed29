#include "framework/core/log_redaction.h"

#include <QStringList>
#include <QStringView>
#include <algorithm>
#include <optional>

namespace framework {

namespace {

const QString kRedacted = QStringLiteral("***");
// A key is looked for this far before a ":" or "=", so scanning stays linear in the text.
constexpr qsizetype kMaxKeyChars = 64;
constexpr qsizetype kMinLooseCredentialChars = 16;

const QStringList& secretKeyParts() {
    static const QStringList parts = {
        QStringLiteral("token"),      QStringLiteral("password"), QStringLiteral("passwd"),
        QStringLiteral("pwd"),        QStringLiteral("secret"),   QStringLiteral("authorization"),
        QStringLiteral("credential"), QStringLiteral("apikey"),   QStringLiteral("accesskey"),
        QStringLiteral("privatekey"), QStringLiteral("signature")};
    return parts;
}

// Authentication schemes whose credentials follow after a space ("Bearer <token>").
const QStringList& authSchemes() {
    static const QStringList schemes = {QStringLiteral("bearer"), QStringLiteral("basic"),
                                        QStringLiteral("digest")};
    return schemes;
}

bool isKeyChar(QChar c) {
    return c.isLetterOrNumber() || c == QLatin1Char('_') || c == QLatin1Char('-') ||
           c == QLatin1Char('.');
}

bool isQuote(QChar c) { return c == QLatin1Char('"') || c == QLatin1Char('\''); }

// Where a bare value ends: at white space, a delimiter, a quote or a backslash.
bool endsBareValue(QChar c) {
    static const QString stops = QStringLiteral(",;&}])\"'\\<>");
    return c.isSpace() || stops.contains(c);
}

// Whether the character at `at` is escaped: an odd run of backslashes (not before `floor`)
// stands right before it.
bool escapedAt(QStringView text, qsizetype at, qsizetype floor) {
    qsizetype slashes = 0;
    while (at - slashes - 1 >= floor && text[at - slashes - 1] == QLatin1Char('\\')) ++slashes;
    return slashes % 2 == 1;
}

// The key written right before the separator at `separator`: a quoted key ("k", 'k', or \"k\"
// inside an escaped JSON text) or bare words joined by single spaces ("refresh token"). Empty
// when there is none. It may begin inside a value already redacted, whose bracketed scan can run
// past the end of the text it stood in and take the key's opening quote with it.
QString keyBefore(QStringView text, qsizetype separator) {
    const qsizetype floor = std::max<qsizetype>(0, separator - kMaxKeyChars - 4);
    qsizetype end = separator;
    while (end > floor && text[end - 1].isSpace()) --end;
    if (end == floor) return {};
    const QChar last = text[end - 1];
    if (isQuote(last)) {
        const bool escaped = escapedAt(text, end - 1, floor);
        const qsizetype close = escaped ? end - 2 : end - 1;
        for (qsizetype i = close - 1; i >= floor; --i) {
            if (text[i] != last) continue;
            const bool openEscaped = escapedAt(text, i, floor);
            if (openEscaped == escaped) return text.mid(i + 1, close - i - 1).toString();
        }
        return {};
    }
    qsizetype start = end;
    while (start > floor) {
        const QChar c = text[start - 1];
        const bool joiningSpace =
            c == QLatin1Char(' ') && start < end && start - 1 > floor && isKeyChar(text[start - 2]);
        if (!isKeyChar(c) && !joiningSpace) break;
        --start;
    }
    return text.mid(start, end - start).toString();
}

// One stretch of the text to replace.
struct Redaction {
    qsizetype begin = 0;
    qsizetype end = 0;
    QString replacement;
};

// The end of the quoted text opened at `open` (past its closing quote), or -1 when it is never
// closed. `escapedQuotes`: the quotes are written \" (a JSON text inside a JSON string).
qsizetype quotedEnd(QStringView text, qsizetype open, bool escapedQuotes) {
    const QChar quote = text[open];
    for (qsizetype i = open + 1; i < text.size(); ++i) {
        if (escapedQuotes) {
            if (text[i] == QLatin1Char('\\') && i + 1 < text.size() && text[i + 1] == quote) {
                return i + 2;
            }
        } else if (text[i] == QLatin1Char('\\')) {
            ++i;
        } else if (text[i] == quote) {
            return i + 1;
        }
    }
    return -1;
}

// The end of the list or object opened at `open`, past its closing bracket, or -1.
qsizetype bracketedEnd(QStringView text, qsizetype open) {
    int depth = 0;
    for (qsizetype i = open; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c == QLatin1Char('"')) {
            const qsizetype end = quotedEnd(text, i, false);
            if (end < 0) return -1;
            i = end - 1;
        } else if (c == QLatin1Char('[') || c == QLatin1Char('{')) {
            ++depth;
        } else if ((c == QLatin1Char(']') || c == QLatin1Char('}')) && --depth == 0) {
            return i + 1;
        }
    }
    return -1;
}

qsizetype bareEnd(QStringView text, qsizetype from) {
    qsizetype end = from;
    while (end < text.size() && !endsBareValue(text[end])) ++end;
    return end;
}

// The credentials after an authentication scheme word at `at` ("Bearer abc" gives "abc"), at
// least `minChars` long.
std::optional<Redaction> schemeCredentials(QStringView text, qsizetype at, qsizetype minChars) {
    // Only letters are looked at, and no more than the longest scheme has, so a long run of
    // text is never scanned again from each of its word starts.
    constexpr qsizetype kLongestScheme = 6;
    qsizetype wordEnd = at;
    while (wordEnd < text.size() && wordEnd - at <= kLongestScheme && text[wordEnd].isLetter()) {
        ++wordEnd;
    }
    const QStringView word = text.mid(at, wordEnd - at);
    const auto isWord = [word](const QString& scheme) {
        return word.compare(scheme, Qt::CaseInsensitive) == 0;
    };
    if (std::none_of(authSchemes().begin(), authSchemes().end(), isWord)) return std::nullopt;
    qsizetype from = wordEnd;
    while (from < text.size() && text[from] == QLatin1Char(' ')) ++from;
    const qsizetype end = bareEnd(text, from);
    if (from == wordEnd || end == from || end - from < minChars) return std::nullopt;
    return Redaction{from, end, kRedacted};
}

// A provider API key written bare ("sk-" and at least 16 letters, digits, "-" or "_", as in
// "sk-proj-…"): everything after "sk-".
std::optional<Redaction> apiKeyAt(QStringView text, qsizetype at) {
    if (!text.mid(at).startsWith(u"sk-")) return std::nullopt;
    qsizetype end = at + 3;
    while (end < text.size() && (text[end].isLetterOrNumber() || text[end] == QLatin1Char('-') ||
                                 text[end] == QLatin1Char('_')))
        ++end;
    if (end - at - 3 < kMinLooseCredentialChars) return std::nullopt;
    return Redaction{at + 3, end, kRedacted};
}

// The value written after a secret key's separator, starting the search at `from`; an
// unterminated quoted or bracketed value runs to the end of the text.
std::optional<Redaction> valueAfter(QStringView text, qsizetype from) {
    while (from < text.size() && text[from].isSpace()) ++from;
    if (from == text.size()) return std::nullopt;
    const QChar c = text[from];
    if (c == QLatin1Char('\\') && from + 1 < text.size() && isQuote(text[from + 1])) {
        const QString quote = QLatin1Char('\\') + text[from + 1];
        const qsizetype end = quotedEnd(text, from + 1, true);
        if (end < 0) return Redaction{from, text.size(), quote + kRedacted};
        return Redaction{from, end, quote + kRedacted + quote};
    }
    if (isQuote(c)) {
        const qsizetype end = quotedEnd(text, from, false);
        if (end < 0) return Redaction{from, text.size(), c + kRedacted};
        return Redaction{from, end, c + kRedacted + c};
    }
    if (c == QLatin1Char('[') || c == QLatin1Char('{')) {
        const qsizetype end = bracketedEnd(text, from);
        const QString quoted = QLatin1Char('"') + kRedacted + QLatin1Char('"');
        return Redaction{from, end < 0 ? text.size() : end, quoted};
    }
    if (auto credentials = schemeCredentials(text, from, 1)) return credentials;
    const qsizetype end = bareEnd(text, from);
    if (end == from) return std::nullopt;
    return Redaction{from, end, kRedacted};
}

// Whether the quote at `quote`, right after a secret key's separator, closes the text the key
// stands in rather than opening its value: in `"log":"token=","password":"x"` a comma and the
// next key follow it, and in `["token=",{"password":"x"}]` the next element of the list.
bool closesEnclosingText(QStringView text, qsizetype quote) {
    qsizetype j = quote + 1;
    if (j >= text.size() || text[j] != QLatin1Char(',')) return false;
    ++j;
    while (j < text.size() && text[j].isSpace()) ++j;
    return j < text.size() &&
           (text[j] == text[quote] || text[j] == QLatin1Char('{') || text[j] == QLatin1Char('['));
}

// The key with its JSON escapes (behind any number of backslashes, as in a JSON text inside a
// JSON string) read as what they stand for: "\uXXXX" as its character, so "\u0074oken" is
// "token", and "\b", "\f", "\n", "\r", "\t" as no letter, so "passw\rd" folds as the key it
// decodes to. A decoded key holding such a backslash reads the same way: redacting one key too
// many is the safe side.
QString unescapedKey(const QString& key) {
    if (!key.contains(QLatin1Char('\\'))) return key;
    QString out;
    out.reserve(key.size());
    for (qsizetype i = 0; i < key.size(); ++i) {
        if (key[i] != QLatin1Char('\\')) {
            out += key[i];
            continue;
        }
        qsizetype u = i;
        while (u < key.size() && key[u] == QLatin1Char('\\')) ++u;
        bool ok = false;
        const ushort code = u + 5 <= key.size() && key[u] == QLatin1Char('u')
                                ? key.mid(u + 1, 4).toUShort(&ok, 16)
                                : 0;
        if (ok) {
            out += QChar(code);
            i = u + 4;
        } else if (u < key.size() && QStringView(u"bfnrt").contains(key[u])) {
            out += key.mid(i, u - i);
            i = u;
        } else {
            out += key.mid(i, u - i);
            i = u - 1;
        }
    }
    return out;
}

// A bare "key" in a query string ("?key=…", "&key=…"): how several vendors take an API key.
bool isQueryKey(QStringView text, qsizetype separator, const QString& key) {
    if (text[separator] != QLatin1Char('=') ||
        key.compare(QLatin1String("key"), Qt::CaseInsensitive))
        return false;
    const qsizetype start = separator - key.size();
    return start > 0 &&
           (text[start - 1] == QLatin1Char('?') || text[start - 1] == QLatin1Char('&'));
}

}  // namespace

bool isSecretKey(const QString& key) {
    QString folded;
    folded.reserve(key.size());
    for (const QChar c : unescapedKey(key)) {
        if (c.isLetterOrNumber()) folded += c.toLower();
    }
    for (const QString& part : secretKeyParts()) {
        if (folded.contains(part)) return true;
    }
    return false;
}

QString redactSecrets(const QString& input) {
    const QStringView text(input);
    QString out;
    qsizetype last = 0;
    qsizetype i = 0;
    while (i < text.size()) {
        const QChar c = text[i];
        std::optional<Redaction> found;
        if (c == QLatin1Char(':') || c == QLatin1Char('=')) {
            const QString key = keyBefore(text, i);
            if (isSecretKey(key) || isQueryKey(text, i, key)) found = valueAfter(text, i + 1);
            // An empty value at the end of a text: the next key is scanned as usual.
            if (found && isQuote(text[found->begin]) && closesEnclosingText(text, found->begin)) {
                found.reset();
            }
        } else if (c.isLetter() && (i == 0 || !isKeyChar(text[i - 1]))) {
            // Outside a secret key only token-like credentials count: "the bearer of news"
            // stays as it is.
            found = schemeCredentials(text, i, kMinLooseCredentialChars);
            if (!found) found = apiKeyAt(text, i);
        }
        if (!found) {
            ++i;
            continue;
        }
        out += text.mid(last, found->begin - last);
        out += found->replacement;
        last = i = found->end;
    }
    if (last == 0) return input;
    out += text.mid(last);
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

QString urlForLog(const QUrl& url) {
    return url.toString(QUrl::RemoveUserInfo | QUrl::RemoveQuery | QUrl::RemoveFragment);
}

QString truncatedForLog(const QString& text, qsizetype maxChars) {
    if (text.size() <= maxChars) return text;
    return text.left(maxChars) + QStringLiteral("…(%1 chars)").arg(text.size());
}

}  // namespace framework
