// One file of a valid practice source bundle replaced by the input (its first byte picks which
// of the seven), read by the strict CSV reader under its contract and validated. Reading fails
// only with its own format exception; every row holds exactly the header's columns and counts
// from 2; validation never throws and its report agrees with itself.
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <cstddef>
#include <cstdint>

#include "agent_benches/zareve/practice/zareve_csv.h"
#include "agent_benches/zareve/practice/zareve_source_bundle.h"
#include "agent_benches/zareve/practice/zareve_source_validator.h"
#include "framework/core/json/json.h"
#include "fuzz_check.h"

namespace {

using velmora::ZareveSourceBundle;
using velmora::ZareveSourceRow;

// The valid files, in contract order.
const QByteArray kFiles[] = {
    "release_id,schema_version,dataset_version,scope_json,min_client_version,"
    "rule_compiler_version,source_commit,released_at,base_release_id\n"
    "rel-1,1,1,{},1.0,unavailable,abc,2026-01-01T00:00:00Z,\n",
    "resource_id,resource_type,resource_subtype,name,aliases_json,tags_json,scope_json,"
    "payload_json,evidence_json,summary,indications,resource_version,lifecycle_status,"
    "review_status,updated_at\n"
    "res.a,drug,,A,[],[],{},\"{\"\"genericName\"\":\"\"g\"\",\"\"doseUnit\"\":\"\"mg\"\"}\",[],,,1,"
    "draft,pending,2026-01-01T00:00:00Z\n",
    "relation_id,source_resource_id,target_resource_id,relation_type,sort_order,is_required,"
    "condition_json\n"
    "rel.1,res.a,res.a,self,0,true,{}\n",
    "rule_id,rule_type,severity,expression,message,resource_ids_json,evidence_ids_json,"
    "rule_version\n"
    "rule.1,interaction,high,e,m,\"[\"\"res.a\"\"]\",\"[\"\"ev.1\"\"]\",1\n",
    "evidence_id,resource_id,resource_version,evidence_type,title,authors_json,organization,"
    "journal,doi,pmid,publication_year,edition,recommendation_grade,evidence_level,"
    "license_status,extraction_status,source_url,file_checksum,keywords_json,abstract,version\n"
    "ev.1,res.a,1,guideline,T,[],,,,,2024,,,,open,done,,,,,1\n",
    "section_id,evidence_id,section_key,heading,content,text_hash,page_start,page_end,"
    "paragraph_start,paragraph_end,evidence_level,recommendation_grade,version\n"
    "sec.1,ev.1,k,H,Body,,1,2,,,,,1\n",
    "binding_id,resource_id,resource_version,target_system,target_type,target_key_json,"
    "adapter_version,binding_status\n"
    "bind.1,res.a,1,his,drug,{},v1,active\n",
};

QList<ZareveSourceRow>& listOf(ZareveSourceBundle& b, int index) {
    switch (index) {
        case 0:
            return b.release;
        case 1:
            return b.resources;
        case 2:
            return b.relations;
        case 3:
            return b.rules;
        case 4:
            return b.evidenceDocuments;
        case 5:
            return b.evidenceSections;
        default:
            return b.bindings;
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    const int chosen = data[0] % 7;
    const QByteArray input(reinterpret_cast<const char*>(data + 1), qsizetype(size - 1));
    const QList<velmora::ZareveCsvContract>& contracts = velmora::zareveCsvContracts();
    ZareveSourceBundle bundle;
    for (int i = 0; i < 7; ++i) {
        const QString& name = contracts[i].fileName;
        try {
            listOf(bundle, i) = ZareveSourceBundle::readFile(name, i == chosen ? input : kFiles[i]);
        } catch (const velmora::ZareveSourceFormatException& e) {
            fuzzing::check(i == chosen, "the valid files read");
            fuzzing::check(e.file() == name, "a format failure names its file");
            return 0;
        }
        const QStringList header = contracts[i].headers();
        for (const ZareveSourceRow& row : listOf(bundle, i)) {
            fuzzing::check(row.file == name && row.row >= 2, "a row counts from 2 in its file");
            const QStringList& columns = row.columns->names();
            fuzzing::check(row.values.size() == columns.size() && columns.size() <= header.size() &&
                               std::all_of(columns.begin(), columns.end(),
                                           [&](const QString& c) { return header.contains(c); }),
                           "a row holds header columns only");
        }
    }
    const velmora::ZareveValidationReport report =
        velmora::ZareveSourceValidator().validate(bundle);
    const framework::Json json = report.toJson();
    fuzzing::check(json["valid"].get<bool>() == !report.hasErrors(),
                   "valid is the absence of errors");
    fuzzing::check(json["diagnostics"].size() == std::size_t(report.diagnostics().size()),
                   "every diagnostic is written");
    for (const velmora::ZareveDiagnostic& d : report.diagnostics()) {
        fuzzing::check(d.row.value_or(0) >= 2, "a diagnostic names a data row");
    }
    return 0;
}
