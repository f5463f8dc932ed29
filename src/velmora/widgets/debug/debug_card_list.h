#pragma once

#include <QString>
#include <functional>
#include <memory>

#include "framework/platform/virtual_list_view.h"

namespace velmora {

class DebugCardDelegate;
class DebugCardModel;

// A virtual list of debug cards: only the rows near the viewport have a card, built by
// `build` for its row and built again when the row's revision changes. The caller says how
// many rows there are and gives each a stable key and a revision. UI thread.
class DebugCardList : public framework::VirtualListView {
    Q_OBJECT
public:
    struct Rows {
        int count = 0;
        std::function<QString(int row)> key;
        std::function<QString(int row)> revision;
        std::function<QWidget*(int row, QWidget* parent)> build;
    };

    explicit DebugCardList(QWidget* parent = nullptr);
    ~DebugCardList() override;

    // Replaces the rows; heights stay cached by key and revision.
    void setRows(Rows rows);
    int count() const;

private:
    std::unique_ptr<DebugCardDelegate> _delegate;
    DebugCardModel* _model = nullptr;
};

}  // namespace velmora
