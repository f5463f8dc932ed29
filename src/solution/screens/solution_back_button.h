#pragma once

#include <QString>
#include <memory>

class QToolButton;
class QWidget;

namespace framework {
class PageAppBar;
}

namespace solution {

class SolutionNavigation;

// The back arrow of a solution page's title bar, named `objectName`: a click leaves `page`,
// back to the page below it in its navigator, or, on the navigator's only page (or outside
// one), out of the solution feature through `navigation`. UI thread.
QToolButton* solutionBackButton(QWidget* page, std::shared_ptr<SolutionNavigation> navigation,
                                const QString& objectName);

// Gives `bar` such a back arrow for `page`, named `objectName`, shown only while `page` lies on
// a page of its navigator that stands above another (pushed by the solution navigation, or a
// route below the hub); on the navigator's first page, a tab of the hub, it stays hidden.
void showSolutionBackWhenAbove(framework::PageAppBar* bar, QWidget* page,
                               std::shared_ptr<SolutionNavigation> navigation,
                               const QString& objectName);

}  // namespace solution
