#include "velmora/widgets/resource/models/open_file_tab.h"

#include <gtest/gtest.h>

#include "support/print_to.h"
#include "velmora/widgets/resource/file_preview_tables.h"

namespace {

using velmora::FileIconPlace;
using velmora::HtmlViewMode;
using velmora::MdViewMode;
using velmora::OpenFileTab;
using velmora::WorkspaceFile;
using velmora::WorkspaceFileType;

WorkspaceFile fileNamed(const QString& name, std::optional<qint64> size = std::nullopt,
                        WorkspaceFileType type = WorkspaceFileType::other) {
    WorkspaceFile file;
    file.id = name;
    file.name = name;
    file.path = "/work/" + name;
    file.size = size;
    file.type = type;
    return file;
}

TEST(OpenFileTabTest, CopyWithKeepsWhatIsNotGivenAndClearsWhatIsAskedFor) {
    const QDateTime opened = QDateTime::currentDateTime().addSecs(-60);
    OpenFileTab tab(fileNamed("a.md"), opened);
    tab = tab.copyWith({.content = "text", .errorMessage = "old", .hasEdited = true});

    const OpenFileTab same = tab.copyWith();
    EXPECT_EQ(same.content, "text");
    EXPECT_EQ(same.errorMessage, "old");
    EXPECT_TRUE(same.hasEdited);
    EXPECT_EQ(same.lastAccessedAt, opened);
    EXPECT_EQ(same.id(), "/work/a.md");

    const OpenFileTab cleared = tab.copyWith(
        {.content = "new", .isLoading = true, .clearContent = true, .clearError = true});
    EXPECT_FALSE(cleared.content.has_value());
    EXPECT_FALSE(cleared.errorMessage.has_value());
    EXPECT_TRUE(cleared.isLoading);
    EXPECT_EQ(cleared.lastAccessedAt, opened);

    const OpenFileTab modes =
        tab.copyWith({.htmlViewMode = HtmlViewMode::code, .mdViewMode = MdViewMode::edit});
    EXPECT_EQ(velmora::htmlViewModeText(modes.htmlViewMode), "HtmlViewMode.code");
    EXPECT_EQ(velmora::mdViewModeText(modes.mdViewMode), "MdViewMode.edit");
    EXPECT_EQ(velmora::mdViewModeText(tab.mdViewMode), "MdViewMode.preview");

    tab.touch();
    EXPECT_GT(tab.lastAccessedAt, opened);
}

TEST(OpenFileTabTest, HtmlFilesAreKnownInAnyLetterCase) {
    const std::pair<const char*, bool> cases[] = {
        {"Report.HTML", true}, {"page.htm", true}, {"notes", false}, {"page.html.txt", false}};
    for (const auto& [name, html] : cases) {
        EXPECT_EQ(OpenFileTab(fileNamed(name)).isHtmlFile(), html) << name;
    }
}

TEST(FilePreviewTablesTest, HeaderAndTabIconsFollowTheirKeys) {
    struct Case {
        const char* name;
        const char* header;
        const char* tab;
    };
    const Case cases[] = {
        {"notes", "insert_drive_file", "insert_drive_file"},
        {"c", "code", "insert_drive_file"},
        {"data.csv", "table_chart", "insert_drive_file"},
        {"Report.HTML", "language", "language"},
        {"style.SCSS", "palette", "palette"},
        {"config.yml", "data_object", "data_object"},
        {"paper.pdf", "picture_as_pdf", "picture_as_pdf"},
        {"photo.webp", "insert_drive_file", "insert_drive_file"},
        {"main.rs", "code", "code"},
    };
    for (const Case& c : cases) {
        const WorkspaceFile file = fileNamed(c.name);
        EXPECT_EQ(velmora::fileIconName(velmora::headerIconKey(file.name), FileIconPlace::header),
                  c.header)
            << c.name;
        EXPECT_EQ(velmora::fileIconName(file.extension(), FileIconPlace::tab), c.tab) << c.name;
    }
}

TEST(FilePreviewTablesTest, HighlightingLanguagesByExtension) {
    const std::pair<std::optional<QString>, std::optional<QString>> cases[] = {
        {"htm", "xml"},       {"HTML", "xml"},
        {"js", "javascript"}, {"typescript", "typescript"},
        {"yml", "yaml"},      {"scss", "css"},
        {"py", "python"},     {"cpp", std::nullopt},
        {"md", std::nullopt}, {std::nullopt, std::nullopt}};
    for (const auto& [extension, language] : cases) {
        EXPECT_EQ(velmora::highlightLanguage(extension), language)
            << extension.value_or("-").toStdString();
    }
}

TEST(FilePreviewTablesTest, InformationLineNamesTheModeTypeAndSize) {
    OpenFileTab md(fileNamed("a.md", 1536, WorkspaceFileType::document));
    EXPECT_EQ(velmora::fileInfoParts(md), QStringList({"预览模式", "文档文件", "1.5 KB"}));
    md = md.copyWith({.mdViewMode = MdViewMode::edit});
    EXPECT_EQ(velmora::fileInfoParts(md).first(), "编辑模式");

    const OpenFileTab html =
        OpenFileTab(fileNamed("Page.HTM")).copyWith({.htmlViewMode = HtmlViewMode::code});
    EXPECT_EQ(velmora::fileInfoParts(html), QStringList({"编辑模式", "其他文件"}));

    const OpenFileTab log(fileNamed("run.log", std::nullopt, WorkspaceFileType::log));
    EXPECT_EQ(velmora::fileInfoParts(log), QStringList({"日志文件"}));
}

}  // namespace
