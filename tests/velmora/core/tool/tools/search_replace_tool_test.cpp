#include "velmora/core/tool/tools/search_replace_tool.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>

#include "support/file_size_limit.h"
#include "support/run_task.h"
#include "support/temp_dir_fixture.h"
#include "support/test_files.h"
#include "support/vfs_tool_context.h"
#include "velmora/core/permission/permission_gate.h"
#include "velmora/core/tool/tools/regex_replacement.h"
#include "velmora/stores/permission_store.h"

namespace {

using framework::Json;
using testing_support::contentOf;
using testing_support::runTask;
using testing_support::writeFile;
using velmora::SearchReplaceTool;
using velmora::ToolContext;
using velmora::ToolExecutionResult;

class SearchReplaceToolTest : public testing_support::TempDirTest {
protected:
    void SetUp() override {
        writeFile(root() + "/features/size.md", "width: 10px;\nheight: 20px;\nnone");
        writeFile(root() + "/features/crlf.md", "foo foo foo\r\nbar\r\n");
        gate->setAsker(
            [this](velmora::PermissionRequest request) -> QCoro::Task<velmora::PermissionAnswer> {
                asked << request.category + " " + request.targets.join(",");
                co_return allow ? velmora::PermissionAnswer::allowOnce
                                : velmora::PermissionAnswer::deny;
            });
    }
    QString root() const { return path("wd"); }
    ToolExecutionResult replace(Json params, ToolContext context = {}) {
        SearchReplaceTool tool(root(), gate);
        return runTask(tool.execute(std::move(params), std::move(context)));
    }

    velmora::PermissionStore store;
    std::shared_ptr<velmora::PermissionGate> gate =
        std::make_shared<velmora::PermissionGate>(&store);
    QStringList asked;
    bool allow = true;
};

TEST(SearchReplaceParametersTest, NeedsASearchTextAndAReplacement) {
    const SearchReplaceTool tool(std::nullopt, nullptr);
    EXPECT_TRUE(tool.validateParameters(Json{{"search", "a"}, {"replace", ""}}));
    EXPECT_FALSE(tool.validateParameters(Json{{"search", ""}, {"replace", "b"}}));
    EXPECT_FALSE(tool.validateParameters(Json{{"search", "a"}, {"replace", nullptr}}));
    EXPECT_THROW(tool.validateParameters(Json{{"search", 1}, {"replace", "b"}}),
                 framework::JsonTypeError);
    EXPECT_THROW(
        runTask(SearchReplaceTool(QString("/x"), nullptr)
                    .execute(Json{{"search", "a"}, {"replace", "b"}, {"dryRun", "no"}}, {})),
        framework::JsonTypeError);
}

TEST(RegexReplacementTest, ExpandsGroupReferences) {
    const QRegularExpression twoGroups("(\\d+)(px)");
    const struct {
        const char* replacement;
        const char* expected;
    } cases[] = {
        {"$1em", "a 10em b 2em"}, {"${1}0", "a 100 b 20"},   {"[$&]", "a [10px] b [2px]"},
        {"$$1", "a $1 b $1"},     {"$2$1", "a px10 b px2"},  {"$3", "a $3 b $3"},
        {"$12", "a 102 b 22"},    {"${9}", "a ${9} b ${9}"}, {"$", "a $ b $"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(velmora::replaceRegexMatches("a 10px b 2px", twoGroups, c.replacement),
                  c.expected)
            << c.replacement;
    const QRegularExpression twelve("(a)(b)(c)(d)(e)(f)(g)(h)(i)(j)(k)(l)");
    EXPECT_EQ(velmora::replaceRegexMatches("abcdefghijkl", twelve, "$12$1"), "la");
    EXPECT_EQ(velmora::replaceRegexMatches("ab", QRegularExpression("^"), "> "), "> ab");
    EXPECT_EQ(velmora::replaceRegexMatches("ab", QRegularExpression("x*"), "-"), "-a-b-");
}

TEST_F(SearchReplaceToolTest, ADryRunIsTheDefaultAndPreviewsEachLine) {
    const ToolExecutionResult result = replace(Json{{"search", "foo"}, {"replace", "baz"}});
    EXPECT_EQ(result.title(), "Preview changes");
    EXPECT_EQ(result.output(),
              "Found 1 files with matches:\n\nfeatures/crlf.md: 1 matches\n  Line 1: foo foo "
              "foo\r → baz baz baz\r\n\n(Dry run - no files were modified)");
    EXPECT_EQ(result.metadata().extra.dump(), Json({{"search", "foo"},
                                                    {"replace", "baz"},
                                                    {"path", root()},
                                                    {"matchCount", 1},
                                                    {"fileCount", 1},
                                                    {"dryRun", true},
                                                    {"modified", {"features/crlf.md"}}})
                                                  .dump());
    EXPECT_EQ(contentOf(root() + "/features/crlf.md"), "foo foo foo\r\nbar\r\n");
}

TEST_F(SearchReplaceToolTest, WhatIsWrittenIsWhatWasPreviewed) {
    const ToolExecutionResult groups = replace(
        Json{{"search", "(\\d+)px"}, {"replace", "$1em"}, {"useRegex", true}, {"dryRun", false}});
    EXPECT_EQ(groups.title(), "Changes applied");
    EXPECT_EQ(groups.output(),
              "Found 1 files with matches:\n\nfeatures/size.md: 2 matches\n  Line 1: width: 10px; "
              "→ width: 10em;\n  Line 2: height: 20px; → height: 20em;\n\n(Files modified "
              "successfully)");
    EXPECT_EQ(contentOf(root() + "/features/size.md"), "width: 10em;\nheight: 20em;\nnone");

    const ToolExecutionResult anchored = replace(Json{{"search", "^h|^n"},
                                                      {"replace", "> $&"},
                                                      {"useRegex", true},
                                                      {"filePattern", "**/size.md"},
                                                      {"dryRun", false}});
    EXPECT_TRUE(anchored.output().contains("  Line 3: none → > none"))
        << anchored.output().toStdString();
    EXPECT_EQ(contentOf(root() + "/features/size.md"), "width: 10em;\n> height: 20em;\n> none");

    replace(Json{{"search", "foo"}, {"replace", "x"}, {"dryRun", false}});
    EXPECT_EQ(contentOf(root() + "/features/crlf.md"), "x x x\r\nbar\r\n")
        << "every occurrence on a matching line";
}

TEST_F(SearchReplaceToolTest, IgnoreCaseIsHonouredInBothModes) {
    const ToolExecutionResult exact = replace(Json{{"search", "FOO"}, {"replace", "x"}});
    EXPECT_EQ(exact.title(), "No matches found");
    EXPECT_EQ(exact.output(), "No matches found for pattern: \"FOO\"");
    EXPECT_EQ(exact.metadata().extra.dump(), Json({{"search", "FOO"}, {"matchCount", 0}}).dump());
    EXPECT_FALSE(exact.isError());
    for (const bool regex : {false, true}) {
        const ToolExecutionResult folded = replace(
            Json{{"search", "FOO"}, {"replace", "x"}, {"ignoreCase", true}, {"useRegex", regex}});
        EXPECT_TRUE(folded.output().contains("→ x x x\r")) << folded.output().toStdString();
    }
}

TEST_F(SearchReplaceToolTest, FilePatternsAndSkippedExtensionsChooseTheFiles) {
    writeFile(root() + "/top.md", "foo");
    writeFile(root() + "/features/report.pdf", "foo");
    writeFile(root() + "/features/many.txt", "foo\nfoo\nfoo\nfoo\nfoo\nfoo\nfoo");
    const auto modified = [this](const char* pattern) {
        Json params{{"search", "foo"}, {"replace", "x"}};
        if (*pattern) params["filePattern"] = pattern;
        QStringList files;
        for (const Json& file : replace(params).metadata().extra.value("modified", Json::array()))
            files.append(QString::fromStdString(file.get<std::string>()));
        files.sort();
        return files;
    };
    EXPECT_EQ(modified("*.md"), QStringList{"top.md"});
    EXPECT_EQ(modified("**/*.md"), QStringList{"features/crlf.md"});
    EXPECT_EQ(modified("**/*.pdf"), QStringList{"features/report.pdf"});
    EXPECT_EQ(modified(""), (QStringList{"features/crlf.md", "features/many.txt", "top.md"}));

    const QString many =
        replace(Json{{"search", "foo"}, {"replace", "x"}, {"filePattern", "**/many.txt"}}).output();
    EXPECT_TRUE(
        many.contains("features/many.txt: 7 matches\n  Line 1: foo → x\n  Line 2: foo "
                      "→ x\n  Line 3: foo → x\n  Line 4: foo → x\n  Line 5: foo → x\n  "
                      "... (2 more)\n\n(Dry run"))
        << many.toStdString();
}

TEST_F(SearchReplaceToolTest, BadExpressionsPatternsAndRootsFailTheCall) {
    for (const Json& params :
         {Json{{"search", "(["}, {"replace", "x"}, {"useRegex", true}},
          Json{{"search", "foo"}, {"replace", "x"}, {"filePattern", "["}},
          Json{{"search", "foo"}, {"replace", "x"}, {"path", "../elsewhere"}}}) {
        const ToolExecutionResult result = replace(params);
        EXPECT_EQ(result.title(), "Execution failed")
            << framework::json::dump(params).toStdString();
        EXPECT_TRUE(result.output().startsWith("Search and replace failed: "));
        EXPECT_TRUE(result.isError());
    }
    EXPECT_EQ(replace(Json{{"search", "foo"}, {"replace", "x"}, {"path", "missing"}}).title(),
              "No matches found");
}

TEST_F(SearchReplaceToolTest, VfsModeSkipsReadOnlyFilesWhenApplying) {
    ToolContext context = testing_support::vfsToolContext(root());
    writeFile(root() + "/inbox/x.md", "foo");
    const ToolExecutionResult preview =
        replace(Json{{"search", "foo"}, {"replace", "y"}, {"filePattern", "**/*.md"}}, context);
    EXPECT_EQ(preview.metadata().extra["virtualPath"], "workspace://");
    EXPECT_TRUE(preview.output().contains("workspace://inbox/x.md: 1 matches"));
    const ToolExecutionResult applied = replace(
        Json{{"search", "foo"}, {"replace", "y"}, {"filePattern", "**/*.md"}, {"dryRun", false}},
        context);
    EXPECT_EQ(applied.metadata().extra["modified"], Json({"workspace://features/crlf.md"}));
    EXPECT_EQ(contentOf(root() + "/inbox/x.md"), "foo");
    EXPECT_EQ(contentOf(root() + "/features/crlf.md"), "y y y\r\nbar\r\n");
}

TEST_F(SearchReplaceToolTest, UnreadableFilesAreSkippedAndWritesAskedForOnce) {
    writeFile(root() + "/.env", "foo=1");
    writeFile(root() + "/docs/a.txt", "foo");
    writeFile(root() + "/docs/b.txt", "foo");
    const Json params{
        {"search", "foo"}, {"replace", "x"}, {"filePattern", "**/*.txt"}, {"dryRun", false}};
    allow = false;
    const ToolExecutionResult refused = replace(params);
    EXPECT_EQ(refused.title(), "Permission Denied");
    ASSERT_EQ(asked.size(), 1);
    EXPECT_TRUE(asked[0] == "write docs/a.txt,docs/b.txt" ||
                asked[0] == "write docs/b.txt,docs/a.txt")
        << asked[0].toStdString();
    EXPECT_EQ(contentOf(root() + "/docs/a.txt"), "foo");

    allow = true;
    EXPECT_EQ(replace(params).metadata().extra["fileCount"], 2);
    EXPECT_EQ(contentOf(root() + "/docs/b.txt"), "x");
    const ToolExecutionResult dotEnv = replace(Json{{"search", "foo"}, {"replace", "x"}});
    EXPECT_FALSE(dotEnv.output().contains(".env")) << "a file that needs asking to read is skipped";

    writeFile(root() + "/a/credentials.json", "foo");
    asked.clear();
    const ToolExecutionResult secrets =
        replace(Json{{"search", "foo"}, {"replace", "x"}, {"dryRun", false}});
    EXPECT_EQ(secrets.metadata().extra["modified"], Json({"features/crlf.md"}));
    EXPECT_TRUE(asked.isEmpty());
    EXPECT_EQ(contentOf(root() + "/a/credentials.json"), "foo");
    EXPECT_EQ(contentOf(root() + "/.env"), "foo=1");
}

TEST_F(SearchReplaceToolTest, AFileThatCannotBeWrittenIsLeftOutOfTheReport) {
    writeFile(root() + "/features/big.md", "foo");
    ToolExecutionResult result("", "");
    {
        testing_support::FileSizeLimit limit(4096);
        if (!limit.active) GTEST_SKIP() << "no file size limit on this platform";
        result = replace(Json{{"search", "foo"},
                              {"replace", QString(8192, u'x')},
                              {"filePattern", "**/big.md"},
                              {"dryRun", false}});
    }
    EXPECT_EQ(result.title(), "No matches found");
    EXPECT_EQ(contentOf(root() + "/features/big.md"), "foo");
}

}  // namespace
