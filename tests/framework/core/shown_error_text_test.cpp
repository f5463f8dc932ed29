#include "framework/core/shown_error_text.h"

#include <gtest/gtest.h>

#include "support/print_to.h"

namespace {

TEST(ShownErrorTextTest, ExceptionPrefixesLeaveTheTextAPersonReads) {
    struct Case {
        const char* input;
        const char* shown;
    };
    const Case cases[] = {
        {"Exception: API Key for deepseek not found", "API Key for deepseek not found"},
        {"导出失败 Exception: 连接超时", "导出失败 连接超时"},
        {"保存失败: Exception: 磁盘已满", "保存失败: 磁盘已满"},
        {"安装失败：ScenarioInstallerException: 包内未能解析到有效 Scenario",
         "安装失败：包内未能解析到有效 Scenario"},
        {"Failed: VFSException: Exception: nested", "Failed: nested"},
        // Not a prefix: inside a word, or without its space.
        {"MyException:x stays", "MyException:x stays"},
        {"noException: stays", "noException: stays"},
        {"已保存", "已保存"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(framework::withoutExceptionPrefixes(QString::fromUtf8(c.input)),
                  QString::fromUtf8(c.shown))
            << c.input;
    }
}

}  // namespace
