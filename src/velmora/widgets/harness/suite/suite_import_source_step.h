#pragma once

#include <QList>

#include "velmora/widgets/harness/suite/suite_import_operations.h"
#include "velmora/widgets/harness/suite/suite_import_ui.h"

class QButtonGroup;
class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QScrollArea;
class QToolButton;

namespace velmora::suite_import {

// The source screen: the context, the mode ("本地文件" or "Manifest URL"), the picked file or the
// address, the five scope boxes, the last load's failure, "取消" and "下一步：解析" (enabled while
// canProceed). Widgets are updated in place, so the address field keeps its focus and caret.
class SuiteImportSourceStep : public SuiteImportStep {
    Q_OBJECT
public:
    SuiteImportSourceStep(SharedSuiteImportState state, SuiteStepActions actions, QWidget* parent);
    void refresh(const SuiteImportFields& fields) override;

private:
    SharedSuiteImportState _state;
    SuiteStepActions _actions;
    QToolButton* _localMode;
    QToolButton* _urlMode;
    QWidget* _filePanel;
    QLabel* _fileName;
    QWidget* _urlPanel;
    QLineEdit* _url;
    QList<QCheckBox*> _scope;
    QLabel* _error;
    QScrollArea* _errorScroll;
    QPushButton* _next;
};

}  // namespace velmora::suite_import
