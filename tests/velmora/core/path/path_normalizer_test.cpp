#include "velmora/core/path/path_normalizer.h"

#include <gtest/gtest.h>

#include "velmora/core/path/path_resolver.h"
#include "velmora/core/path/unified_path_service.h"
#include "velmora/support/home_dir_fixture.h"

namespace {

using velmora::PathNormalizer;
using velmora::PathStyle;

struct NormalizeCase {
    const char* input;
    const char* windows;
    const char* posix;
};

class PathNormalizerTest : public velmora_testing::HomeDirTest {};

TEST_F(PathNormalizerTest, NormalizesTheSampleInputsUnderBothStyles) {
    const QString home = path();
    const NormalizeCase cases[] = {
        {"C:/Users//ann/./docs/../x", "C:\\Users\\ann\\x", "C:/Users/ann/x"},
        {"C:/Users/ann/..", "C:\\Users", "C:/Users"},
        {"C:/..", "C:\\", ""},
        {"a/../../b", "..\\b", "../b"},
        {"//srv/share/a/../b", "\\\\srv\\share\\b", "/srv/share/b"},
        {"/srv/../../etc", "\\etc", "/etc"},
        {"~x", "~x", "~x"},
        {"workspace://inbox//records/../uploads", "workspace://inbox\\uploads",
         "workspace://inbox/uploads"},
        {"temp://a\\.\\b", "temp://a\\b", "temp://a/b"},
        {"skill://s/../x", "skill:\\x", "skill:/x"},
        {"", "", ""},
    };
    const PathNormalizer windows(PathStyle::windows);
    const PathNormalizer posix(PathStyle::posix);
    for (const NormalizeCase& c : cases) {
        EXPECT_EQ(windows.normalize(QString::fromUtf8(c.input)), QString::fromUtf8(c.windows))
            << c.input;
        EXPECT_EQ(posix.normalize(QString::fromUtf8(c.input)), QString::fromUtf8(c.posix))
            << c.input;
    }
    EXPECT_EQ(posix.normalize(QStringLiteral("~")), home);
    EXPECT_EQ(posix.normalize(QStringLiteral("~/a/../b")), home + QStringLiteral("/b"));
}

TEST_F(PathNormalizerTest, JoinKeepsAnAbsoluteSecondPathAndTellsAbsolutePaths) {
    const PathNormalizer windows(PathStyle::windows);
    const PathNormalizer posix(PathStyle::posix);
    EXPECT_EQ(windows.join(QStringLiteral("D:\\ws"), QStringLiteral("reports")),
              QStringLiteral("D:\\ws\\reports"));
    EXPECT_EQ(posix.join(QStringLiteral("/ws"), QStringLiteral("/etc")), QStringLiteral("/etc"));
    EXPECT_TRUE(windows.isAbsolute(QStringLiteral("C:x")));
    EXPECT_TRUE(windows.isAbsolute(QStringLiteral("\\x")));
    EXPECT_FALSE(posix.isAbsolute(QStringLiteral("C:/x")));
}

TEST_F(PathNormalizerTest, CurrentDirectoryJoinsARelativePathToTheWorkspaceRoot) {
    auto& resolver = velmora::PathResolver::instance();
    resolver.setCurrentDirectory(QStringLiteral("reports"));
    EXPECT_EQ(resolver.currentDirectory(), QStringLiteral("reports"));
    resolver.setWorkspaceRoot(QStringLiteral("/ws/./a/.."));
    EXPECT_EQ(resolver.workspaceRoot(), QStringLiteral("/ws"));
    resolver.setCurrentDirectory(QStringLiteral("reports"));
    EXPECT_EQ(resolver.currentDirectory(), QStringLiteral("/ws/reports"));
    resolver.setCurrentDirectory(QStringLiteral("/other//x"));
    EXPECT_EQ(resolver.currentDirectory(), QStringLiteral("/other/x"));
}

}  // namespace
