// A server session record as a peer may send it: the bytes up to the first NUL are the detail
// text, the rest the prompts text. Reading it back either refuses the detail with a decoding
// error or gives a session whose conversation the store can write again; confined paths always
// stay below the account directory.
#include <QString>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "framework/core/json/json.h"
#include "fuzz_check.h"
#include "json_parse_check.h"
#include "velmora/core/path/path_confinement.h"
#include "velmora/stores/server_session_codec.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzing::checkJsonParsers(data, size);
    const char* bytes = reinterpret_cast<const char*>(data);
    const void* nul = std::memchr(bytes, 0, size);
    const size_t split = nul ? size_t(static_cast<const char*>(nul) - bytes) : size;
    models::UserSession record;
    record.detail = QString::fromUtf8(bytes, qsizetype(split));
    record.prompts = split < size
                         ? QString::fromUtf8(bytes + split + 1, qsizetype(size - split - 1))
                         : QString();
    record.createTime = 1700000000000;
    velmora::Session session;
    try {
        session = velmora::ServerSessionCodec::toSession(record, QStringLiteral("fuzz"));
    } catch (const framework::JsonDecodeError&) {
        return 0;
    }
    const QString account = QStringLiteral("/nonexistent/accounts/7");
    velmora::ServerSessionCodec::confineToAccount(session, account);
    if (session.workspacePath) {
        fuzzing::check(velmora::isConfinedTo(*session.workspacePath, account),
                       "a kept workspace path lies in the account");
    }
    const models::UserSession again =
        velmora::ServerSessionCodec::toUserSession(session, 43, std::nullopt);
    fuzzing::check(framework::json::tryParse(again.detail.toUtf8()).has_value(),
                   "the detail written again is JSON");
    fuzzing::check(framework::json::tryParse(again.prompts.toUtf8()).has_value(),
                   "the prompts written again are JSON");
    return 0;
}
