#pragma once

#include <QCoroTask>
#include <QString>
#include <QStringList>
#include <optional>

class QHBoxLayout;
class QToolButton;
class QVBoxLayout;
class QWidget;

namespace quintarel {

struct SkillEntry;

// The pieces of the card and of the bottom sheet of one of the served Murn's skills, built alike
// by the skill browser and the hub's skill rows. UI thread.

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

// The card's row: 12 px in from the start, 8 from the end, 10 above and below, 12 between.
QHBoxLayout* skillCardRow(QWidget* card);
// A row of grey "#tag" pills named `chipName`, 4 px apart, closed by a stretch, under `texts`.
void addSkillCardTags(QVBoxLayout* texts, const QStringList& tags, const QString& chipName,
                      QWidget* card);
// The card's flat grey "删除" bin.
QToolButton* skillDeleteButton(const QString& objectName, QWidget* card);
// The red-buttoned "删除专长" question about the skill: true on "删除", false on cancel, none
// when dismissed.
QCoro::Task<std::optional<bool>> askSkillDeletion(QWidget* context, const SkillEntry& skill);

}  // namespace quintarel
