// The harness console's text forms over arbitrary bytes: the lenient list reader keeps no blank
// item and no bracket or quote, the release error text always starts with its verdict, and the
// time and size formats take any 64-bit value.
#include <QByteArray>
#include <QString>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "fuzz_check.h"
#include "velmora/widgets/harness/harness_settings_utils.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    namespace utils = velmora::HarnessSettingsUtils;
    qint64 number = 0;
    if (size >= sizeof number) {
        std::memcpy(&number, data, sizeof number);
        data += sizeof number;
        size -= sizeof number;
    }
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
    for (const QString& item : utils::parseJsonList(text)) {
        fuzzing::check(!item.isEmpty(), "no empty item");
        for (QChar c : {u'[', u']', u'"', u'\'', u','}) {
            fuzzing::check(!item.contains(c), "no bracket, quote or comma in an item");
        }
    }
    const QString error = utils::localizeReleaseError(text);
    fuzzing::check(error.startsWith(QStringLiteral("发布失败：")) ||
                       error.startsWith(QStringLiteral("回滚失败：")) ||
                       error == QStringLiteral("操作失败：") + text,
                   "a release error keeps its verdict");
    fuzzing::check(!utils::formatTimestamp(number).isEmpty(), "a time stamp always has a text");
    fuzzing::check(utils::formatSizeBytes(number).endsWith(u'B'), "a size ends in its unit");
    return 0;
}
