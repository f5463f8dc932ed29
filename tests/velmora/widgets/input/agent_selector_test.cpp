#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>

#include "composer_fixture.h"
#include "framework/platform/elided_label.h"
#include "support/print_to.h"
#include "velmora/core/agent/agent_registry.h"
#include "velmora/stores/agent_execution_store.h"
#include "velmora/widgets/input/smart_input_area.h"
#include "velmora/widgets/input/smart_input_field.h"
#include "velmora/widgets/input/widgets/agent_selector_chip.h"
#include "velmora/widgets/input/widgets/agent_selector_rules.h"
#include "velmora/widgets/input/widgets/agent_selector_sheet.h"

namespace {

using velmora::AgentMode;
using velmora::VelmicAgent;
using velmora_testing::ComposerTest;

class AgentSelectorTest : public ComposerTest {
protected:
    void SetUp() override {
        ComposerTest::SetUp();
        registry().registerAgent(agentOf("writer", "Writer", AgentMode::primary));
        registry().registerAgent(agentOf("helper", "Helper", AgentMode::subagent));
        VelmicAgent hidden = agentOf("ghost", "Ghost", AgentMode::primary);
        hidden.hidden = true;
        registry().registerAgent(hidden);
        agents->agentsChanged();
    }
    velmora::AgentRegistry& registry() { return *agents->agentRegistry(); }
    static VelmicAgent agentOf(const char* id, const char* name, AgentMode mode) {
        VelmicAgent a;
        a.id = id;
        a.name = name;
        a.mode = mode;
        return a;
    }
    static QStringList ids(const QList<VelmicAgent>& list) {
        QStringList out;
        for (const VelmicAgent& a : list) out << a.id;
        return out;
    }
    velmora::AgentSelectorChip* chip() const {
        return composer->findChild<velmora::AgentSelectorChip*>();
    }
    QWidget* sheet() const {
        return window->findChild<QWidget*>(QStringLiteral("agentSelectorSheet"));
    }
    QList<QWidget*> rows() const {
        return sheet() ? sheet()->findChildren<QWidget*>(QStringLiteral("agentListItem"))
                       : QList<QWidget*>();
    }
    QStringList rowIds() const {
        QStringList out;
        for (QWidget* r : rows()) out << r->property("agentId").toString();
        return out;
    }
    void openSheet() {
        QTest::mouseClick(chip(), Qt::LeftButton);
        ASSERT_TRUE(QTest::qWaitFor([this] { return sheet() != nullptr; }, 2000));
        QTest::qWait(300);  // the sheet slides in
    }
};

TEST_F(AgentSelectorTest, ThePickerListsVisiblePrimaryAgentsOrTheBenchsIds) {
    const QStringList primary = ids(velmora::resolveAgentPickerAgents(registry(), std::nullopt));
    EXPECT_TRUE(primary.contains("writer"));
    EXPECT_FALSE(primary.contains("helper"));
    EXPECT_FALSE(primary.contains("ghost"));
    EXPECT_EQ(ids(velmora::resolveAgentPickerAgents(registry(), QList<QString>{})), primary);
    // Picker ids keep their order, skip unknown ids and may name hidden agents.
    EXPECT_EQ(ids(velmora::resolveAgentPickerAgents(
                  registry(), QList<QString>{"helper", "nobody", "writer", "ghost"})),
              QStringList({"helper", "writer", "ghost"}));
    EXPECT_EQ(ids(velmora::resolveAgentPickerAgents(registry(), QList<QString>{"nobody"})),
              QStringList());
}

TEST_F(AgentSelectorTest, TheChipNamesTheAgentOrTheAutoChoice) {
    ASSERT_TRUE(chip()->isVisibleTo(composer));  // more than one visible primary agent
    EXPECT_EQ(chip()->label(), "Researcher");
    agents->toggleAutoMode();
    EXPECT_EQ(chip()->label(), "Researcher");  // nothing auto-selected yet
    EXPECT_TRUE(chip()->findChild<QWidget*>("agentChipAutoBadge")->isVisibleTo(chip()));
    agents->toggleAutoMode();
    EXPECT_EQ(agents->lastAutoSelectedAgentId(), std::nullopt);
    EXPECT_EQ(chip()->label(), "Researcher");
    EXPECT_FALSE(chip()->findChild<QWidget*>("agentChipAutoBadge")->isVisibleTo(chip()));
}

TEST_F(AgentSelectorTest, ATapOnARowSelectsAndClosesWhileTheAutoSwitchKeepsItOpen) {
    openSheet();
    EXPECT_TRUE(rowIds().contains("writer"));
    QStringList selected;
    for (QWidget* r : rows())
        if (r->property("selected").toBool()) selected << r->property("agentId").toString();
    EXPECT_EQ(selected, QStringList{"researcher"});

    QTest::mouseClick(sheet()->findChild<QWidget*>("agentAutoSwitch"), Qt::LeftButton);
    QCoreApplication::processEvents();
    EXPECT_TRUE(agents->isAutoMode());
    ASSERT_NE(sheet(), nullptr);
    EXPECT_NE(sheet()->findChild<QWidget*>("agentAutoBanner"), nullptr);

    QWidget* writer = rows()[int(rowIds().indexOf("writer"))];
    QTest::mouseClick(writer, Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([this] { return sheet() == nullptr; }, 3000));
    EXPECT_EQ(agents->selectedBuiltinAgent()->id, "writer");
    EXPECT_TRUE(agents->isAutoMode());  // choosing an agent leaves auto mode as it was
}

TEST_F(AgentSelectorTest, TheKeyboardReachesTheChipAndChoosesARowInTheSheet) {
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    ASSERT_TRUE(chip()->isVisible());
    const QImage resting = chip()->grab().toImage();
    composer->field()->setFocus();
    QTest::keyClick(composer->field(), Qt::Key_Tab);
    ASSERT_TRUE(chip()->hasFocus()) << "Tab from the field reaches the chip";
    EXPECT_NE(chip()->grab().toImage(), resting) << "the chip shows its focus";
    QTest::keyClick(chip(), Qt::Key_Return);
    ASSERT_TRUE(QTest::qWaitFor([this] { return sheet() != nullptr; }, 2000));
    QTest::qWait(300);  // the sheet slides in

    const QStringList ids = rowIds();
    const qsizetype selected = ids.indexOf(QStringLiteral("researcher"));
    ASSERT_GE(selected, 0);
    ASSERT_GT(ids.size(), selected + 1);
    EXPECT_TRUE(rows()[int(selected)]->hasFocus()) << "the keyboard starts on the chosen agent";
    const QString next = ids[selected + 1];
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
    ASSERT_TRUE(rows()[int(selected + 1)]->hasFocus());
    // Tab goes round the sheet, never to the composer behind the scrim.
    for (int i = 0; i < ids.size() + 2; ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QWidget* focused = QApplication::focusWidget();
        EXPECT_TRUE(focused != sheet() && sheet()->isAncestorOf(focused))
            << focused->metaObject()->className();
    }
    while (QApplication::focusWidget() != rows()[int(selected + 1)])
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    ASSERT_TRUE(QTest::qWaitFor([this] { return sheet() == nullptr; }, 3000));
    EXPECT_EQ(agents->selectedBuiltinAgent()->id, next);
}

TEST_F(AgentSelectorTest, BenchPickerIdsNamingNoAgentListNothing) {
    agents->pickerAgentIds = QList<QString>{"nobody"};
    openSheet();
    EXPECT_TRUE(rows().isEmpty());
}

TEST_F(AgentSelectorTest, ANarrowComposerShowsTheChipAsAnIconOnly) {
    window->resize(380, 480);
    QCoreApplication::processEvents();
    EXPECT_TRUE(chip()->isCompact());
    EXPECT_FALSE(chip()->findChild<QWidget*>("agentChipLabel")->isVisibleTo(chip()));
}

}  // namespace
