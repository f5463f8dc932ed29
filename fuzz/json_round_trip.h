#pragma once

#include "framework/core/json/json.h"
#include "fuzz_check.h"

namespace fuzzing {

// A record decoded from arbitrary JSON either fails with a decoding error or reads back its own
// encoding; `read` calls the record's getters, which must not throw.
template <class R, class Read>
void checkJsonRoundTrip(const framework::Json& data, const char* what, Read read) {
    framework::Json encoded;
    try {
        const R record = R::fromJson(data);
        encoded = record.toJson();
        read(record);
    } catch (const framework::JsonDecodeError&) {
        return;
    }
    check(R::fromJson(framework::Json::parse(encoded.dump())).toJson() == encoded, what);
}

}  // namespace fuzzing
