#pragma once

#include <QDateTime>
#include <QWidget>
#include <functional>

#include "quintarel/models/hub_plugin.h"
#include "quintarel/models/market_skill.h"
#include "quintarel/widgets/hub/hub_services.h"

class QPushButton;

namespace framework {
class BottomSheetOverlay;
}

namespace quintarel {

class InstallButton;

// What a detail panel's buttons run.
struct HubDetailActions {
    std::function<void()> onInstall;
    std::function<void()> onUninstall;
    std::function<void()> onClose;
};

// One market skill in full: its tile, name, badge, version and author, a close button; the tags,
// the body and the changelog as markdown; the install count, the date, the install button and,
// with a skill hub store, "安装到其他 Murn", which opens the install picker. Shows the install
// state it was given. UI thread.
class SkillDetailPanel : public QWidget {
    Q_OBJECT
public:
    SkillDetailPanel(MarketSkillDetail detail, HubDetailActions actions, HubServices services,
                     QWidget* parent = nullptr);

    const MarketSkillDetail& detail() const { return _detail; }
    InstallButton* installButton() const { return _install; }
    // Null without a skill hub store.
    QPushButton* otherMurnButton() const { return _otherMurn; }

    // 2025-03-07.
    static QString _formatDate(const QDateTime& date);

private:
    MarketSkillDetail _detail;
    HubDetailActions _actions;
    InstallButton* _install;
    QPushButton* _otherMurn = nullptr;
};

// One hub plug-in in full: its tile, name, version and group, a close button; the description,
// id, size, platforms, capabilities and date; the install button. UI thread.
class PluginDetailPanel : public QWidget {
    Q_OBJECT
public:
    PluginDetailPanel(HubPluginItem item, HubDetailActions actions, QWidget* parent = nullptr);

    const HubPluginItem& item() const { return _item; }
    InstallButton* installButton() const { return _install; }

    // Epoch milliseconds read as local time: 2025-03-07.
    static QString _formatDate(qint64 epochMs);

private:
    HubPluginItem _item;
    HubDetailActions _actions;
    InstallButton* _install;
};

// The panels in a bottom sheet (skill 0.75 of the height between 0.4 and 0.95, plug-in 0.65
// between 0.35 and 0.92) with rounded top corners. Install and uninstall close the sheet first,
// then run; close closes it. The sheet shows the item as it was when opened.
class SkillDetailBottomSheet {
public:
    static framework::BottomSheetOverlay* open(QWidget* context, MarketSkillDetail detail,
                                               std::function<void()> onInstall,
                                               std::function<void()> onUninstall,
                                               HubServices services);
};

class PluginDetailBottomSheet {
public:
    static framework::BottomSheetOverlay* open(QWidget* context, HubPluginItem item,
                                               std::function<void()> onInstall,
                                               std::function<void()> onUninstall);
};

}  // namespace quintarel
