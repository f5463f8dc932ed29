#include "velmora/widgets/input/smart_input_area.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QInputMethodEvent>
#include <QLabel>
#include <QPushButton>
#include <QTest>

#include "composer_fixture.h"
#include "support/print_to.h"
#include "velmora/core/agent/agent_registry.h"
#include "velmora/core/provider/manager/provider_manager.h"
#include "velmora/stores/agent_execution_store.h"
#include "velmora/stores/chat_store.h"
#include "velmora/stores/message_store.h"
#include "velmora/stores/provider_store.h"
#include "velmora/stores/workspace_store.h"
#include "velmora/widgets/input/smart_input_field.h"
#include "velmora/widgets/input/widgets/agent_selector_chip.h"
#include "velmora/widgets/input/widgets/composer_popup_list.h"
#include "velmora/widgets/input/widgets/send_button.h"

namespace {

using velmora_testing::ComposerTest;

const char* const skillList = "skillMentionOverlay";
const char* const fileList = "mentionFileOverlay";
const char* const palette = "commandPaletteOverlay";

TEST_F(ComposerTest, ASkillMentionBecomesAPillAndLeavesTheTextBeforeIt) {
    type("Hello @skill:da");
    EXPECT_EQ(listRows(skillList), QStringList{"data-analyst"});
    EXPECT_EQ(listRows(fileList), std::nullopt);
    tapRow(skillList, 0);
    EXPECT_EQ(text(), "Hello ");
    EXPECT_EQ(caret(), 6);
    ASSERT_EQ(pillValues(), QStringList{"data-analyst"});
    EXPECT_EQ(composer->pills().first().type, "skill");
    EXPECT_EQ(listRows(skillList), std::nullopt);
    // The list lies above the field, inside the window, and the field kept the focus.
    auto* list = window->findChild<QWidget*>(skillList);
    EXPECT_EQ(list->parentWidget(), window.get());
    EXPECT_TRUE(composer->field()->hasFocus());

    // The same skill twice gives two pills.
    type("@skill:data");
    tapRow(skillList, 0);
    EXPECT_EQ(pillValues(), QStringList({"data-analyst", "data-analyst"}));
}

TEST_F(ComposerTest, AnEmptySkillQueryListsTheFirstEightSkills) {
    type("@skill:");
    const auto rows = listRows(skillList);
    ASSERT_TRUE(rows);
    EXPECT_EQ(rows->size(), 8);
    EXPECT_EQ(rows->first(), "data-analyst");
    type("zz");
    EXPECT_EQ(listRows(skillList), std::nullopt);
}

TEST_F(ComposerTest, AFileMentionListsMatchingFilesOfTheCurrentDirectory) {
    type("@REP");
    const auto rows = listRows(fileList);
    ASSERT_TRUE(rows);
    EXPECT_EQ(rows->size(), 8);
    EXPECT_FALSE(rows->contains("notes.txt"));
    composer->field()->clear();
    type("see @report");
    ASSERT_EQ(listRows(fileList), QStringList{"Report.md"});
    tapRow(fileList, 0);
    EXPECT_EQ(text(), "see ");
    ASSERT_EQ(pillValues(), QStringList{"Report.md"});
    EXPECT_EQ(composer->pills().first().type, "file");

    composer->field()->clear();
    composer->field()->insertPlainText(QStringLiteral("@文件"));
    EXPECT_EQ(listRows(fileList), std::nullopt);
    EXPECT_EQ(listRows(skillList), std::nullopt);
}

TEST_F(ComposerTest, FilesThatArriveAfterTheLastScanAreOfferedWhenAMentionOpens) {
    // The workspace was scanned when it was set up; these come later, as a user's copies do.
    const QString files = *workspace->currentDirectory();
    for (const char* name : {"fresh.md", "fresh_data.csv"}) {
        QFile file(QDir(files).filePath(QString::fromLatin1(name)));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("x");
    }
    type("look at @fre");
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            return listRows(fileList) == QStringList({"fresh.md", "fresh_data.csv"}) ||
                   listRows(fileList) == QStringList({"fresh_data.csv", "fresh.md"});
        },
        5000))
        << "still offered: " << listRows(fileList).value_or(QStringList()).join(", ").toStdString();
    // Typing on filters what the scan found, without waiting for another one.
    type("sh.");
    EXPECT_EQ(listRows(fileList), QStringList{"fresh.md"});
    tapRow(fileList, 0);
    EXPECT_EQ(pillValues(), QStringList{"fresh.md"});
}

TEST_F(ComposerTest, WithTheCaretAtTheStartTheMentionAtTheEndOpensAndGoes) {
    type("go @skill:da");
    QTextCursor cursor = composer->field()->textCursor();
    cursor.setPosition(0);
    composer->field()->setTextCursor(cursor);
    QCoreApplication::processEvents();
    ASSERT_EQ(listRows(skillList), QStringList{"data-analyst"});
    tapRow(skillList, 0);
    EXPECT_EQ(text(), "go ");
    EXPECT_EQ(caret(), 3);
}

TEST_F(ComposerTest, ThePaletteCompletesACommandWithoutRunningIt) {
    type("/");
    EXPECT_EQ(listRows(palette), QStringList({"clear", "save", "fork", "compact", "plan"}));
    type("c");
    EXPECT_EQ(listRows(palette), QStringList({"clear", "compact"}));
    tapRow(palette, 1);
    EXPECT_EQ(text(), "/compact ");
    EXPECT_EQ(caret(), 9);
    EXPECT_EQ(listRows(palette), std::nullopt);
    pressEnter();
    EXPECT_EQ(sent, QStringList{"/compact"});

    type("/x");
    EXPECT_EQ(listRows(palette), std::nullopt);
    composer->field()->clear();
    type("a /clear");
    EXPECT_EQ(listRows(palette), std::nullopt);
}

TEST_F(ComposerTest, EnterSendsTheTrimmedTextAndClearsThePills) {
    type("@skill:da");
    tapRow(skillList, 0);
    type("@rep");
    tapRow(fileList, 0);
    ASSERT_EQ(pillValues().size(), 2);
    type("  go ");
    pressEnter(Qt::ShiftModifier);
    EXPECT_EQ(text(), "  go \n");
    EXPECT_TRUE(sent.isEmpty());
    pressEnter();
    EXPECT_EQ(sent, QStringList{"go"});
    EXPECT_EQ(text(), "");
    EXPECT_TRUE(pillValues().isEmpty());

    // Blanks only: nothing is sent and the blanks stay, whichever Enter.
    type("   ");
    pressEnter();
    QTest::keyClick(composer->field(), Qt::Key_Enter, Qt::KeypadModifier);
    EXPECT_EQ(sent.size(), 1);
    EXPECT_EQ(text(), "   ");
    // The keypad's Enter sends as the main one does.
    type("next");
    QTest::keyClick(composer->field(), Qt::Key_Enter, Qt::KeypadModifier);
    EXPECT_EQ(sent, QStringList({"go", "next"}));
    EXPECT_EQ(text(), "");
}

TEST_F(ComposerTest, TheArrowsAndEnterChooseFromAnOpenList) {
    struct Case {
        const char* name;
        const char* typed;
        const char* list;
        std::vector<Qt::Key> moves;
        int chosen;        // the row Enter takes, -1 for the last
        const char* left;  // the text before the mention; a command replaces the whole text
    };
    const Case cases[] = {
        {"the first skill at once", "ask @skill:", skillList, {}, 0, "ask "},
        {"down to the second file", "see @rep", fileList, {Qt::Key_Down}, 1, "see "},
        {"up wraps to the last command", "/", palette, {Qt::Key_Up}, -1, nullptr},
        {"down and back up", "/c", palette, {Qt::Key_Down, Qt::Key_Up}, 0, nullptr},
    };
    auto* field = composer->field();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        field->clear();
        const QStringList pillsBefore = pillValues();
        type(c.typed);
        const std::optional<QStringList> rows = listRows(c.list);
        ASSERT_TRUE(rows);
        ASSERT_GE(rows->size(), 2);
        const QString chosen = c.chosen < 0 ? rows->last() : rows->at(c.chosen);
        for (const Qt::Key key : c.moves) QTest::keyClick(field, key);
        QTest::keyClick(field, Qt::Key_Return);
        EXPECT_TRUE(sent.isEmpty()) << "Enter chose an entry, it sent nothing";
        if (c.left) {
            EXPECT_EQ(text(), QString::fromUtf8(c.left));
            EXPECT_EQ(pillValues(), pillsBefore + QStringList{chosen});
        } else {
            EXPECT_EQ(text(), u'/' + chosen + u' ');
            EXPECT_EQ(pillValues(), pillsBefore);
        }
        EXPECT_EQ(listRows(c.list), std::nullopt);
        EXPECT_TRUE(field->hasFocus());
    }
    // Escape closes the list and keeps the text; Enter then sends it.
    type("@skill:da");
    ASSERT_TRUE(listRows(skillList));
    QTest::keyClick(field, Qt::Key_Escape);
    EXPECT_EQ(listRows(skillList), std::nullopt);
    pressEnter();
    EXPECT_EQ(sent, QStringList{"/clear @skill:da"});
}

TEST_F(ComposerTest, TheHighlightedRowLooksDifferentAndFollowsTheArrows) {
    type("@rep");
    auto* list = window->findChild<velmora::ComposerPopupList*>(fileList);
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->currentRow(), 0);
    const auto rowsOf = [list] {
        QList<QWidget*> rows;
        for (QWidget* row : list->findChildren<QWidget*>(QStringLiteral("composerPopupRow")))
            if (row->isVisible()) rows.append(row);
        return rows;
    };
    const QList<QWidget*> rows = rowsOf();
    ASSERT_GE(rows.size(), 2);
    EXPECT_NE(rows[0]->grab().toImage().pixel(2, rows[0]->height() / 2),
              rows[1]->grab().toImage().pixel(2, rows[1]->height() / 2))
        << "the current row is highlighted";
    QTest::keyClick(composer->field(), Qt::Key_Down);
    EXPECT_EQ(list->currentRow(), 1);
    QTest::keyClick(composer->field(), Qt::Key_Up);
    QTest::keyClick(composer->field(), Qt::Key_Up);
    EXPECT_EQ(list->currentRow(), rows.size() - 1);
}

TEST_F(ComposerTest, WhileTheAgentAnswersEnterDoesNothingAndTheButtonStops) {
    startEndlessTurn();
    auto* button = composer->findChild<velmora::SendButton*>();
    EXPECT_TRUE(button->isTyping());
    type("next");
    pressEnter();
    EXPECT_EQ(text(), "next");  // neither sent nor a line break
    QTest::mouseClick(button, Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([this] { return !chat->isTyping(); }, 5000));
    EXPECT_FALSE(button->isTyping());
    EXPECT_EQ(text(), "next");
    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_EQ(text(), "");
}

TEST_F(ComposerTest, TabReachesTheStopButtonAndSpaceStopsTheAnswer) {
    startEndlessTurn();
    auto* button = composer->findChild<velmora::SendButton*>();
    window->activateWindow();
    composer->field()->setFocus();
    const QImage unfocused = button->grab().toImage();
    for (int i = 0; i < 4 && QApplication::focusWidget() != button; ++i)
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), button);
    EXPECT_NE(button->grab().toImage(), unfocused) << "the focus shows on the button";
    QTest::keyClick(button, Qt::Key_Space);
    ASSERT_TRUE(QTest::qWaitFor([this] { return !chat->isTyping(); }, 5000));
    EXPECT_FALSE(button->isTyping());
}

TEST_F(ComposerTest, AFailedSendPutsTheTextBackWhenTheFieldIsStillEmpty) {
    sendFailure = QStringLiteral("gateway refused");
    type("keep me");
    pressEnter();
    ASSERT_TRUE(QTest::qWaitFor([this] { return text() == "keep me"; }, 2000));
    EXPECT_EQ(sent, QStringList{"keep me"});
}

TEST_F(ComposerTest, TheToolbarFollowsWidthAgentsAndKeyedProviders) {
    auto* chip = composer->findChild<velmora::AgentSelectorChip*>();
    auto* meter = composer->findChild<QWidget*>("tokenCountWidget");
    auto* modelChip = composer->findChild<QWidget*>("modelSelectorChip");
    // One visible primary agent ("researcher" is the only agent of the fixture's registry
    // besides the built-ins): count them as the composer does.
    int primary = 0;
    for (const auto& agent : agents->agentRegistry()->getPrimaryAgents())
        if (!agent.hidden) ++primary;
    EXPECT_EQ(chip->isVisibleTo(composer), primary > 1);
    EXPECT_TRUE(modelChip->isVisibleTo(composer));

    chat->chatStore().addMessage(
        {.id = "m1", .role = "user", .content = "hello world", .timestamp = QDateTime()});
    // The meter shows from the chat's next frame on.
    EXPECT_TRUE(QTest::qWaitFor([&] { return meter->isVisibleTo(composer); }, 2000));
    window->resize(380, 480);
    QCoreApplication::processEvents();
    EXPECT_TRUE(composer->isCompact());
    EXPECT_FALSE(meter->isVisibleTo(composer));
    EXPECT_TRUE(chip->isCompact());
    window->resize(900, 480);
    QCoreApplication::processEvents();
    EXPECT_TRUE(meter->isVisibleTo(composer));
}

TEST_F(ComposerTest, TheFirstKeyedModelBecomesCurrentAndNoKeyHidesTheModelChip) {
    providers->setCurrentModel(std::nullopt);
    build();
    const QList<velmora::Model> available = manager->getAvailableModels();
    QList<velmora::Model> keyed;
    for (const auto& m : available)
        if (providers->hasAPIKey(m.providerID)) keyed << m;
    ASSERT_GE(keyed.size(), 2);
    ASSERT_TRUE(providers->currentModel());
    EXPECT_EQ(providers->currentModel()->uniqueKey(), keyed.first().uniqueKey());

    // Without any key the model chip goes, and the current model stays.
    const velmora::ProviderMap keyedProviders = providers->providers();
    for (const QString& id : keyedProviders.keys()) {
        velmora::Provider bare = *keyedProviders.find(id);
        bare.key = std::nullopt;
        providers->addProvider(id, bare);
    }
    QCoreApplication::processEvents();
    EXPECT_FALSE(composer->findChild<QWidget*>("modelSelectorChip")->isVisibleTo(composer));
    EXPECT_EQ(providers->currentModel()->uniqueKey(), keyed.first().uniqueKey());
}

TEST_F(ComposerTest, TheAccessorySitsBetweenThePillsAndTheField) {
    build(new QLabel(QStringLiteral("accessory")));
    QWidget* accessory = composer->findChild<QWidget*>("smart-input-accessory");
    ASSERT_NE(accessory, nullptr);
    EXPECT_TRUE(accessory->isVisible());
    EXPECT_LT(accessory->mapTo(composer, QPoint(0, 0)).y(),
              composer->field()->mapTo(composer, QPoint(0, 0)).y());
}

}  // namespace

namespace {

TEST_F(ComposerTest, AnEnterWhileAnInputMethodComposesBelongsToIt) {
    QInputMethodEvent preedit(QStringLiteral("ni"), {});
    QCoreApplication::sendEvent(composer->field(), &preedit);
    pressEnter();
    EXPECT_TRUE(sent.isEmpty());
    QInputMethodEvent commit;
    commit.setCommitString(QStringLiteral("你"));
    QCoreApplication::sendEvent(composer->field(), &commit);
    pressEnter();
    EXPECT_EQ(sent, QStringList{"你"});
}

TEST_F(ComposerTest, TheFieldGrowsToFiveLinesThenScrolls) {
    const int one = composer->field()->height();
    type("a");
    for (int i = 0; i < 2; ++i) pressEnter(Qt::ShiftModifier);
    const int three = composer->field()->height();
    for (int i = 0; i < 2; ++i) pressEnter(Qt::ShiftModifier);
    const int five = composer->field()->height();
    for (int i = 0; i < 3; ++i) pressEnter(Qt::ShiftModifier);
    EXPECT_LT(one, three);
    EXPECT_LT(three, five);
    EXPECT_EQ(composer->field()->height(), five);
    EXPECT_EQ(composer->field()->verticalScrollBarPolicy(), Qt::ScrollBarAsNeeded);
}

TEST_F(ComposerTest, ListsKeepTheirSizeLimitsAndOpenFourPixelsAboveTheField) {
    const QPoint fieldTop = composer->field()->mapTo(window.get(), QPoint(0, 0));
    struct Case {
        const char* text;
        const char* list;
        int minWidth, maxWidth, maxHeight;
    };
    const Case cases[] = {
        {"@skill:", "skillMentionOverlay", 0, 320, 240},
        {"@", "mentionFileOverlay", 280, 10000, 240},
        {"/", "commandPaletteOverlay", 260, 10000, 220},
    };
    for (const Case& c : cases) {
        composer->field()->clear();
        type(c.text);
        auto* list = window->findChild<QWidget*>(c.list);
        ASSERT_TRUE(list && list->isVisible()) << c.list;
        const QRect box = list->geometry();
        EXPECT_EQ(box.left(), fieldTop.x()) << c.list;
        EXPECT_EQ(box.bottom() + 1, fieldTop.y() - 4) << c.list;
        EXPECT_GE(box.width(), c.minWidth) << c.list;
        EXPECT_LE(box.width(), c.maxWidth) << c.list;
        EXPECT_LE(box.height(), c.maxHeight) << c.list;
    }
}

}  // namespace
