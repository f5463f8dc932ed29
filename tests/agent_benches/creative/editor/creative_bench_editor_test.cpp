#include "agent_benches/creative/editor/creative_bench_editor.h"

#include <gtest/gtest.h>

#include "agent_benches/creative/creative_spec_fixtures.h"

namespace agent_benches {
namespace {

using namespace creative_fixtures;

TEST(CreativeBenchEditorTest, UndoAndRedoWalkTheRevisions) {
    CreativeBenchEditor editor(workedExampleTitled("初始"));
    editor.undo();
    editor.redo();
    EXPECT_EQ(editor.revisionCount(), 1);
    EXPECT_EQ(editor.revisionNumber(), 1);

    editor.replace(workedExampleTitled("第二版"));
    editor.replace(workedExampleTitled("第三版"));
    EXPECT_EQ(editor.index(), 2);
    EXPECT_EQ(editor.revisionNumber(), 3);
    editor.undo();
    editor.undo();
    editor.undo();
    EXPECT_EQ(editor.current().title, "初始");
    editor.redo();
    editor.redo();
    editor.redo();
    EXPECT_EQ(editor.current().title, "第三版");

    editor.undo();
    editor.replace(workedExampleTitled("第三版"));
    EXPECT_EQ(editor.current().title, "第三版");
    editor.redo();
    EXPECT_EQ(editor.revisionCount(), editor.index() + 1);
    editor.replace(editor.current());
    EXPECT_EQ(editor.revisionCount(), 4) << "an equal form is a revision too";
}

TEST(CreativeBenchEditorTest, CompilesTheCurrentRevisionWithoutChangingAny) {
    CreativeBenchEditor editor(workedExample());
    EXPECT_TRUE(editor.compile().graph.has_value());
    editor.replace(workedExampleTitled("  "));
    const CreativeBenchCompilation compilation = editor.compile();
    EXPECT_FALSE(compilation.graph.has_value());
    ASSERT_EQ(compilation.issues.size(), 1);
    EXPECT_EQ(compilation.issues[0].code, "title_invalid");
    EXPECT_EQ(editor.revisionCount(), 2);
    editor.undo();
    EXPECT_TRUE(editor.compile().graph.has_value());
}

TEST(CreativeBenchEditorTest, RevisionsShareTheirUnchangedCards) {
    CreativeBenchEditor editor(largestForm());
    CreativeSpec next = editor.current();
    next.cards[5] = std::make_shared<const CreativeCard>(textCard("t5", "改过的说明"));
    editor.replace(next);
    editor.undo();
    const CreativeSpec& first = editor.current();
    editor.redo();
    EXPECT_EQ(editor.current().cards[4], first.cards[4]);
    EXPECT_NE(editor.current().cards[5], first.cards[5]);
}

}  // namespace
}  // namespace agent_benches
