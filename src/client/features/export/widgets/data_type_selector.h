#pragma once

#include <QHash>
#include <QList>
#include <QWidget>
#include <optional>

#include "framework/models/chat/chat_config.h"
#include "models/export/export_metadata.h"

class QPushButton;

namespace client {

class SelectableChip;

// "问卷数据" (blue) or "表单数据" (green), built from its inputs (no state of its own; the host
// rebuilds it after each change). Loading, then an error ("加载失败: …"), then no
// configurations ("暂无可用…") are decided first; otherwise the header with the selected count
// and "全选" (with a select-all action), a chip per selected configuration and per available
// one, and, with a refresh action, "问卷元数据"/"表单元数据" with one structure card per
// selected id that has a structure. Taps leave through the signals. UI thread.
class DataTypeSelector : public QWidget {
    Q_OBJECT
public:
    struct Inputs {
        bool isForm = false;
        QList<framework::ChatConfig> configs;           // of the current filter mode
        QList<framework::ChatConfig> availableConfigs;  // unselected, matching the search
        QList<qint64> selectedIds;
        bool isLoading = false;
        std::optional<QString> error;
        QHash<qint64, models::QuizMetadata> quizMetadata;
        QHash<qint64, models::FormMetadata> formMetadata;
        bool hasSelectAll = false;
        bool hasRefreshMetadata = false;
    };

    explicit DataTypeSelector(const Inputs& inputs, QWidget* parent = nullptr);
    QList<SelectableChip*> chips() const { return _chips; }
    QPushButton* refreshButton() const { return _refresh; }

    // A configuration's name as a chip shows it: line feeds removed, trimmed.
    static QString chipLabel(const QString& name);

Q_SIGNALS:
    void toggled(qint64 id, bool select);
    void selectAllRequested();
    void refreshMetadataRequested();

private:
    void addMetadataSection(const Inputs& in);

    QList<SelectableChip*> _chips;
    QPushButton* _refresh = nullptr;
};

}  // namespace client
