#pragma once

#include <QWidget>
#include <optional>

#include "velmora/core/registry/namespaced_resources.h"
#include "velmora/core/skills/skill_info.h"

class QToolButton;

namespace velmora {

// The debug dialog's accent and skill-name colours.
QColor debugSkillAccent();
QColor debugSkillNameColour();

// "⚡系统", "🤖沉淀", "✍️草稿", "👤账号" and their colours.
QString skillSourceBadgeText(SkillSourceType type);
QColor skillSourceBadgeColour(SkillSourceType type);

// One skill of the debug dialog's skill lists: a sparkle, the name in monospace, the description
// cut to two lines, the source badge when one is given, the call count when above 0, and a test
// button. Painted in place so that a virtual list can bind it to another skill. UI thread.
class SkillInfoCard : public QWidget {
    Q_OBJECT
public:
    explicit SkillInfoCard(QWidget* parent = nullptr);

    void setSkill(const SkillInfo& info, int callCount, std::optional<SkillSourceType> sourceType);
    const QString& skillName() const { return _name; }
    QToolButton* testButton() const { return _test; }

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override { return {320, heightForWidth(320)}; }

Q_SIGNALS:
    // The test button asks for the skill test panel of this skill.
    void testRequested(const QString& skillName);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    // The text column's rectangle and the badges' row for a width.
    int textWidth(int width) const;
    QStringList descriptionLines(int width) const;

    QString _name;
    QString _description;
    int _callCount = 0;
    std::optional<SkillSourceType> _source;
    QToolButton* _test = nullptr;
};

}  // namespace velmora
