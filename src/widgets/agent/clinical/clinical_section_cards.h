#pragma once

#include "models/agent/clinical/chief_complaint.h"
#include "models/agent/clinical/psy_behavioral.h"
#include "models/agent/clinical/psy_cognitive.h"
#include "models/agent/clinical/psy_emotional.h"
#include "models/agent/clinical/psy_general.h"
#include "models/agent/clinical/record_extend.h"
#include "models/agent/clinical/self_awareness.h"
#include "models/agent/history/his_allergy.h"
#include "models/agent/history/his_brief.h"
#include "models/agent/history/his_family.h"
#include "models/agent/history/his_marital.h"
#include "models/agent/history/his_menstrual.h"
#include "models/agent/history/his_past.h"
#include "models/agent/history/his_personal.h"
#include "models/agent/history/his_present.h"
#include "models/agent/history/his_surgery.h"
#include "widgets/agent/clinical/clinical_base_card.h"

namespace widgets {

// The fixed title and icon of each clinical section.
template <class Record>
struct ClinicalSectionLook;

#define WIDGETS_CLINICAL_LOOK(Record, titleText, iconName)                                \
    template <>                                                                           \
    struct ClinicalSectionLook<models::Record> {                                          \
        static QString title(const models::Record&) { return QStringLiteral(titleText); } \
        static QString icon() { return QStringLiteral(iconName); }                        \
    };
WIDGETS_CLINICAL_LOOK(ChiefComplaint, "主诉", "record_voice_over")
WIDGETS_CLINICAL_LOOK(HisPresent, "现病史", "history")
WIDGETS_CLINICAL_LOOK(HisPast, "既往史", "history_edu")
WIDGETS_CLINICAL_LOOK(HisPersonal, "个人史", "person")
WIDGETS_CLINICAL_LOOK(HisFamily, "家族史", "people")
WIDGETS_CLINICAL_LOOK(HisAllergy, "过敏史", "warning_rounded")
WIDGETS_CLINICAL_LOOK(HisSurgery, "手术史", "medical_services")
WIDGETS_CLINICAL_LOOK(HisMarital, "婚育史", "favorite_border")
WIDGETS_CLINICAL_LOOK(HisMenstrual, "月经史", "water_drop")
WIDGETS_CLINICAL_LOOK(HisBrief, "简要病历", "description")
WIDGETS_CLINICAL_LOOK(PsyGeneral, "一般情况", "info_outline")
WIDGETS_CLINICAL_LOOK(PsyCognitive, "认知活动", "lightbulb_outline")
WIDGETS_CLINICAL_LOOK(PsyEmotional, "情感活动", "face")
WIDGETS_CLINICAL_LOOK(PsyBehavioral, "意志行为", "psychology")
WIDGETS_CLINICAL_LOOK(SelfAwareness, "自知力", "self_improvement")
#undef WIDGETS_CLINICAL_LOOK

template <>
struct ClinicalSectionLook<models::RecordExtend> {
    static QString title(const models::RecordExtend& record) { return record.title; }
    static QString icon() { return QStringLiteral("summarize"); }
};

// A clinical section: the base card with the section's title and icon, the record's content and
// advices. setOutput rebuilds it; the selection stays while the advices are the same list.
template <class Record>
class ClinicalSectionCard : public ClinicalBaseCard {
public:
    ClinicalSectionCard(const Record& record, double width, QWidget* parent = nullptr)
        : ClinicalBaseCard(ClinicalSectionLook<Record>::title(record),
                           ClinicalSectionLook<Record>::icon(), record.content, record.advices,
                           width, parent) {}
    void setOutput(const Record& record) {
        setCard(ClinicalSectionLook<Record>::title(record), ClinicalSectionLook<Record>::icon(),
                record.content, record.advices);
    }
};

using ChiefComplaintCard = ClinicalSectionCard<models::ChiefComplaint>;
using HisPresentCard = ClinicalSectionCard<models::HisPresent>;
using HisPastCard = ClinicalSectionCard<models::HisPast>;
using HisPersonalCard = ClinicalSectionCard<models::HisPersonal>;
using HisFamilyCard = ClinicalSectionCard<models::HisFamily>;
using HisAllergyCard = ClinicalSectionCard<models::HisAllergy>;
using HisSurgeryCard = ClinicalSectionCard<models::HisSurgery>;
using HisMaritalCard = ClinicalSectionCard<models::HisMarital>;
using HisMenstrualCard = ClinicalSectionCard<models::HisMenstrual>;
using HisBriefCard = ClinicalSectionCard<models::HisBrief>;
using PsyGeneralCard = ClinicalSectionCard<models::PsyGeneral>;
using PsyCognitiveCard = ClinicalSectionCard<models::PsyCognitive>;
using PsyEmotionalCard = ClinicalSectionCard<models::PsyEmotional>;
using PsyBehavioralCard = ClinicalSectionCard<models::PsyBehavioral>;
using SelfAwarenessCard = ClinicalSectionCard<models::SelfAwareness>;
using RecordExtendCard = ClinicalSectionCard<models::RecordExtend>;

}  // namespace widgets
