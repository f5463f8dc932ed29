#pragma once

#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>
#include <functional>
#include <memory>

#include "quintarel/widgets/hub/hub_services.h"
#include "quintarel/widgets/setting/murn_config_form.h"
#include "quintarel/widgets/setting/murn_settings_dialog.h"

class QBoxLayout;
class QLabel;
class QPushButton;
class QScrollArea;
class QVBoxLayout;

namespace quintarel {

class AutoDreamStore;
class MurnAssetStore;

// The tabs of the Murn settings, in this order.
enum class MurnSettingsTab { dream, settings, memory, user, skills, plugins };

const QList<MurnSettingsTab>& murnSettingsTabs();
QString murnSettingsTabLabel(MurnSettingsTab tab);
QString murnSettingsTabIcon(MurnSettingsTab tab);
// "MurnSettingsTab." followed by the value's name.
QString toString(MurnSettingsTab tab);

// What the settings' panels work with; each may be null (its panel then shows a notice).
struct MurnSettingsServices {
    MurnConfigServices config;
    std::shared_ptr<MurnAssetStore> assets;
    // For the dream tab; null leaves only its title.
    std::shared_ptr<AutoDreamStore> dream;
    HubServices hub;
    AskNewWorkspace askNewWorkspace;
};

// What the dialog and the bottom sheet share: the selected tab (first "settings"), the header
// that follows the active Murn, and the content area that holds a new panel of the selected
// tab each time one is chosen. A panel holding marked UnsavedWork (a typed entry not yet saved)
// is asked about first (askToLeaveUnsaved, on the button that keeps it) before "关闭", Esc or
// another tab drops it. Loads and saves nothing itself. UI thread.
class MurnSettingsShell : public QWidget {
    Q_OBJECT
public:
    MurnSettingsTab currentTab() const { return _tab; }
    QWidget* tabContent() const { return _content; }
    void selectTab(MurnSettingsTab tab);
    // selectTab, or closeRequested, once the shown panel's unsaved work may go.
    void requestTab(MurnSettingsTab tab);
    void requestClose();
    // The chip of a tab in the strip, or null.
    QPushButton* chip(MurnSettingsTab tab) const;
    QLabel* headerTitle() const { return _headerTitle; }

Q_SIGNALS:
    void closeRequested();

protected:
    MurnSettingsShell(MurnSettingsServices services, QWidget* parent);
    QWidget* buildHeader(int iconSize, int titleSize);
    QScrollArea* buildChipStrip(int height, int gap, bool sheetLook);
    QWidget* contentArea() const { return _contentArea; }
    virtual void tabSelected() {}

    MurnSettingsServices _services;
    std::shared_ptr<MurnStore> _murnStore;

private:
    void refreshHeader();
    void refreshChips();
    QWidget* buildTabContent(MurnSettingsTab tab);
    // Runs `then` at once, or after the user agreed to drop the shown panel's unsaved work.
    void whenLeft(std::function<void()> then);

    MurnSettingsTab _tab = MurnSettingsTab::settings;
    QWidget* _contentArea;
    QVBoxLayout* _contentSlot;
    QWidget* _content = nullptr;
    QLabel* _headerIcon = nullptr;
    QLabel* _headerTitle = nullptr;
    int _headerIconSize = 20;
    QList<QPushButton*> _chips;
    bool _sheetChips = false;
    bool _asking = false;
};

// The settings over the whole window: the header, then at 700 px and wider a 180 px list of
// the six tabs beside the content, narrower a 56 px strip of chips above it; the breakpoint is
// taken again whenever the window's size changes. Tab and Shift+Tab go round its own controls,
// never to the page beneath. Esc and "关闭" close it; it deletes itself.
class MurnSettingsDialogView : public MurnSettingsShell {
    Q_OBJECT
public:
    static constexpr int kWideLayoutWidth = 700;

    MurnSettingsDialogView(MurnSettingsServices services, QWidget* window);
    // Stops following the application's focus before the children go: their focus leaving
    // while they are deleted must not reach a view that is half destroyed.
    ~MurnSettingsDialogView() override;

    bool isWideLayout() const { return _wide; }
    QWidget* navList() const { return _nav; }

protected:
    // Escape belongs to the dialog, ahead of the window's shortcuts (the router's back).
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void tabSelected() override;

private:
    void arrange();
    // Whether `focus` (none included) lies beneath the dialog in its window.
    bool coversFocus(QWidget* focus) const;

    QWidget* _nav;
    QWidget* _navDivider;
    QWidget* _strip;
    QWidget* _stripDivider;
    QList<QPushButton*> _navItems;
    bool _wide = true;
};

// The settings as the content of a bottom sheet on small screens: a header row (the Murn's
// icon and name, "关闭"), a strip of tab chips 52 px high and the content.
class MurnSettingsBottomSheet : public MurnSettingsShell {
    Q_OBJECT
public:
    explicit MurnSettingsBottomSheet(MurnSettingsServices services, QWidget* parent = nullptr);
};

// The registered settings: on a mini screen a bottom sheet (0.9 of the window, dragged between
// 0.5 and 0.95), otherwise the in-window dialog; at most one open at a time. The services are
// taken from `services` at each show. UI thread.
class DefaultMurnSettingsDialog : public MurnSettingsDialog {
public:
    explicit DefaultMurnSettingsDialog(std::function<MurnSettingsServices()> services);
    void show(QWidget* context) override;
    // The open shell, or null.
    MurnSettingsShell* shown() const { return _shown; }

private:
    std::function<MurnSettingsServices()> _services;
    QPointer<MurnSettingsShell> _shown;
};

}  // namespace quintarel
