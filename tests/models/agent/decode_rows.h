#pragma once

#include <functional>
#include <string>
#include <vector>

#include "framework/core/json/json.h"

namespace models_testing {

// Decodes a JSON object and writes the result back.
using DecodeAndWrite = std::function<framework::Json(const framework::Json&)>;

template <class T>
framework::Json written(const framework::Json& j) {
    return T::fromJson(j).toJson();
}

// One fixture: a JSON text, and either the compact JSON that the decoded record writes or the
// refusal it meets, as "TypeError:<key>" or "framework::FormatError:<key>".
struct DecodeRow {
    std::string name;
    DecodeAndWrite decode;
    std::string input;
    std::string expected;
};

void expectRows(const std::vector<DecodeRow>& rows);

}  // namespace models_testing
