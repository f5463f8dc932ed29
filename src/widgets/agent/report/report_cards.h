#pragma once

#include <QPointer>
#include <QWidget>

#include "models/agent/report/data_insight.h"
#include "models/agent/report/user_clinical_info.h"
#include "widgets/agent/common/agent_card.h"

class QPlainTextEdit;
class QTextDocument;
class QPushButton;
class QScrollArea;

namespace widgets {

class DriskMarkdown;

// The data insight with an "编辑" button. The text is taken from the first output only and
// lives in the card: "保存" shows the edited text, "取消" restores the text from before the
// dialog. Nothing is written back or sent. The body scrolls inside at most 900.
class DataInsightCard : public QWidget {
    Q_OBJECT
public:
    explicit DataInsightCard(const models::DataInsight& record, QWidget* parent = nullptr);
    // Closes an open edit dialog, whose field must not outlive the card's text.
    ~DataInsightCard() override;
    // Keeps the text taken at creation.
    void setOutput(const models::DataInsight&) {}
    QString text() const;
    QPushButton* editButton() const { return _edit; }
    DriskMarkdown* contentView() const { return _content; }
    QScrollArea* scrollArea() const { return _scroll; }

    void _showEditDialog();

private:
    void refreshContent();

    QTextDocument* _contentController;
    QPushButton* _edit = nullptr;
    DriskMarkdown* _content = nullptr;
    QScrollArea* _scroll = nullptr;
    QPointer<QPlainTextEdit> _field;  // the open dialog's field; one dialog at a time
};

// The patient's number, name, sex and age under "患者基本信息".
class PatientInfoCard : public AgentCard<models::UserClinicalInfo> {
public:
    explicit PatientInfoCard(models::UserClinicalInfo record, QWidget* parent = nullptr)
        : AgentCard(std::move(record), 0, parent) {
        refresh();
    }
    static QWidget* _buildInfoRow(const QString& label, const QString& value);
    static QString genderText(qint64 gender);

protected:
    QWidget* build() override;
};

}  // namespace widgets
