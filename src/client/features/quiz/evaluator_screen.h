#pragma once

#include <QPointer>
#include <QWidget>

#include "client/features/common/resource_catalogue.h"
#include "client/features/common/subject_picker.h"
#include "framework/models/lobby/nav_content_node_data.h"
#include "framework/widgets/dialogs.h"

namespace client {

// The quiz evaluator: the catalogue's questionnaires and tools by category tab ("所有", "治疗",
// "咨询", "科研"). "立即开始" on an entry opens "选择被试" with the widget `picker` builds; the
// chosen subject, now the research store's current subject, gets the entry on the task card
// page (table type 25 opens nothing). Nothing is issued as a task here. The catalogue reads
// `catalogue`. UI thread.
class EvaluatorScreen : public QWidget {
    Q_OBJECT
public:
    EvaluatorScreen(SubjectPicker picker, ResourceCatalogue::Services catalogue,
                    QWidget* parent = nullptr);

    ResourceCatalogue* catalogue() const { return _catalogue; }
    // The open subject selection dialog; null while none is open.
    framework::CommonAlertDialog* selectDialog() const { return _dialog; }
    // "立即开始" of an entry: the subject selection for its table type (15 when absent) and JSON
    // id (0 when absent).
    void start(const framework::NavContentNodeData& entry);

private:
    void showSelectDialog(qint64 tableType, qint64 jsonId);

    SubjectPicker _picker;
    ResourceCatalogue* _catalogue;
    QPointer<framework::CommonAlertDialog> _dialog;
};

}  // namespace client
