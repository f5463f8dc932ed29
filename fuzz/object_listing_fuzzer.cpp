// The object store's listing answer: xmlToJson, the listing reader and the file browser's rows.
// Either reads or throws JsonDecodeError; a document that reads converts to JSON text that reads
// back equal; the browser's rows read from any converted document without throwing.
#include <QByteArray>
#include <cstddef>
#include <cstdint>

#include "framework/core/json/json.h"
#include "framework/data/network/object_listing.h"
#include "framework/data/network/xml_to_json.h"
#include "fuzz_check.h"
#include "hardware/screen/oss_item.h"
#include "json_parse_check.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzing::checkJsonParsers(data, size);
    const QByteArray xml =
        QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size));
    bool converted = false;
    try {
        const framework::Json document = framework::xmlToJson(xml);
        fuzzing::check(document.is_object() && document.size() == 1, "one root element");
        const framework::Json again = framework::json::parse(framework::json::dumpUtf8(document));
        fuzzing::check(again == document, "the converted document reads back equal");
        converted = true;
        const QString prefix = QStringLiteral("demo/");
        for (const hardware::OSSItem& item : hardware::readOssItems(document, prefix)) {
            fuzzing::check(item.key != prefix || item.type == hardware::OSSItemType::folder,
                           "the folder's own placeholder is no file row");
        }
        try {
            for (const QString& key : hardware::readOssObjectKeys(document, prefix)) {
                fuzzing::check(key != prefix, "the prefix itself is no object to fetch");
            }
        } catch (const framework::JsonTypeError&) {
        }
    } catch (const framework::JsonDecodeError&) {
    }
    try {
        framework::ObjectListing::fromXml(xml);
        fuzzing::check(converted, "a listing reads only from a document that converts");
    } catch (const framework::JsonDecodeError&) {
    }
    return 0;
}
