#pragma once

#include <QList>
#include <QString>
#include <QTemporaryDir>
#include <QWidget>
#include <memory>
#include <optional>

#include "velmora/support/chat_turn_fixture.h"

namespace velmora {
class ResourceRegistryStore;
class SmartInputArea;
class WorkspaceStore;
}  // namespace velmora

namespace velmora_testing {

class AppDataHome;

// A composer over the chat of ChatTurnTest (real message, agent and provider stores against
// the stand-in) in a 900 × 480 window, with skills from the real registry preloaded from skill
// folders under a temporary home and the workspace store rooted at a folder of real files. The
// send callback records each text and fails with `sendFailure` when set.
class ComposerTest : public ChatTurnTest {
protected:
    ComposerTest();
    ~ComposerTest() override;
    void SetUp() override;
    void TearDown() override;

    // Builds the composer (again) with the current stores.
    void build(QWidget* accessory = nullptr);
    void type(const QString& text);
    void pressEnter(Qt::KeyboardModifiers modifiers = Qt::NoModifier);
    QString text() const;
    int caret() const;
    // The rows of a pop-up list ("skillMentionOverlay", "mentionFileOverlay",
    // "commandPaletteOverlay") while it is visible; none when hidden.
    std::optional<QStringList> listRows(const char* list) const;
    void tapRow(const char* list, int index);
    QStringList pillValues() const;
    // Starts a turn that keeps streaming until stopped.
    void startEndlessTurn();

    std::shared_ptr<velmora::ResourceRegistryStore> skills;
    std::shared_ptr<velmora::WorkspaceStore> workspace;
    QStringList sent;
    std::optional<QString> sendFailure;
    std::unique_ptr<QWidget> window;
    velmora::SmartInputArea* composer = nullptr;

private:
    QTemporaryDir _homeDir;
    std::unique_ptr<AppDataHome> _home;
};

}  // namespace velmora_testing
