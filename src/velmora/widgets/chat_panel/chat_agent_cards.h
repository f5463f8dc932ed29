#pragma once

#include <QList>
#include <QMap>
#include <QString>
#include <QWidget>
#include <functional>
#include <optional>

#include "models/harness/harness_manifest_items.h"
#include "velmora/core/agent/velmic_agent.h"

namespace velmora {

// The agent cards of an empty conversation: one card per policy (in the policies' order) whose
// agent is among the visible agents, named by the policy's agentName or else the agent's name,
// with the policy's icon, the agent's description (two lines at most) and its accent colour.
// The selected agent's card is drawn in the primary colour with a thicker border. A tap runs
// `onSelect` with the policy's agent id. Texts are plain. UI thread only.
class ChatAgentCards : public QWidget {
    Q_OBJECT

public:
    struct Card {
        QString agentId;
        QString name;
        QString description;
        QString icon;
        QColor accent;
        bool selected = false;
    };

    explicit ChatAgentCards(std::function<void(const QString&)> onSelect,
                            QWidget* parent = nullptr);

    // The cards of the policies whose agent is visible; none when nothing matches.
    static QList<Card> cardsFor(const QMap<QString, models::HarnessAgentPolicy>& policies,
                                const QList<VelmicAgent>& visibleAgents,
                                const std::optional<QString>& selectedAgentId);
    void setCards(const QList<Card>& cards);
    const QList<Card>& cards() const { return _cards; }
    // Runs the tap of the card at `index`.
    void activate(int index);

private:
    std::function<void(const QString&)> _onSelect;
    QList<Card> _cards;
};

}  // namespace velmora
