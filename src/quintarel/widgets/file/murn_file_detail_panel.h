#pragma once

#include <QWidget>
#include <functional>

#include "quintarel/widgets/file/models/murn_file_entry.h"

namespace quintarel {

class MurnFileDetailPanelFactory;

struct MurnFileDetailOptions {
    // The panel's close action.
    std::function<void()> onClose;
    int maxTabs = 8;
};

// Tabbed viewer of workspace files. UI thread.
class MurnFileDetailPanel : public QWidget {
    Q_OBJECT
public:
    using QWidget::QWidget;

    // The panel of `factory`, or without one the read-only viewer of FallbackFileDetailPanel.
    static MurnFileDetailPanel* create(MurnFileDetailPanelFactory* factory,
                                       MurnFileDetailOptions options, QWidget* parent);

    // Opens a file in a tab: a directory is ignored, a file already open is selected again, and
    // with maxTabs tabs open the oldest is closed first.
    virtual void _openEntry(const MurnFileEntry& entry) = 0;
};

// Registered in the service locator by the personal agent pages to replace the fallback.
class MurnFileDetailPanelFactory {
public:
    virtual ~MurnFileDetailPanelFactory() = default;
    virtual MurnFileDetailPanel* create(MurnFileDetailOptions options, QWidget* parent) = 0;
};

}  // namespace quintarel
