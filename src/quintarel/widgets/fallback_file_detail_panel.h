#pragma once

#include "quintarel/widgets/file/murn_file_detail_panel.h"

namespace velmora {
class ReadOnlyFileViewer;
}

namespace quintarel {

// The detail panel while the personal agent pages register none: a header with a close button
// over the read-only tabbed viewer. UI thread.
class FallbackFileDetailPanel final : public MurnFileDetailPanel {
    Q_OBJECT
public:
    FallbackFileDetailPanel(MurnFileDetailOptions options, QWidget* parent);

    void _openEntry(const MurnFileEntry& entry) override;

    velmora::ReadOnlyFileViewer* viewer() const { return _viewer; }

private:
    MurnFileDetailOptions _options;
    velmora::ReadOnlyFileViewer* _viewer = nullptr;
};

}  // namespace quintarel
