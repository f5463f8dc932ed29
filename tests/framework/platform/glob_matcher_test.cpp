#include "framework/platform/glob_matcher.h"

#include <gtest/gtest.h>

namespace {

using framework::GlobMatcher;
using framework::GlobPatternError;

struct GlobCase {
    const char* pattern;
    const char* path;
    bool matches;
};

void PrintTo(const GlobCase& c, std::ostream* os) { *os << c.pattern << " on " << c.path; }

class GlobMatcherCases : public ::testing::TestWithParam<GlobCase> {};

TEST_P(GlobMatcherCases, MatchesTheWholeRelativePath) {
    const GlobCase& c = GetParam();
    EXPECT_EQ(GlobMatcher(c.pattern).matches(c.path), c.matches)
        << c.pattern << " against " << c.path;
}

INSTANTIATE_TEST_SUITE_P(
    Syntax, GlobMatcherCases,
    ::testing::Values(GlobCase{"*.md", "a.md", true}, GlobCase{"*.md", "docs/b.md", false},
                      GlobCase{"**/*.md", "docs/b.md", true}, GlobCase{"**/*.md", "a.md", false},
                      GlobCase{"**/*.md", "x/y/z.md", true},
                      GlobCase{"lib/**/*.cpp", "lib/a/b.cpp", true},
                      GlobCase{"lib/**/*.cpp", "lib/b.cpp", false},
                      GlobCase{"features/*.md", "features/a.md", true},
                      GlobCase{"features/*.md", "features/x/a.md", false},
                      GlobCase{"*.MD", "a.md", false}, GlobCase{"?.md", "a.md", true},
                      GlobCase{"?.md", "ab.md", false}, GlobCase{"a?b", "a/b", false},
                      GlobCase{"[ab].txt", "b.txt", true}, GlobCase{"[a-c].txt", "d.txt", false},
                      GlobCase{"[!a].txt", "b.txt", true}, GlobCase{"[!a].txt", "a.txt", false},
                      GlobCase{"x[!a]y", "x/y", false}, GlobCase{"x[/]y", "x/y", false},
                      GlobCase{"[]].txt", "].txt", true}, GlobCase{"*.{md,txt}", "a.txt", true},
                      GlobCase{"*.{md,txt}", "a.csv", false},
                      GlobCase{"{src,lib/{a,b}}/*.h", "lib/b/x.h", true},
                      GlobCase{"a,b", "a,b", true}, GlobCase{"docs\\*.md", "docs/a.md", true},
                      GlobCase{"(a|b).+", "(a|b).+", true}, GlobCase{"(a|b).+", "a.x", false},
                      GlobCase{"*.env", ".env", true}, GlobCase{"*.env.*", ".env.local", true},
                      GlobCase{"*", "", true}, GlobCase{"**", "a/b/c", true}));

TEST(GlobMatcherTest, AnUnparsablePatternIsAnError) {
    for (const char* bad : {"[abc", "{a,b", "a/{x,{y}", "[]", "[!]"})
        EXPECT_THROW(GlobMatcher{bad}, GlobPatternError) << bad;
}

}  // namespace
