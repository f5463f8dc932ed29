#pragma once

#include <QString>
#include <functional>
#include <memory>
#include <optional>

#include "framework/platform/latest_only.h"
#include "solution/core/solution_catalogue.h"
#include "solution/ui/solution_palette.h"

class QComboBox;
class QGridLayout;
class QLineEdit;
class QToolButton;
class QVBoxLayout;

namespace solution {

struct SolutionHost;
struct SolutionLibraryStyle;
class SolutionLoadStateView;

// The library of solutions the backend offers, twelve cards a page, with a keyword search and a
// scene filter; a card opens the detail or issues the latest published version. The current page
// is loaded when the screen is first shown and again each time it is shown after being hidden
// (the page, keyword and scene kept), so a solution or version published meanwhile shows.
class SolutionLibraryScreen : public SolutionPaletteScope {
    Q_OBJECT
public:
    static constexpr int kPageSize = 12;

    SolutionLibraryScreen(std::shared_ptr<const SolutionHost> host, std::function<void()> onCreate,
                          QWidget* parent = nullptr);

    int page() const { return _page; }
    // Cards a row at the grid's present width.
    int columns() const { return _columns; }
    static int columnsFor(int width, const SolutionLibraryStyle& style);

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void reload(bool resetPage);
    void goToPage(int page);
    void showPage(const SolutionPage<DigitalSolution>& page);
    void placeCards();

    std::shared_ptr<const SolutionHost> _host;
    std::function<void()> _onCreate;
    QString _keyword;
    std::optional<QString> _scene;
    int _page = 1;
    bool _started = false;
    framework::LatestOnly _latest;
    QLineEdit* _search;
    QComboBox* _sceneFilter;
    SolutionLoadStateView* _content;
    QWidget* _gridHost = nullptr;
    QGridLayout* _grid = nullptr;
    QList<QWidget*> _cards;
    int _columns = 0;
};

}  // namespace solution
