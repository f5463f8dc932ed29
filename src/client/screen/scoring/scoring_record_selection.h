#pragma once

#include <QHash>
#include <QWidget>
#include <functional>
#include <memory>

#include "framework/models/record/patient_record_selected.h"

class QLineEdit;
class QPushButton;
class QTextEdit;
class QVBoxLayout;

namespace chat {
class ChatMgr;
}
namespace framework {
class RunningBorder;
}

namespace client {

class ResearchApi;
class ScoringStore;

// The scoring bench's left column: the store's record section by section, a field to switch to
// another admission by its id ("切换") and "AI评分", which asks the last joined room for the
// model's scoring of the record. Tapping a section reports it whole (onSelectedDim); every
// selection change of two or more characters in a section reports the passage
// (onSelectedText); a switch reports the new admission (onSelectedRecord). The panel is
// rebuilt when the store's record, sections, patient summary or record time change; a new
// selected property or item only restyles the sections, so a drag is never interrupted.
// An id that is not 1 to 18 digits is refused with "请输入病例 ID". UI thread.
class ScoringRecordSelection : public QWidget {
    Q_OBJECT
public:
    using Callback = std::function<void(const framework::PatientRecordSelected&)>;
    struct Callbacks {
        Callback onSelectedDim;
        Callback onSelectedText;
        Callback onSelectedRecord;
    };
    struct Services {
        std::shared_ptr<ScoringStore> store;
        std::shared_ptr<ResearchApi> api;
        std::shared_ptr<chat::ChatMgr> chat;
    };

    ScoringRecordSelection(Services services, Callbacks callbacks, QWidget* parent = nullptr);

    // The actions of the buttons and sections, as they run them.
    void preScoring();
    void preExchange();
    void tapSection(const QString& prop);

    const QString& selectedProp() const { return _selectedProp; }
    QLineEdit* recordId() const { return _recordId; }
    QPushButton* scoringButton() const { return _scoring; }
    // The section of a property; nullptr when the record has none.
    QTextEdit* section(const QString& prop) const { return _sections.value(prop); }
    framework::RunningBorder* border(const QString& prop) const { return _borders.value(prop); }
    // "(n字)" of the chief complaint: its length, less 3 when it holds "主诉：".
    static int chiefComplaintLength(const QString& text);

private:
    void rebuild();
    void restyle();
    void onSelection(const QString& prop, QTextEdit* view);
    framework::PatientRecordSelected recordFor(const QString& prop, const QString& text) const;
    bool eventFilter(QObject* watched, QEvent* event) override;

    Services _services;
    Callbacks _callbacks;
    QString _selectedProp;
    QLineEdit* _recordId;
    QPushButton* _scoring = nullptr;
    QVBoxLayout* _body;
    QHash<QString, QTextEdit*> _sections;
    QHash<QString, framework::RunningBorder*> _borders;
};

}  // namespace client
