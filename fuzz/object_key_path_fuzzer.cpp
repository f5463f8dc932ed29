// An object key from the store as a local path: any key either is refused or gives a path
// below the chosen folder with no "." or ".." step in it.
#include <QDir>
#include <QString>
#include <cstddef>
#include <cstdint>

#include "fuzz_check.h"
#include "hardware/screen/oss_item.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QString folder = QStringLiteral("/nonexistent/object_key_path_fuzzer/chosen");
    const QString key = QStringLiteral("demo/") +
                        QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
    try {
        const QString path = hardware::ossObjectPath(folder, key, QStringLiteral("demo/"));
        fuzzing::check(path.startsWith(folder + u'/'), "the path lies below the folder");
        fuzzing::check(QDir::cleanPath(path) == path, "the path is clean");
        for (const QString& step : path.mid(folder.size() + 1).split(u'/')) {
            fuzzing::check(
                !step.isEmpty() && step != QLatin1String(".") && step != QLatin1String(".."),
                "no empty, . or .. step");
        }
    } catch (const hardware::RefusedObjectKey&) {
    }
    return 0;
}
