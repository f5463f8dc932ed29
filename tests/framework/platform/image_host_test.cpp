#include "framework/platform/image_host.h"

#include <gtest/gtest.h>

#include "support/print_to.h"

namespace {

class ImageHostTest : public ::testing::Test {
protected:
    void SetUp() override {
        qputenv("WORKSTATION_IMAGE_HOST_RETIRED_1", "old-a.example");
        qputenv("WORKSTATION_IMAGE_HOST_RETIRED_2", "old-b.example");
        qputenv("WORKSTATION_IMAGE_HOST", "img.example");
    }
    void TearDown() override {
        qunsetenv("WORKSTATION_IMAGE_HOST_RETIRED_1");
        qunsetenv("WORKSTATION_IMAGE_HOST_RETIRED_2");
        qunsetenv("WORKSTATION_IMAGE_HOST");
    }
};

TEST_F(ImageHostTest, ReplacesTheFirstRetiredHostThatMatches) {
    const struct {
        const char* url;
        const char* expected;
    } cases[] = {
        {"https://old-a.example/a.png?from=old-a.example",
         "https://img.example/a.png?from=img.example"},
        {"https://old-b.example/b.png", "https://img.example/b.png"},
        {"https://old-a.example/x?b=old-b.example", "https://img.example/x?b=old-b.example"},
        {"https://cdn.example/c.png", "https://cdn.example/c.png"},
        {"", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(framework::replaceRetiredImageHost(QString::fromUtf8(c.url)),
                  QString::fromUtf8(c.expected));
    }
}

TEST_F(ImageHostTest, UnsetHostNamesChangeNothing) {
    qunsetenv("WORKSTATION_IMAGE_HOST");
    EXPECT_EQ(framework::replaceRetiredImageHost("https://old-a.example/a.png"),
              QStringLiteral("https://old-a.example/a.png"));
    qputenv("WORKSTATION_IMAGE_HOST", "img.example");
    qunsetenv("WORKSTATION_IMAGE_HOST_RETIRED_1");
    qunsetenv("WORKSTATION_IMAGE_HOST_RETIRED_2");
    EXPECT_EQ(framework::replaceRetiredImageHost("https://a/b.png"),
              QStringLiteral("https://a/b.png"));
}

}  // namespace
