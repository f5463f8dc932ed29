#include "client/features/zareve/research_zareve_bench_page.h"

#include <gtest/gtest.h>

#include <QLabel>

namespace {

using client::ResearchZareveBenchPage;

// Without the scenario runtime the page shows only its fixed notice and builds no workbench.
TEST(ResearchZareveBenchPageTest, AMissingRuntimeServiceShowsOnlyTheNotice) {
    ResearchZareveBenchPage page({}, QStringLiteral("kb-1"));
    EXPECT_EQ(page.workbench(), nullptr);
    const QList<QLabel*> labels = page.findChildren<QLabel*>();
    ASSERT_EQ(labels.size(), 1);
    EXPECT_EQ(labels[0]->text(), "Zareve Scenario 运行环境不可用，请联系系统管理员。");
}

}  // namespace
