#include "widgets/studio/template_card.h"

#include "widgets/studio/studio_scene_type.h"

namespace widgets {

namespace {

QColor withAlpha(QColor color, int alpha) {
    color.setAlpha(alpha);
    return color;
}

}  // namespace

TemplateCard::TemplateCard(const models::StudioTemplate& t, std::function<void()> onTap,
                           QWidget* parent)
    : StudioCardFrame({t.name,
                       t.description,
                       jsonKeyName(t.key),
                       QStringLiteral("详情"),
                       {StudioSceneType::leftColor(t.type), StudioSceneType::rightColor(t.type),
                        withAlpha(StudioSceneType::color(t.type), 80)}},
                      std::move(onTap), parent) {}

}  // namespace widgets
