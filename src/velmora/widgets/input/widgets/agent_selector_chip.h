#pragma once

#include <QAbstractButton>
#include <memory>

class QLabel;

class QKeyEvent;

namespace velmora {

class AgentExecutionStore;

// The composer's agent chip: the current agent's name (agentChipLabel) with a robot icon, or in
// auto mode a green look with sparkles and an "AUTO" badge; compact, the icon alone. Follows
// the store's auto mode, auto-selected and selected agent; a tap, or Space or Enter while it has
// the focus (Tab reaches it; a ring shows it), emits clicked (the composer opens the agent
// sheet). UI thread.
class AgentSelectorChip : public QAbstractButton {
    Q_OBJECT
public:
    AgentSelectorChip(std::shared_ptr<AgentExecutionStore> store, bool compact,
                      QWidget* parent = nullptr);

    void setStore(std::shared_ptr<AgentExecutionStore> store);
    void setCompact(bool compact);
    bool isCompact() const { return _compact; }
    QString label() const;

    QSize sizeHint() const override;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void refresh();

    std::shared_ptr<AgentExecutionStore> _store;
    bool _compact;
    QLabel* _icon;
    QLabel* _label;
    QLabel* _auto;
    QLabel* _chevron;
};

}  // namespace velmora
