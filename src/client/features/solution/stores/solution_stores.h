#pragma once

#include <QList>
#include <QMap>
#include <QObject>

#include "solution/admin/norm_admin_records.h"
#include "solution/core/solution_catalogue.h"
#include "solution/core/solution_runtime.h"
#include "solution/core/solution_store_records.h"

namespace client {

// The client-side solution stores, registered once at start-up and living as long as the
// process. The solution screens fetch through their host's repository, so nothing fills these
// stores: they keep their empty initial state and offer no operations. `changed` is their one
// notification (UI thread).

// The configuration capabilities of the current service. Nothing fills it and it never
// notifies, so every capability stays ungranted.
class ConfigurationCapabilityStore : public QObject {
    Q_OBJECT
    Q_PROPERTY(
        QList<solution::ConfigurationCapability> capabilities READ capabilities NOTIFY changed)
    Q_PROPERTY(bool isLoading READ isLoading NOTIFY changed)
    Q_PROPERTY(bool isLoaded READ isLoaded NOTIFY changed)

public:
    using QObject::QObject;
    const QList<solution::ConfigurationCapability>& capabilities() const { return _capabilities; }
    bool isLoading() const { return _isLoading; }
    bool isLoaded() const { return _isLoaded; }

Q_SIGNALS:
    void changed();

private:
    QList<solution::ConfigurationCapability> _capabilities;
    bool _isLoading = false;
    bool _isLoaded = false;
};

class DigitalSolutionStore : public QObject {
    Q_OBJECT
    Q_PROPERTY(QList<solution::DigitalSolution> solutions READ solutions NOTIFY changed)
    Q_PROPERTY(QList<solution::SolutionBinding> bindings READ bindings NOTIFY changed)
    Q_PROPERTY(QList<solution::ExecutionSession> sessions READ sessions NOTIFY changed)
    Q_PROPERTY(QList<solution::QualityAssessment> assessments READ assessments NOTIFY changed)
    Q_PROPERTY(QList<solution::SolutionReport> reports READ reports NOTIFY changed)

public:
    using QObject::QObject;
    const QList<solution::DigitalSolution>& solutions() const { return _solutions; }
    const QList<solution::SolutionBinding>& bindings() const { return _bindings; }
    const QList<solution::ExecutionSession>& sessions() const { return _sessions; }
    const QList<solution::QualityAssessment>& assessments() const { return _assessments; }
    const QList<solution::SolutionReport>& reports() const { return _reports; }

Q_SIGNALS:
    void changed();

private:
    QList<solution::DigitalSolution> _solutions;
    QList<solution::SolutionBinding> _bindings;
    QList<solution::ExecutionSession> _sessions;
    QList<solution::QualityAssessment> _assessments;
    QList<solution::SolutionReport> _reports;
};

class QualityStore : public QObject {
    Q_OBJECT
    Q_PROPERTY(QList<solution::NormProfile> normProfiles READ normProfiles NOTIFY changed)
    Q_PROPERTY(QList<solution::NormMatchResult> normMatches READ normMatches NOTIFY changed)
    Q_PROPERTY(
        QList<solution::MemberQualitySummary> memberSummaries READ memberSummaries NOTIFY changed)
    Q_PROPERTY(QList<solution::QualityRuleDefinition> rules READ rules NOTIFY changed)
    Q_PROPERTY(QMap<qint64, qint64> counts READ counts NOTIFY changed)

public:
    using QObject::QObject;
    const QList<solution::NormProfile>& normProfiles() const { return _normProfiles; }
    const QList<solution::NormMatchResult>& normMatches() const { return _normMatches; }
    const QList<solution::MemberQualitySummary>& memberSummaries() const {
        return _memberSummaries;
    }
    const QList<solution::QualityRuleDefinition>& rules() const { return _rules; }
    const QMap<qint64, qint64>& counts() const { return _counts; }

Q_SIGNALS:
    void changed();

private:
    QList<solution::NormProfile> _normProfiles;
    QList<solution::NormMatchResult> _normMatches;
    QList<solution::MemberQualitySummary> _memberSummaries;
    QList<solution::QualityRuleDefinition> _rules;
    QMap<qint64, qint64> _counts;
};

class LongitudinalStore : public QObject {
    Q_OBJECT

public:
    using QObject::QObject;

Q_SIGNALS:
    void changed();
};

// The start-up's one constant tool catalogue loader; it loads nothing in this system.
struct ToolCatalogLoader {};

class ToolCatalogStore : public QObject {
    Q_OBJECT
    Q_PROPERTY(QList<solution::ToolCatalogWarning> warnings READ warnings NOTIFY changed)

public:
    using QObject::QObject;
    const QList<solution::ToolCatalogWarning>& warnings() const { return _warnings; }

Q_SIGNALS:
    void changed();

private:
    QList<solution::ToolCatalogWarning> _warnings;
};

class SolutionDraftStore : public QObject {
    Q_OBJECT

public:
    using QObject::QObject;

Q_SIGNALS:
    void changed();
};

}  // namespace client
