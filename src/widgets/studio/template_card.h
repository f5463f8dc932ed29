#pragma once

#include <functional>

#include "models/studio/studio_template.h"
#include "widgets/studio/studio_card_frame.h"

namespace widgets {

// A studio template: its name and description over a band in its scene type's colour (alpha
// 100, 150 and 80) labelled with the display name of its key, and "详情".
class TemplateCard : public StudioCardFrame {
    Q_OBJECT

public:
    TemplateCard(const models::StudioTemplate& studioTemplate, std::function<void()> onTap,
                 QWidget* parent = nullptr);
};

}  // namespace widgets
