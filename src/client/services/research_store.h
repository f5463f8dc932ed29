#pragma once

#include <QObject>
#include <optional>

#include "models/research/user_subject.h"

namespace client {

// The subject the researcher works on. The dashboard and the user-mode pages set it; the
// subject pages read it.
class ResearchStore : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    const std::optional<models::UserSubject>& userSubject() const { return _userSubject; }
    void setUserSubject(std::optional<models::UserSubject> subject);

Q_SIGNALS:
    void userSubjectChanged();

private:
    std::optional<models::UserSubject> _userSubject;
};

}  // namespace client
