#pragma once

#include <QCoroTask>
#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <optional>
#include <utility>

#include "framework/widgets/dialogs.h"
#include "solution/composer/composer_tool.h"

class QLabel;
class QLineEdit;
class QPushButton;

namespace framework {
class KeyedCards;
class VirtualListView;
}  // namespace framework

namespace solution {

// The tools whose name, code or description holds the trimmed term, ignoring case, in list
// order, gathered by dimension in the dimensions' order.
using ToolGroups = QList<std::pair<ComposerToolDimension, QList<ComposerTool>>>;
ToolGroups groupComposerTools(const QList<ComposerTool>& tools, const QString& query);

// "从工具库添加": search, dimension groups in a virtual list, several picks at once. A pick
// hidden by a later search stays picked. UI thread.
class ToolPickerDialog : public framework::CommonAlertDialog {
    Q_OBJECT
public:
    ToolPickerDialog(QList<ComposerTool> tools, QWidget* parent);
    ~ToolPickerDialog() override;

    using QWidget::show;
    // Yields the picked tools in catalog order, or none when closed otherwise.
    static QCoro::Task<std::optional<QList<ComposerTool>>> show(QWidget* context,
                                                                QList<ComposerTool> tools);

    void setQuery(const QString& query);
    void toggle(const QString& toolId);
    QList<ComposerTool> picked() const;
    const QSet<QString>& selected() const { return _selected; }
    framework::VirtualListView* list() const { return _list; }

private:
    void rebuild();
    void updateFooter();

    QList<ComposerTool> _tools;
    QHash<QString, qsizetype> _indexOf;  // a tool's place in the catalog
    QString _query;
    QSet<QString> _selected;
    QLineEdit* _search;
    QLabel* _empty;
    framework::KeyedCards* _cards;
    framework::VirtualListView* _list;
    QLabel* _count;
    QPushButton* _add;
};

}  // namespace solution
