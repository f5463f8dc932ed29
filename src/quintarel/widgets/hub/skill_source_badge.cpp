#include "quintarel/widgets/hub/skill_source_badge.h"

#include "quintarel/widgets/hub/hub_card_parts.h"
#include "quintarel/widgets/hub/hub_category_style.h"

namespace quintarel {

SkillSourceBadge::SkillSourceBadge(SkillSource source, bool compact, QWidget* parent)
    : QLabel(parent), _source(source), _compact(compact) {
    setTextFormat(Qt::PlainText);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setSource(source);
}

void SkillSourceBadge::setSource(SkillSource source) {
    _source = source;
    const HubBadge style = skillSourceStyle(source);
    setHubPill(this, style.label, style.color, 0.12, _compact ? 9 : 10, 600, 4);
}

}  // namespace quintarel
