#pragma once

#include <QWidget>
#include <memory>
#include <optional>

#include "client/data/models/inquiry_records.h"
#include "client/data/models/scoring_records.h"
#include "framework/models/page_result.h"

class QStackedWidget;
class QTabBar;

namespace framework {
class Paginator;
class VirtualMasonryGrid;
}  // namespace framework

namespace client {

class ResearchApi;
class ScoringApi;

// "/history", "历史记录": the account's expert scorings ("评分记录", 200 a page) and the
// dialogue turns made from records ("话轮记录", 20 a page), each tab a virtualised grid of cards
// over a page-number bar. Both first pages are asked at once; each reply replaces its tab's page, a
// failed one leaves the tab as it was ("暂无评分"/"暂无话轮" before any page). UI thread.
class HistoryScreen : public QWidget {
    Q_OBJECT
public:
    HistoryScreen(std::shared_ptr<ScoringApi> scoring, std::shared_ptr<ResearchApi> api,
                  QWidget* parent = nullptr);

    // Page n (from 1) of each tab.
    void queryScorings(qint64 page);
    void queryDialogs(qint64 page);

    QTabBar* tabs() const { return _tabs; }
    framework::Paginator* scoringPager() const { return _scoringPager; }
    framework::Paginator* dialogPager() const { return _dialogPager; }
    // Whether each tab shows its placeholder (0) or its cards (1).
    int scoringView() const;
    int dialogView() const;
    framework::VirtualMasonryGrid* scoringGrid() const { return _scoringGrid; }
    framework::VirtualMasonryGrid* dialogGrid() const { return _dialogGrid; }
    const std::optional<framework::PageResult<DwdScoringManual>>& scorings() const {
        return _scorings;
    }
    const std::optional<framework::PageResult<DwdRecordInquiry>>& dialogs() const {
        return _dialogs;
    }

private:
    void showScorings();
    void showDialogs();

    std::shared_ptr<ScoringApi> _scoring;
    std::shared_ptr<ResearchApi> _api;
    std::optional<framework::PageResult<DwdScoringManual>> _scorings;
    std::optional<framework::PageResult<DwdRecordInquiry>> _dialogs;
    quint64 _pagesShown = 0;
    QTabBar* _tabs;
    QStackedWidget* _scoringStack;
    framework::VirtualMasonryGrid* _scoringGrid;
    framework::Paginator* _scoringPager;
    QStackedWidget* _dialogStack;
    framework::VirtualMasonryGrid* _dialogGrid;
    framework::Paginator* _dialogPager;
};

}  // namespace client
