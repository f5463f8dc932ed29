#pragma once

#include <QList>
#include <QString>
#include <QWidget>
#include <functional>
#include <optional>

#include "velmora/widgets/harness/harness_global_overview_row.h"

class QLabel;
class QProgressBar;
class QPushButton;
class QVBoxLayout;

namespace velmora {

// "全局概览": statistic cards over all rows, the clone button (or the clone progress while a run
// is in progress), product and health filter chips and one card per row that passes them; a
// tap on a card opens its combination. The filters are the tab's own; everything else comes
// from the console. UI thread.
class HarnessGlobalOverviewTab : public QWidget {
    Q_OBJECT
public:
    HarnessGlobalOverviewTab(std::function<void()> onClone,
                             std::function<void(const HarnessGlobalOverviewRow&)> onOpen,
                             QWidget* parent = nullptr);

    void setRows(QList<HarnessGlobalOverviewRow> rows);
    void setLoading(bool loading);
    void setCloneProgress(bool cloning, int pairsDone, int pairsTotal, const QString& message);

    std::optional<int> productFilter() const { return _productFilter; }
    std::optional<QString> healthFilter() const { return _healthFilter; }

private:
    void redraw();
    void addStatistics(QVBoxLayout* column);
    void addCloneArea(QVBoxLayout* column);
    void addFilterRow(QVBoxLayout* column);
    QWidget* buildRowCard(const HarnessGlobalOverviewRow& row);

    std::function<void()> _onClone;
    std::function<void(const HarnessGlobalOverviewRow&)> _onOpen;
    QList<HarnessGlobalOverviewRow> _rows;
    bool _loading = false;
    bool _cloning = false;
    int _pairsDone = 0;
    int _pairsTotal = 0;
    QString _cloneMessage;
    std::optional<int> _productFilter;
    std::optional<QString> _healthFilter;
    QWidget* _body;
};

}  // namespace velmora
