// Log redaction over any text, and over JSON documents whose secrets must not reach the line:
// the value of a secret-named key (at most 64 characters, holding no ":" or "=" of its own),
// when it appears nowhere else in the document, appears in neither the redacted text of the
// document nor the redacted document.
#include <QByteArray>
#include <QString>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "framework/core/json/json.h"
#include "framework/core/log_redaction.h"
#include "fuzz_check.h"
#include "json_parse_check.h"

namespace {

using framework::Json;

// A key as the text redaction looks for it: at most 64 characters as written, holding no ":" or
// "=" of its own.
bool isPlainKey(const std::string& key) {
    return Json(key).dump().size() <= 64 + 2 && key.find_first_of(":=") == std::string::npos;
}

// The quoted forms of the string values of secret-named keys, at any depth.
void collectSecrets(const Json& value, std::vector<std::string>& out) {
    if (value.is_object()) {
        for (auto it = value.begin(); it != value.end(); ++it) {
            if (it->is_string() && isPlainKey(it.key()) &&
                framework::isSecretKey(QString::fromStdString(it.key()))) {
                out.push_back(it->dump());
            }
            collectSecrets(*it, out);
        }
    } else if (value.is_array()) {
        for (const Json& e : value) collectSecrets(e, out);
    }
}

qsizetype occurrences(const std::string& text, const std::string& part) {
    qsizetype count = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) {
        ++count;
    }
    return count;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzing::checkJsonParsers(data, size);
    const QByteArray bytes =
        QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size));
    const QString text = QString::fromUtf8(bytes);
    framework::redactSecrets(text);
    framework::truncatedForLog(text, 300);

    const std::optional<Json> document = framework::json::tryParse(bytes);
    if (!document) return 0;
    const std::string dumped = document->dump();
    const std::string redactedText =
        framework::redactSecrets(QString::fromStdString(dumped)).toStdString();
    const std::string redactedDocument = framework::redactSecrets(*document).dump();

    std::vector<std::string> secrets;
    collectSecrets(*document, secrets);
    const std::string mask = Json("***").dump();
    for (const std::string& secret : secrets) {
        // An empty value hides nothing, and its quotes stand in any text that ends in an
        // escaped quote ("token=\"***\"").
        if (secret == mask || secret == "\"\"" || occurrences(dumped, secret) != 1) continue;
        fuzzing::check(redactedText.find(secret) == std::string::npos,
                       "a secret value is redacted from the document's text");
        fuzzing::check(redactedDocument.find(secret) == std::string::npos,
                       "a secret value is redacted from the document");
    }
    return 0;
}
