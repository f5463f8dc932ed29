#include <gtest/gtest.h>

#include <QTest>

#include "composer_fixture.h"
#include "framework/platform/elided_label.h"
#include "support/print_to.h"
#include "velmora/core/agent/agent_registry.h"
#include "velmora/stores/agent_execution_store.h"
#include "velmora/widgets/input/smart_input_area.h"
#include "velmora/widgets/input/widgets/agent_selector_chip.h"
#include "velmora/widgets/input/widgets/agent_selector_rules.h"
#include "velmora/widgets/input/widgets/agent_selector_sheet.h"

namespace {

using velmora::AgentMode;
using velmora::VelmicAgent;
using velmora_testing::ComposerTest;

TEST(AgentSelectorRules, AgentColoursReadTheLowThirtyTwoBitsAfterAnAddedFF) {
    const QColor blue(0x21, 0x96, 0xF3);
    struct Case {
        std::optional<QString> text;
        QColor colour;
    };
    const Case cases[] = {
        {QStringLiteral("#3366CC"), QColor(0x33, 0x66, 0xCC)},
        {QStringLiteral("80FF0000"), QColor(0xFF, 0, 0, 0x80)},
        {QStringLiteral("abc"), QColor(0x0F, 0xFA, 0xBC, 0)},  // transparent
        {QStringLiteral("red"), blue},
        {QStringLiteral(""), blue},
        {std::nullopt, blue},
        {QStringLiteral("#12#34#56"), QColor(0x12, 0x34, 0x56)},
        {QStringLiteral("0x123456"), blue},
    };
    for (const Case& c : cases)
        EXPECT_EQ(velmora::parseAgentColor(c.text).rgba(), c.colour.rgba())
            << c.text.value_or("<none>").toStdString();
}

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
