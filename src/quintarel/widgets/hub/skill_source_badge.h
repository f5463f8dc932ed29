#pragma once

#include <QLabel>

#include "quintarel/core/asset/models/skill_entry.h"

namespace quintarel {

// Where one of the Murn's own skills came from: its label in the source colour on that colour
// at 12 %; 9 px text when compact, else 10 px. UI thread.
class SkillSourceBadge : public QLabel {
    Q_OBJECT
public:
    SkillSourceBadge(SkillSource source, bool compact, QWidget* parent = nullptr);

    SkillSource source() const { return _source; }
    void setSource(SkillSource source);

private:
    SkillSource _source;
    bool _compact;
};

}  // namespace quintarel
