// The Murn files read back from disk or the cloud: any bytes of the dream state read without a
// failure other than the decoder's own refusal, and what was read writes and reads back as
// itself (a stored run row with no refusal at all); any text of a user profile reads without
// throwing, its written form starts with the basic block, and the name it wrote reads back.
#include <QByteArray>
#include <QString>
#include <cstddef>
#include <cstdint>

#include "framework/core/json/json.h"
#include "fuzz_check.h"
#include "json_parse_check.h"
#include "quintarel/models/auto_dream_meta.h"
#include "quintarel/models/murn_user_profile.h"
#include "quintarel/services/dream/auto_dream_run_record.h"

namespace {

void checkDreamMeta(const QByteArray& bytes) {
    const std::optional<framework::Json> doc = framework::json::tryParse(bytes);
    if (!doc || !doc->is_object()) return;
    std::optional<quintarel::AutoDreamMeta> meta;
    try {
        meta = quintarel::AutoDreamMeta::fromJson(*doc);
    } catch (const framework::JsonDecodeError&) {
        return;
    }
    const framework::Json written = meta->toJson();
    fuzzing::check(quintarel::AutoDreamMeta::fromJson(written).toJson() == written,
                   "the written state reads back as itself");
}

// A stored dream run row (restored runs carry the server's texts) reads without throwing, and
// what it read writes a row that reads back as itself.
void checkDreamRunRow(const QByteArray& bytes) {
    const std::optional<framework::Json> doc = framework::json::tryParse(bytes);
    if (!doc) return;
    const quintarel::AutoDreamRunRecord run = quintarel::AutoDreamRunRecord::fromDbMap(*doc);
    fuzzing::check(quintarel::AutoDreamRunRecord::fromDbMap(run.toDbMap()) == run,
                   "the written run row reads back as itself");
}

void checkUserProfile(const QString& text) {
    const quintarel::MurnUserProfile profile = quintarel::MurnUserProfile::fromMarkdown(text);
    const QString written = profile.toMarkdown();
    fuzzing::check(written.startsWith(QStringLiteral("# 用户画像\n\n## 基本信息\n- 姓名：")),
                   "the basic block comes first");
    fuzzing::check(quintarel::MurnUserProfile::fromMarkdown(written).name == profile.name,
                   "the written name reads back");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzing::checkJsonParsers(data, size);
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    checkDreamMeta(bytes);
    checkDreamRunRow(bytes);
    checkUserProfile(QString::fromUtf8(bytes));
    return 0;
}
