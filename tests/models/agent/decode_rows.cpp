#include "models/agent/decode_rows.h"

#include <gtest/gtest.h>

namespace models_testing {

namespace {

std::string refusal(const framework::JsonDecodeError& e) {
    const bool format = dynamic_cast<const framework::JsonFormatError*>(&e) != nullptr;
    return (format ? "framework::FormatError:" : "TypeError:") + e.key();
}

}  // namespace

void expectRows(const std::vector<DecodeRow>& rows) {
    for (const DecodeRow& row : rows) {
        SCOPED_TRACE(row.name + ": " + row.input);
        const framework::Json input = framework::Json::parse(row.input);
        std::string outcome;
        try {
            outcome = row.decode(input).dump();
        } catch (const framework::JsonDecodeError& e) {
            outcome = refusal(e);
        }
        EXPECT_EQ(outcome, row.expected);
    }
}

}  // namespace models_testing
