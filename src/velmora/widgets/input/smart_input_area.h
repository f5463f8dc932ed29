#pragma once

#include <QCoroTask>
#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>
#include <functional>
#include <memory>
#include <optional>

#include "velmora/core/skills/skill_info.h"
#include "velmora/core/task/models/workspace_file.h"
#include "velmora/widgets/input/widgets/composer_types.h"

class QHBoxLayout;
class QKeyEvent;

namespace velmora {

class AgentExecutionStore;
class AgentSelectorChip;
class CommandPaletteOverlay;
class ComposerPopupList;
class ContextPillsBar;
class HarnessStore;
class MentionFileOverlay;
class MessageStore;
class ModelSelectorChip;
class ProviderStore;
class SendButton;
class SkillMentionOverlay;
class SmartInputField;
class TokenCountWidget;
class WorkspaceStore;

// The composer of an agent chat: a text field with skill ("@skill:"), file ("@") and
// slash-command ("/" at the start) pop-up lists, the context pills above it, an optional host
// accessory, and a toolbar with the agent chip, the context meter, the model chip and the
// send/stop button. While a list is open, Up and Down move through it, Enter chooses the
// highlighted entry and Escape closes it. Otherwise Enter (either Enter key) sends the trimmed
// text to `onSend` (the pills never travel with it, and are cleared) unless the chat is
// answering; the field is cleared at once. When the send
// fails while the field is still empty, the text comes back into it and the error is toasted.
// Skills come from the ResourceRegistryStore and files from the WorkspaceStore of the message
// store's locator (its sandbox), when registered; each "@" that opens a file mention rescans
// the workspace's current directory, and the list follows what the scan finds, so files that
// arrived after the last scan are offered too. At start, without a current model, the first
// selectable model becomes current. The stores must outlive it. UI thread.
class SmartInputArea : public QWidget {
    Q_OBJECT
public:
    using SendCallback = std::function<QCoro::Task<>(QString)>;

    struct Inputs {
        std::shared_ptr<MessageStore> messageStore;
        std::shared_ptr<AgentExecutionStore> agentStore;
        std::shared_ptr<ProviderStore> providerStore;
        std::shared_ptr<HarnessStore> harnessStore;  // names the agents' picker rows; optional
        SendCallback onSend;
        QWidget* inputAccessory = nullptr;  // taken over, shown between the pills and the field
        bool inputAccessoryScrollable = false;
    };

    explicit SmartInputArea(Inputs inputs, QWidget* parent = nullptr);
    ~SmartInputArea() override;

    // Later inputs: the composer follows another agent store and uses the latest callback.
    void setAgentStore(std::shared_ptr<AgentExecutionStore> store);
    void setOnSend(SendCallback onSend);

    SmartInputField* field() const { return _field; }
    const QList<InputContext>& pills() const { return _pills; }
    bool isCompact() const { return _compact; }

    static constexpr int compactWidth = 400;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void _onTextChanged();
    void _filterSkills(const QString& query);
    void _filterMentionFiles(const QString& query);
    void _rescanWorkspace();
    void _selectSkill(const SkillInfo& skill);
    void _selectMention(const WorkspaceFile& file);
    void _selectCommand(const QString& name);
    void _sendMessage();
    void _removePill(int index);
    void _initializeDefaultModel();
    QCoro::Task<> _showModelSelector();
    QCoro::Task<> _showAgentSheet();
    void _updateToolbar();
    void _updateTyping();
    // Up, Down, Enter and Escape while a pop-up list is open move its highlight, choose the
    // highlighted entry and close the list; false for every other key, or with no list open.
    bool _handleListKey(const QKeyEvent& key);
    ComposerPopupList* openList() const;
    void ensureOverlays();
    void placeOverlays();
    void hideOverlays();

    Inputs _inputs;
    std::shared_ptr<AgentExecutionStore> _agentStore;
    std::shared_ptr<ProviderStore> _providerStore;
    QList<InputContext> _pills;
    bool _compact = false;
    // The file mention being typed, while one is.
    std::optional<QString> _fileQuery;
    QPointer<WorkspaceStore> _watchedWorkspace;

    ContextPillsBar* _pillsBar;
    SmartInputField* _field;
    AgentSelectorChip* _agentChip;
    QWidget* _meterBox;
    TokenCountWidget* _meter;
    ModelSelectorChip* _modelChip;
    SendButton* _sendButton;
    QPointer<SkillMentionOverlay> _skillList;
    QPointer<MentionFileOverlay> _fileList;
    QPointer<CommandPaletteOverlay> _commandList;
    QPointer<QWidget> _overlayHost;
};

}  // namespace velmora
