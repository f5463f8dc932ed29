#pragma once

#include <QColor>
#include <QList>
#include <QString>
#include <QWidget>
#include <functional>
#include <optional>

#include "framework/platform/latest_only.h"
#include "models/murn/murn_activity.h"
#include "models/murn/murn_profile.h"
#include "quintarel/widgets/murn_page_services.h"

class QLabel;
class QPushButton;
class QStackedWidget;
class QTabBar;
class QToolButton;
class QVBoxLayout;

namespace framework {
class KeyedCards;
class VirtualListView;
}  // namespace framework

namespace quintarel {

class DashboardDreamCard;
class MurnResourcesPanel;
class WorkNotePreview;

// The label, icon and colour an activity type has in the dashboard's timeline.
struct MurnActivityLook {
    QString label;
    QString icon;
    QColor color;
};
MurnActivityLook murnActivityLook(models::MurnActivityType type);

// The overview of one Murn ("/murns/:murnId/dashboard", or pushed by the list page): its header,
// workspace figures, the dream card, the work-note preview, its domains, the folder placeholder,
// its five latest activities and the quick actions, and on "资源" its installed skills. Follows
// MurnStore (profile, active Murn, figures); the activities change only by loading ("刷新"
// loads again, the newest load wins). "配置" pushes "/murns/<id>/config"; "工作笔记", "专长库" and
// "日报" push their pages (on the active Murn); "删除" (custom Murns) asks first and closes the
// page once the store removed it. Without a profile of that id: "找不到此助理". UI thread.
class MurnDashboardPage : public QWidget {
    Q_OBJECT
public:
    // `onStartChat`: shown as "开始对话" when given.
    MurnDashboardPage(qint64 murnId, std::function<void()> onStartChat, MurnPageServices services,
                      QWidget* parent = nullptr);
    ~MurnDashboardPage() override;

    qint64 murnId() const { return _murnId; }
    std::optional<models::MurnProfile> profile() const;
    bool isLoading() const { return _loading; }
    const QList<models::MurnActivity>& activities() const { return _activities; }

    QLabel* titleLabel() const { return _title; }
    QLabel* typeChip() const { return _typeChip; }
    QToolButton* refreshButton() const { return _refresh; }
    QPushButton* configButton() const { return _config; }
    QTabBar* tabBar() const { return _tabs; }
    // Null until the profile is found.
    MurnResourcesPanel* resourcesPanel() const { return _resources; }
    DashboardDreamCard* dreamCard() const { return _dreamCard; }
    WorkNotePreview* notePreview() const { return _notes; }
    QWidget* notFoundView() const { return _notFound; }
    framework::VirtualListView* timeline() const { return _timeline; }
    QLabel* timelineCount() const { return _timelineCount; }
    QWidget* timelineEmpty() const { return _timelineEmpty; }
    // The overview's texts, for the header, figures and expertise.
    QWidget* overview() const { return _overview; }
    // A quick action by its label, or null when it is not shown.
    QPushButton* quickAction(const QString& label) const;

    void loadActivities();
    void refresh();
    void confirmDelete();

private:
    void rebuild();
    void rebuildHeader(const models::MurnProfile& profile);
    void rebuildStats();
    void rebuildExpertise(const models::MurnProfile& profile);
    void rebuildActions(const models::MurnProfile& profile);
    void showActivities();
    QWidget* makeActivityItem(const models::MurnActivity& activity, bool last);
    QWidget* buildOverview();
    bool isActive() const;

    qint64 _murnId;
    std::function<void()> _onStartChat;
    MurnPageServices _services;
    QList<models::MurnActivity> _activities;
    bool _loading = true;
    framework::LatestOnly _loads;
    QLabel* _icon = nullptr;
    QLabel* _title = nullptr;
    QLabel* _typeChip = nullptr;
    QToolButton* _refresh = nullptr;
    QPushButton* _config = nullptr;
    QStackedWidget* _body = nullptr;
    QWidget* _notFound = nullptr;
    QWidget* _content = nullptr;
    QTabBar* _tabs = nullptr;
    QStackedWidget* _tabPages = nullptr;
    QWidget* _overview = nullptr;
    MurnResourcesPanel* _resources = nullptr;
    QVBoxLayout* _header = nullptr;
    QVBoxLayout* _stats = nullptr;
    DashboardDreamCard* _dreamCard = nullptr;
    WorkNotePreview* _notes = nullptr;
    QVBoxLayout* _expertise = nullptr;
    QVBoxLayout* _actions = nullptr;
    QLabel* _timelineCount = nullptr;
    QWidget* _timelineSpinner = nullptr;
    QWidget* _timelineEmpty = nullptr;
    framework::KeyedCards* _timelineRows = nullptr;
    framework::VirtualListView* _timeline = nullptr;
    QList<QPushButton*> _quickActions;
    quint64 _timelineRevision = 0;
};

}  // namespace quintarel
