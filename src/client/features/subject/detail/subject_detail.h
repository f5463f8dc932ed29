#pragma once

#include <QList>
#include <QWidget>
#include <memory>
#include <optional>

#include "client/data/models/subject_data_details.h"
#include "client/features/subject/subject_page_services.h"
#include "models/research/merged_results.h"
#include "models/research/research_group.h"

class QHBoxLayout;
class QLabel;
class QStackedWidget;
class QTabBar;
class QVBoxLayout;

namespace client {

class SubjectMediaView;
class SubjectOverviewV2;
class SubjectDayRecordsPanel;
class SubjectEntries;
class SubjectPhonePanel;

// The research workspace of the research store's current subject, outside the internal
// environment: the title with the profile bar, a toolbar ("APP", "用户模式", "任务", "文件" and
// "相册" (uploads to the subject's files), "录音", "缓存", "刷新"; the research edition's extras
// only there), and tabs over a stack: "数据看板"
// (the overview; research edition only, where the page always opens), the examiner and subject
// entry tabs (the group's research tree, and its subject tree below the issued tasks; the
// research tree loads once, then only its records), "全评数据" (the subject's results,
// summaries and reports by day) and "多媒体文件" (the subject's pictures and recordings;
// research edition only, its first page loaded when first chosen). A day the overview
// reports with data opens the day records panel; "APP" the phone-side panel; both float 10 from the
// bottom right. "修改" beside the profile strip edits the subject. While user mode is active the
// edit, task, upload and export actions are left out and the header says so. It takes what it
// and its tabs read in `services` (the language store chooses the research edition once). UI
// thread.
class SubjectDetail : public QWidget {
    Q_OBJECT
public:
    SubjectDetail(int tabIndex, SubjectPageServices services, QWidget* parent = nullptr);
    ~SubjectDetail() override;

    QTabBar* tabBar() const { return _tabBar; }
    QStackedWidget* pages() const { return _pages; }
    int currentTab() const { return _currentTab; }
    SubjectOverviewV2* overview() const { return _overview; }
    // The examiner and subject entry tabs.
    SubjectEntries* entries() const { return _entries; }
    // The research edition's "多媒体文件"; null in the other editions.
    SubjectMediaView* mediaView() const { return _media; }
    SubjectDayRecordsPanel* dayPanel() const { return _dayPanel; }
    SubjectPhonePanel* phonePanel() const { return _phonePanel; }
    const std::optional<SubjectDataDetails>& dataDetails() const { return _dataDetails; }

    // The overview's day: kept and shown in the day records panel while it holds data.
    void onSelectedMerge(const models::UserDetailMerge& records, bool hasData,
                         const QString& title);
    // Loads the selected tab's data.
    void refreshData();
    // "修改": the edit popup of the current subject; a successful edit reloads the tab.
    void showEditPopup();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    enum class Tab { overview, research, subject, assessment, media };
    QWidget* buildToolbar();
    void selectTab(int index);
    void refreshSubjectData();
    void showAssessment();
    void enterUserMode();
    void openSummary(const models::UserSummary& summary, qint64 nodeId);
    void placePanels();

    SubjectPageServices _services;
    bool _isResearch;
    QList<Tab> _tabs;
    int _currentTab = 0;
    qint64 _userId = -1;
    qint64 _subjectId = -1;
    qint64 _groupId = -1;
    std::optional<models::ResearchGroup> _group;
    std::optional<SubjectDataDetails> _dataDetails;
    QTabBar* _tabBar;
    QStackedWidget* _pages;
    SubjectOverviewV2* _overview = nullptr;
    SubjectEntries* _entries;
    SubjectMediaView* _media = nullptr;
    QLabel* _uploadStatus = nullptr;
    QWidget* _fileButton = nullptr;
    QWidget* _assessment = nullptr;
    QVBoxLayout* _assessmentColumn = nullptr;
    SubjectDayRecordsPanel* _dayPanel;
    SubjectPhonePanel* _phonePanel;
};

}  // namespace client
