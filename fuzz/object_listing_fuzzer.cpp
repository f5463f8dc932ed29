// The object store's listing answer: xmlToJson and the listing reader. Either reads or throws
// JsonDecodeError; a document that reads converts to JSON text that reads back equal.
#include <QByteArray>
#include <cstddef>
#include <cstdint>

#include "framework/core/json/json.h"
#include "framework/data/network/object_listing.h"
#include "framework/data/network/xml_to_json.h"
#include "fuzz_check.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray xml =
        QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size));
    bool converted = false;
    try {
        const framework::Json document = framework::xmlToJson(xml);
        fuzzing::check(document.is_object() && document.size() == 1, "one root element");
        const framework::Json again = framework::json::parse(framework::json::dumpUtf8(document));
        fuzzing::check(again == document, "the converted document reads back equal");
        converted = true;
    } catch (const framework::JsonDecodeError&) {
    }
    try {
        framework::ObjectListing::fromXml(xml);
        fuzzing::check(converted, "a listing reads only from a document that converts");
    } catch (const framework::JsonDecodeError&) {
    }
    return 0;
}
