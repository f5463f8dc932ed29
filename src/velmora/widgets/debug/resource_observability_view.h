#pragma once

#include <QPointer>
#include <QSet>
#include <QWidget>

#include "framework/theme/theme_tokens.h"

class QToolButton;
class QVBoxLayout;

namespace velmora {

class ResourceObservabilityStore;
struct ResourceCallNode;

// The debug tab of logged resource calls: counters, counts per type and dimension, and the calls
// as the latest 20 or as a causal tree. Reads the store only and rebuilds on each of its changes;
// the mode and the expanded nodes live as long as the view. UI thread.
class ResourceObservabilityView : public QWidget {
    Q_OBJECT
public:
    ResourceObservabilityView(const framework::ThemeTokens& theme,
                              ResourceObservabilityStore& store, QWidget* parent = nullptr);

    bool isTreeMode() const { return _treeMode; }
    void setTreeMode(bool tree);
    // Collapses the node when expanded, expands it otherwise.
    void toggleNode(const QString& id);
    bool isExpanded(const QString& id) const { return _expanded.contains(id); }

private:
    void rebuild();
    void buildListSection(QVBoxLayout* column);
    void buildTreeSection(QVBoxLayout* column);
    void buildTreeNode(QVBoxLayout* column, const ResourceCallNode& node, int depth);

    framework::ThemeTokens _theme;
    QPointer<ResourceObservabilityStore> _store;
    bool _treeMode = false;
    QSet<QString> _expanded;
    QToolButton* _treeSegment = nullptr;
    QToolButton* _listSegment = nullptr;
    QWidget* _content = nullptr;
};

}  // namespace velmora
