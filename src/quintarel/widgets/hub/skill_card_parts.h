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

// The pieces of a card of one of the served Murn's skills, built alike by the skill browser and
// the hub's skill rows. UI thread.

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
