#pragma once

#include <QString>
#include <QStringList>

class QHBoxLayout;
class QToolButton;
class QVBoxLayout;
class QWidget;

namespace quintarel {

// The pieces of the bottom sheet that shows one of the served Murn's skills, built alike by the
// skill browser and the hub's skill rows. UI thread.

// A sheet named `objectName`: a column that starts with a header row of the category's tile
// (40 px, its icon 22, at `tileAlpha`) and the texts the caller fills.
struct SkillSheet {
    QWidget* sheet = nullptr;
    QVBoxLayout* column = nullptr;
    QHBoxLayout* header = nullptr;
    QVBoxLayout* texts = nullptr;
};
SkillSheet startSkillSheet(const QString& objectName, const QString& category, double tileAlpha);
// Closes the header with the texts and a flat "关闭" cross at its top end; returns the cross.
QToolButton* finishSkillSheetHeader(const SkillSheet& sheet);
// The tags as grey "#tag" pills flowing left to right in rows, 4 px apart.
QWidget* skillTagFlow(const QStringList& tags, QWidget* sheet);
// Under the header and the tags: a light 1 px rule, then the body as markdown in a borderless
// scroll area that takes the height left.
void addSkillSheetBody(QVBoxLayout* column, const QString& content, QWidget* sheet);

}  // namespace quintarel
