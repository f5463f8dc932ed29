#pragma once

#include <QDate>
#include <QVariantMap>
#include <QWidget>
#include <functional>
#include <memory>
#include <optional>
#include <utility>

#include "framework/core/json/json.h"

class QLabel;
class QPushButton;

namespace framework {
class FormBuilder;
class TagInputField;
}  // namespace framework

namespace models {
struct ResearchGroup;
}
namespace research {
struct ResearchProjectDetail;
}

namespace client {

class ProjectApi;
struct ProjectDetailState;

// "新增项目分组" / "修改项目分组": the form of a group of the page's project, over the page
// state's editor values (set by the page before it opens the editor). "新增" or "修改" checks
// the fields, the tags and the phases, then sends the JSON text of the form's values with the
// group's fixed keys; the button stays disabled until the answer. A failure leaves the editor
// open with its values. UI thread.
class GroupEditor : public QWidget {
    Q_OBJECT
public:
    using Range = std::pair<QDate, QDate>;
    struct Actions {
        std::function<void()> close;
        std::function<void(bool editing)> saved;  // after the answer: the page reloads
    };

    GroupEditor(ProjectDetailState& state, bool editing, std::shared_ptr<ProjectApi> api,
                Actions actions, QWidget* parent = nullptr);

    // The range the picker opens on: the group's range clamped into the project's; none without
    // a group with both times, and none when the two do not overlap.
    static std::optional<Range> initialDateRange(const std::optional<models::ResearchGroup>& group,
                                                 const research::ResearchProjectDetail& project);
    // The request body of the saved form values, in the order the server's records keep.
    static framework::Json requestBody(const QVariantMap& values, const QStringList& tags,
                                       const QString& researcherTag, qint64 showHealthy,
                                       qint64 pushWithMsg, bool autoNum, const QStringList& phases);

    framework::FormBuilder* form() const { return _form; }
    framework::TagInputField* tagInput() const { return _tags; }
    QPushButton* saveButton() const { return _save; }
    QPushButton* rangeButton() const { return _rangeButton; }
    // Stores the chosen days as the form's "startTime" and "endTime" and shows them.
    void applyRange(QDate first, QDate last);

private:
    void chooseRange();
    void save();

    ProjectDetailState& _state;
    bool _editing;
    std::shared_ptr<ProjectApi> _api;
    Actions _actions;
    framework::FormBuilder* _form;
    framework::TagInputField* _tags = nullptr;
    QLabel* _startText = nullptr;
    QLabel* _endText = nullptr;
    QPushButton* _rangeButton = nullptr;
    QPushButton* _save = nullptr;
};

}  // namespace client
