#pragma once

#include <QWidget>
#include <functional>
#include <memory>

namespace models {
class HospitalStore;
}

namespace client {

class ResearchStore;

// The "基本" tab while no profile detail is registered: a card with the research store's
// current subject (name, number, gender, age, masked phone) and an edit button running
// `onEdit`, and below it the patient's name and numbers while the hospital store holds a
// profile. Rebuilt when either store changes. UI thread.
class SubjectProfileCard : public QWidget {
    Q_OBJECT
public:
    SubjectProfileCard(std::function<void()> onEdit, std::shared_ptr<ResearchStore> research,
                       std::shared_ptr<models::HospitalStore> hospital, QWidget* parent = nullptr);

private:
    void build();

    std::function<void()> _onEdit;
    std::shared_ptr<ResearchStore> _research;
    std::shared_ptr<models::HospitalStore> _hospital;
};

}  // namespace client
