// URN and version texts: parsing refuses only with framework::FormatError, tryParse never throws,
// and a parsed URN's text reads back as the same URN.
#include <QString>
#include <cstddef>
#include <cstdint>

#include "framework/core/json/format_error.h"
#include "fuzz_check.h"
#include "models/resource/resource_urn.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
    models::ResourceUrn::tryParse(text);
    const std::optional<models::SemVer> version = models::SemVer::tryParse(text);
    if (version) {
        fuzzing::check(models::SemVer::parse(version->toString()) == *version,
                       "a version's text reads back equal");
        fuzzing::check(version->compareTo(*version) == 0, "a version equals itself");
    }
    try {
        const models::ResourceUrn urn = models::ResourceUrn::parse(text);
        fuzzing::check(models::ResourceUrn::parse(urn.toString()) == urn,
                       "a URN's text reads back as the same URN");
        fuzzing::check(!urn.ns().contains(u':'), "a parsed namespace holds no colon");
    } catch (const framework::FormatError&) {
    }
    return 0;
}
