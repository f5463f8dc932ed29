#pragma once

#include "models/agent/onset/onset_process.h"
#include "models/agent/treatment/drug_prescription.h"
#include "models/agent/treatment/physical_therapy.h"
#include "models/agent/treatment/psychotherapy.h"
#include "models/agent/treatment/treatment_phase.h"
#include "widgets/agent/common/record_table.h"

namespace widgets {

// The label columns and record columns of the onset, prescription, physical therapy,
// psychotherapy and treatment phase tables. The onset table keeps "[]" as it is (parseProp) and
// draws its values bold; the other four show "-" for absent values, empty texts and "[]".

class OnsetProcessHeader : public RecordTableHeader {
    Q_OBJECT
public:
    explicit OnsetProcessHeader(QWidget* parent = nullptr);
    static const QList<RecordTableRow>& rows();
};

class OnsetProcessCard : public RecordTableColumn {
    Q_OBJECT
public:
    OnsetProcessCard(const models::OnsetProcess& record, double width, QWidget* parent = nullptr);
    static QString parseProp(const std::optional<QString>& text);
};

class DrugHeader : public RecordTableHeader {
    Q_OBJECT
public:
    explicit DrugHeader(QWidget* parent = nullptr);
    static const QList<RecordTableRow>& rows();
};

class DrugCard : public RecordTableColumn {
    Q_OBJECT
public:
    DrugCard(const models::DrugPrescription& record, double width, QWidget* parent = nullptr);
};

class PhysicalHeader : public RecordTableHeader {
    Q_OBJECT
public:
    explicit PhysicalHeader(QWidget* parent = nullptr);
    static const QList<RecordTableRow>& rows();
};

class PhysicalCard : public RecordTableColumn {
    Q_OBJECT
public:
    PhysicalCard(const models::PhysicalTherapy& record, double width, QWidget* parent = nullptr);
};

class PsychotherapyHeader : public RecordTableHeader {
    Q_OBJECT
public:
    explicit PsychotherapyHeader(QWidget* parent = nullptr);
    static const QList<RecordTableRow>& rows();
};

class PsychotherapyCard : public RecordTableColumn {
    Q_OBJECT
public:
    PsychotherapyCard(const models::Psychotherapy& record, double width, QWidget* parent = nullptr);
};

class TreatmentPhaseHeader : public RecordTableHeader {
    Q_OBJECT
public:
    explicit TreatmentPhaseHeader(QWidget* parent = nullptr);
    static const QList<RecordTableRow>& rows();
};

class TreatmentPhaseCard : public RecordTableColumn {
    Q_OBJECT
public:
    TreatmentPhaseCard(const models::TreatmentPhase& record, double width,
                       QWidget* parent = nullptr);
};

}  // namespace widgets
