#pragma once

#include <QCoroTask>
#include <optional>

#include "agent_benches/zareve/common/zareve_user_workbench.h"
#include "framework/platform/modal_layer_dialog.h"

class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace client {

// "新建知识库" (520 wide): the name with the focus, an optional description of two to four
// lines, "取消" and "创建并打开". "创建并打开" with a blank name keeps the dialog open; otherwise
// it closes with the trimmed name and description and the specialty "psych". As a layer of a
// shown window a press beside it leaves it open with its input. UI thread.
class KnowledgeBaseCreationDialog : public framework::ModalLayerDialog {
    Q_OBJECT
public:
    static inline const QString kSpecialtyId = QStringLiteral("psych");

    explicit KnowledgeBaseCreationDialog(QWidget* parent = nullptr);

    // Opens the dialog window-modally over `parent` (a layer of its window once that is shown,
    // closed when `parent` goes) and answers the request, none when it was cancelled or
    // dismissed.
    static QCoro::Task<std::optional<agent_benches::ZareveBenchLibraryCreationRequest>> ask(
        QWidget* parent);

    // What "创建并打开" hands back; none for a blank name.
    std::optional<agent_benches::ZareveBenchLibraryCreationRequest> request() const;

    QLineEdit* nameField() const { return _name; }
    QPlainTextEdit* descriptionField() const { return _description; }
    QPushButton* createButton() const { return _create; }
    QPushButton* cancelButton() const { return _cancel; }

protected:
    void pressedOutside() override {}

private:
    QLineEdit* _name;
    QPlainTextEdit* _description;
    QPushButton* _create;
    QPushButton* _cancel;
};

}  // namespace client
