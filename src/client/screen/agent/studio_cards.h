#pragma once

#include <QWidget>
#include <functional>

#include "models/agent/studio_records.h"
#include "models/studio/studio_agent.h"

namespace client {

// The cards of the agent hub's grids. Each shows a text avatar of the record's name, the name
// and one line of detail; "详情" runs the tap action.
class AgentCard : public QWidget {
    Q_OBJECT
public:
    AgentCard(const models::StudioAgent& agent, std::function<void()> onTap,
              QWidget* parent = nullptr);
};

class TemplateCard : public QWidget {
    Q_OBJECT
public:
    TemplateCard(const models::StudioTemplate& studioTemplate, std::function<void()> onTap,
                 QWidget* parent = nullptr);
};

}  // namespace client
