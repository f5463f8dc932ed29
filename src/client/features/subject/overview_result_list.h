#pragma once

#include <functional>
#include <memory>

#include "framework/platform/virtual_list_view.h"
#include "models/research/merged_results.h"

namespace client {

// The completed results and summaries of the overview's task card, one line each under
// HUserDataHeader's columns: the text (green, elided) over the free width, the type (60), the
// completion time (170, "/" when unset) and "查看" (170), which calls `onView` with the entry.
// Virtualised, and as high as its rows up to `maxHeight`, scrolling inside beyond. UI thread.
class OverviewResultList : public framework::VirtualListView {
    Q_OBJECT
public:
    using OnView = std::function<void(const framework::UserData&)>;

    OverviewResultList(OnView onView, int maxHeight, QWidget* parent = nullptr);
    ~OverviewResultList() override;

    void setEntries(models::UserDataList entries);
    const models::UserDataList& entries() const;

    static constexpr int kRowHeight = 44;

private:
    class Model;
    class Delegate;
    std::unique_ptr<Model> _model;
    std::unique_ptr<Delegate> _delegate;
    int _maxHeight;
};

}  // namespace client
