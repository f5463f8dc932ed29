#include "velmora/core/skills/skill_virtual_paths.h"

#include <gtest/gtest.h>

#include <QList>

namespace {

using velmora::SkillVirtualPaths;

TEST(SkillVirtualPathsTest, FilesInsideTheFolderBecomeSkillPaths) {
    struct Case {
        QString file;
        QString directory;
        std::optional<QString> virtualPath;
    };
    const QList<Case> cases = {
        {"/s/pdf/template.md", "/s/pdf", "skill://pdf/template.md"},
        {"/s/pdf/scripts/run.py", "/s/pdf/", "skill://pdf/scripts/run.py"},
        {"/s/pdf", "/s/pdf", "skill://pdf/"},
        {"/s/pdf/./a/../b.md", "/s/pdf", "skill://pdf/b.md"},
        {"/s/pdf/../other/x.md", "/s/pdf", std::nullopt},
        {"/s/pdfx/x.md", "/s/pdf", std::nullopt},
        {"/elsewhere/x.md", "/s/pdf", std::nullopt},
        {"C:\\Skills\\pdf\\a\\b.md", "c:/skills/pdf", "skill://pdf/a/b.md"},
        {"D:\\pdf\\b.md", "C:\\pdf", std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SkillVirtualPaths::file(c.file, c.directory, "pdf"), c.virtualPath)
            << c.file.toStdString();
    EXPECT_EQ(SkillVirtualPaths::root("pdf"), "skill://pdf/");
}

}  // namespace
