#pragma once

#include <QCoroTask>
#include <QList>
#include <QWidget>
#include <functional>
#include <optional>

#include "framework/platform/unsaved_work.h"
#include "quintarel/models/extended_workspace.h"
#include "quintarel/widgets/setting/murn_config_save.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QStackedLayout;
class QStackedWidget;
class QTabBar;
class QToolButton;
class QVBoxLayout;

namespace quintarel {

class ConfigChoiceCard;

// Asks the user for a new extended workspace, given the aliases in use; none when cancelled.
using AskNewWorkspace =
    std::function<QCoro::Task<std::optional<ExtendedWorkspace>>(QWidget*, QStringList aliases)>;

// The configuration form of one Murn, shared by the configuration page and the settings
// panel: "助理不存在" without the Murn, a progress indicator while the server document loads,
// then the tabs "助理信息", "工作模式" and "隐私与安全", each ending with "保存配置". The
// screen's Murn is read on every use (the page's id in the store's list, or the active Murn).
// The server document is read once with fetchConfig and applied whole or not at all; a failed
// read shows "加载云端配置失败：" and the save then asks before it writes. Extended workspaces
// are added, switched and removed at once through the workspace store. Every continuation is
// bound to the form. UI thread.
class MurnConfigForm : public QWidget {
    Q_OBJECT
public:
    enum class View { missing, loading, tabs };

    // `murnId` is the page's Murn; the panel passes none and edits the active Murn.
    MurnConfigForm(MurnConfigServices services, MurnConfigFormMode mode,
                   std::optional<qint64> murnId, AskNewWorkspace askNewWorkspace = {},
                   QWidget* parent = nullptr);
    ~MurnConfigForm() override;

    std::optional<models::MurnProfile> murn() const;
    const MurnConfigFormState& state() const { return _state; }
    View view() const;
    QTabBar* tabBar() const { return _tabBar; }

    void _selectWorkMode(const QString& key);
    void _save();
    void _forceUpdateMemory();
    void _addWorkspace();
    void _removeWorkspace(const ExtendedWorkspace& workspace);
    void _confirmDelete();

Q_SIGNALS:
    // After a confirmed deletion: the host closes its route.
    void closeRequested();
    // The view or the Murn shown changed (the page's title follows).
    void shownChanged();

private:
    void _loadCloudConfig();
    void _loadExtWorkspaces();
    void buildTabs();
    QWidget* buildInfoTab();
    QWidget* buildWorkModeTab();
    QWidget* buildPrivacyTab();
    QPushButton* buildSaveButton();
    QCheckBox* addSwitch(QVBoxLayout* column, const QString& title, const QString& subtitle,
                         bool MurnConfigFormState::*field);
    QCheckBox* addCaptureSwitch(QVBoxLayout* column, const QString& title, const QString& subtitle,
                                bool CaptureFlags::*field);
    void rebuildWorkspaces();
    // Marks the form's work unsaved while its values differ from the saved ones.
    void noteEdit();
    void syncControls();
    void updateView();
    void runSave();
    void feedback(bool success, const QString& text);

    MurnConfigServices _services;
    MurnConfigFormMode _mode;
    std::optional<qint64> _murnId;
    AskNewWorkspace _askNewWorkspace;
    MurnConfigFormState _state;
    // The values last read or written: while the shown ones differ, they are unsaved work that
    // every way out of the page asks about.
    MurnConfigFormState _savedState;
    framework::UnsavedWork _unsaved{QStringLiteral("助理配置"), this};
    std::shared_ptr<ExtendedWorkspaceStore> _workspaceStore;
    bool _syncing = false;

    QStackedLayout* _views = nullptr;
    QWidget* _tabsPage = nullptr;
    QTabBar* _tabBar = nullptr;
    QStackedWidget* _tabs = nullptr;
    QLineEdit* _nameController = nullptr;
    QPlainTextEdit* _descController = nullptr;
    QPlainTextEdit* _systemPromptController = nullptr;
    QList<QToolButton*> _iconTiles;
    QList<ConfigChoiceCard*> _personalityCards;
    QList<ConfigChoiceCard*> _workModeCards;
    QList<ConfigChoiceCard*> _privacyCards;
    QWidget* _captureGroup = nullptr;
    QList<std::pair<QCheckBox*, bool MurnConfigFormState::*>> _switches;
    QList<std::pair<QCheckBox*, bool CaptureFlags::*>> _captureSwitches;
    QList<QPushButton*> _saveButtons;
    QVBoxLayout* _workspaceColumn = nullptr;
};

}  // namespace quintarel
