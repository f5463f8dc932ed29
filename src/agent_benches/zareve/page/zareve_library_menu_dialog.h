#pragma once

#include <QCoroTask>
#include <QList>
#include <optional>

#include "agent_benches/zareve/common/zareve_user_workbench.h"
#include "framework/platform/modal_layer_dialog.h"

class QLabel;
class QListView;
class QPushButton;
class QStandardItemModel;

namespace agent_benches {

// What the library menu closed with: a library to switch to, or the wish to create one.
struct ZareveLibraryMenuChoice {
    std::optional<ZareveBenchLibrary> library;
    bool create = false;
};

// "我的知识库": the account's libraries (name, then the trimmed description and the status
// text), the selected one marked and archived ones disabled. Clicking or Enter on a library
// closes it with that library; "新建知识库" closes it asking for a new one; "关闭" and Esc close
// it with nothing. ask() opens it as a layer of a shown window, which a press beside it closes
// with nothing too. UI thread.
class ZareveLibraryMenuDialog : public framework::ModalLayerDialog {
    Q_OBJECT
public:
    ZareveLibraryMenuDialog(const QList<ZareveBenchLibrary>& libraries,
                            const std::optional<QString>& selectedId, QWidget* parent = nullptr);

    static QCoro::Task<std::optional<ZareveLibraryMenuChoice>> ask(
        QWidget* parent, QList<ZareveBenchLibrary> libraries, std::optional<QString> selectedId);

    const std::optional<ZareveLibraryMenuChoice>& choice() const { return _choice; }
    QListView* listView() const { return _list; }
    QLabel* emptyMessage() const { return _empty; }
    QPushButton* createButton() const { return _create; }
    QPushButton* closeButton() const { return _close; }

protected:
    void pressedOutside() override { reject(); }

private:
    void choose(int row);

    QList<ZareveBenchLibrary> _libraries;
    std::optional<ZareveLibraryMenuChoice> _choice;
    QListView* _list = nullptr;
    QStandardItemModel* _model = nullptr;
    QLabel* _empty = nullptr;
    QPushButton* _create = nullptr;
    QPushButton* _close = nullptr;
};

}  // namespace agent_benches
