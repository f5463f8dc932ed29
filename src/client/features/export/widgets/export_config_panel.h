#pragma once

#include <QWidget>

namespace client {

class ExportFormatSelector;
class ExportSchemeSelector;
class ExportStore;
class TimeRangeSelector;

// "导出配置": the scheme, format and time range selectors, one under the other, each writing
// straight into the store's configuration and following it by itself; the panel keeps no
// state. refresh(subjects, enabled) hands the page's subject count to the scheme selector and
// the enabled flag to the other two. UI thread.
class ExportConfigPanel : public QWidget {
    Q_OBJECT
public:
    explicit ExportConfigPanel(ExportStore& store, QWidget* parent = nullptr);
    void refresh(int selectedSubjectCount, bool enabled);
    ExportSchemeSelector* schemeSelector() const { return _schemes; }
    ExportFormatSelector* formatSelector() const { return _formats; }
    TimeRangeSelector* timeRangeSelector() const { return _range; }

private:
    ExportSchemeSelector* _schemes;
    ExportFormatSelector* _formats;
    TimeRangeSelector* _range;
};

}  // namespace client
