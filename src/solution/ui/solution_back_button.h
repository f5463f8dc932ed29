#pragma once

#include <QString>
#include <memory>

class QToolButton;
class QWidget;

namespace solution {

class SolutionNavigation;

// The back arrow of a solution page's title bar, named `objectName`: a click leaves `page`,
// back to the page below it in its navigator, or, on the navigator's only page (or outside
// one), out of the solution feature through `navigation`. UI thread.
QToolButton* solutionBackButton(QWidget* page, std::shared_ptr<SolutionNavigation> navigation,
                                const QString& objectName);

}  // namespace solution
