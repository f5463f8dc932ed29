#include "velmora/widgets/parts/message_part.h"

#include <gtest/gtest.h>

#include <limits>
#include <optional>

#include "framework/core/json/json.h"

namespace {

using framework::Json;

// A file part's size from whatever number the stored message holds; one that no file can have
// is left unknown rather than read past qint64.
TEST(MessagePartTest, AFilePartsSizeIsReadWhereItFitsAndLeftUnknownWhereItCannot) {
    struct Row {
        Json size;
        std::optional<qint64> read;
    };
    const Row rows[] = {
        {5, 5},
        {5.9, 5},
        {Json(std::numeric_limits<std::uint64_t>::max()), std::nullopt},
        {7.7e38, std::nullopt},
        {-7.7e38, std::nullopt},
        {"5", std::nullopt},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.size.dump());
        const auto part =
            velmora::MessagePart::fromJson(Json{{"type", "file"}, {"size", row.size}});
        const auto* file = dynamic_cast<const velmora::FilePart*>(part.get());
        ASSERT_TRUE(file);
        EXPECT_EQ(file->size, row.read);
    }
}

}  // namespace
