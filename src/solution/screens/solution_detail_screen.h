#pragma once

#include <QString>
#include <memory>
#include <optional>

#include "framework/platform/latest_only.h"
#include "solution/core/solution_catalogue.h"
#include "solution/ui/solution_palette.h"

class QPushButton;
class QStackedWidget;

namespace solution {

struct SolutionHost;
class SolutionLoadStateView;

// One solution's current published version: summary, key figures and four sections; its one
// action issues that version.
class SolutionDetailScreen : public SolutionPaletteScope {
    Q_OBJECT
public:
    SolutionDetailScreen(std::shared_ptr<const SolutionHost> host, QString solutionId,
                         QWidget* parent = nullptr);

    int selectedTab() const { return _selectedTab; }

    // What one load found: the version, and the library record when the first 50 hold it.
    struct Bundle {
        std::optional<DigitalSolution> solution;
        std::optional<DigitalSolutionVersion> publishedVersion;
    };

protected:
    void showEvent(QShowEvent* event) override;

private:
    void retry();
    void showBundle(const Bundle& bundle);
    void selectTab(int index);

    std::shared_ptr<const SolutionHost> _host;
    QString _solutionId;
    int _selectedTab = 0;
    bool _started = false;
    framework::LatestOnly _latest;
    std::optional<QString> _version;
    QPushButton* _dispatch;
    SolutionLoadStateView* _body;
    QStackedWidget* _sections = nullptr;
};

}  // namespace solution
