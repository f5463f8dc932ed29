#pragma once

#include <QString>
#include <QStringList>

class QToolButton;
class QVBoxLayout;
class QWidget;

namespace quintarel {

// The pieces of the bottom sheet that shows one of the served Murn's skills, built alike by the
// skill browser and the hub's skill rows. UI thread.

// The sheet's flat "关闭" cross, for its header.
QToolButton* skillSheetCloseButton(QWidget* sheet);
// The tags as grey "#tag" pills flowing left to right in rows, 4 px apart.
QWidget* skillTagFlow(const QStringList& tags, QWidget* sheet);
// Under the header and the tags: a light 1 px rule, then the body as markdown in a borderless
// scroll area that takes the height left.
void addSkillSheetBody(QVBoxLayout* column, const QString& content, QWidget* sheet);

}  // namespace quintarel
