#include "client/services/research_store.h"

namespace client {

void ResearchStore::setUserSubject(std::optional<models::UserSubject> subject) {
    if (_userSubject == subject) return;
    _userSubject = std::move(subject);
    Q_EMIT userSubjectChanged();
}

}  // namespace client
