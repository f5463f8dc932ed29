#pragma once

#include <QColor>
#include <QString>

namespace solution {

// The style sheet of the solution screens' text inputs: outlined and filled, the outline in
// `accent` while the input has the focus. Set on a container, it styles every line and plain
// text edit below it.
QString solutionInputStyle(const QColor& accent);

}  // namespace solution
