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
    : StudioCardFrame(
          {t.name,
           t.description,
           jsonKeyName(t.keyName),
           QStringLiteral("详情"),
           {StudioSceneType::leftColor(t.sceneType), StudioSceneType::rightColor(t.sceneType),
            withAlpha(StudioSceneType::color(t.sceneType), 80)}},
          std::move(onTap), parent) {}

}  // namespace widgets
