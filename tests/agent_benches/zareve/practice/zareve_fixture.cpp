#include "zareve_fixture.h"

#include <SQLiteCpp/Database.h>
#include <SQLiteCpp/Statement.h>

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "support/run_task.h"

namespace velmora_testing {

QByteArray zareveHashOf(const QByteArray& utf8) {
    return "sha256:" + QCryptographicHash::hash(utf8, QCryptographicHash::Sha256).toHex();
}

QMap<QString, QByteArray> zareveFixtureFiles() {
    QMap<QString, QByteArray> files;
    files["release.csv"] =
        "release_id,schema_version,dataset_version,scope_json,min_client_version,"
        "rule_compiler_version,source_commit,released_at,base_release_id\n"
        "rel-2026.1,1,3,\"{\"\"region\"\":\"\"cn\"\"}\",1.0.0,rc-1,abc123,"
        "2026-01-02T03:04:05Z,\n";
    files["resources.csv"] =
        "resource_id,resource_type,resource_subtype,name,aliases_json,tags_json,scope_json,"
        "payload_json,evidence_json,summary,indications,resource_version,lifecycle_status,"
        "review_status,updated_at\n"
        "res.b,drug,oral,Drug B,\"[\"\"b1\"\", \"\"b2\"\"]\",\"[\"\"t\"\"]\",{},"
        "\"{\"\"genericName\"\":\"\"bee\"\",\"\"doseUnit\"\":\"\"mg\"\"}\",[],Summary B,,1,"
        "published,approved,2026-01-01T00:00:00Z\n"
        "res.a,atomic,,Action A,[],[],\"{\"\"z\"\":1,\"\"a\"\":[2,1]}\","
        "\"{ \"\"action\"\" : \"\"wash\"\", \"\"b\"\":1.50, \"\"a\"\":2 }\",\"[\"\"ev.1\"\"]\",,"
        "Ind A,2,draft,pending,2026-01-01T00:00:00Z\n";
    files["relations.csv"] =
        "relation_id,source_resource_id,target_resource_id,relation_type,sort_order,is_required,"
        "condition_json\n"
        "rel.2,res.a,res.b,requires,1,false,\n"
        "rel.1,res.b,res.a,includes,0,true,\"{\"\"when\"\":\"\"x\"\",\"\"and\"\":true}\"\n";
    files["rules.csv"] =
        "rule_id,rule_type,severity,expression,message,resource_ids_json,evidence_ids_json,"
        "rule_version\n"
        "rule.1,interaction,high,a && b,Beware,\"[\"\"res.a\"\",\"\"res.b\"\"]\","
        "\"[\"\"ev.1\"\"]\",1\n";
    files["evidence_documents.csv"] =
        "evidence_id,resource_id,resource_version,evidence_type,title,authors_json,organization,"
        "journal,doi,pmid,publication_year,edition,recommendation_grade,evidence_level,"
        "license_status,extraction_status,source_url,file_checksum,keywords_json,abstract,"
        "version\n"
        "ev.2,res.b,1,guideline,Guide Two,\"[\"\"Li\"\"]\",Org,,,,,,,,open,done,,,,No sections,1\n"
        "ev.1,res.a,2,literature,Paper One,\"[\"\"Wang\"\",\"\"Zhao\"\"]\",,Journal X,10.1/x,123,"
        "2024,2nd,A,1a,open,done,https://x,abc,\"[\"\"k1\"\",\"\"k2\"\"]\",Abstract one,1\n";
    files["evidence_sections.csv"] =
        "section_id,evidence_id,section_key,heading,content,text_hash,page_start,page_end,"
        "paragraph_start,paragraph_end,evidence_level,recommendation_grade,version\n"
        "sec.2,ev.1,methods,Methods,\"Line one\r\nline two\",,3,4,,,,,1\n"
        "sec.1,ev.1,intro,,Intro text," +
        zareveHashOf("Intro text") + ",,,1,2,1a,A,1\n";
    files["bindings.csv"] =
        "binding_id,resource_id,resource_version,target_system,target_type,target_key_json,"
        "adapter_version,binding_status\n"
        "bind.1,res.b,1,his,drug,\"{\"\"code\"\":\"\"X1\"\",\"\"alt\"\":null}\",v1,active\n";
    return files;
}

void writeZareveFiles(const QString& directory, const QMap<QString, QByteArray>& files) {
    QDir().mkpath(directory);
    for (auto it = files.begin(); it != files.end(); ++it) {
        QFile file(QDir(directory).filePath(it.key()));
        if (!file.open(QIODevice::WriteOnly) || file.write(it.value()) != it.value().size()) {
            throw std::runtime_error("cannot write the fixture file " + it.key().toStdString());
        }
    }
}

velmora::ZareveSourceBundle zareveBundleOf(const QMap<QString, QByteArray>& files) {
    QTemporaryDir dir;
    writeZareveFiles(dir.path(), files);
    return testing_support::runTask(velmora::ZareveSourceBundle::load(dir.path()));
}

QStringList zareveRowsOf(SQLite::Database& db, const std::string& sql) {
    QStringList out;
    SQLite::Statement q(db, sql);
    while (q.executeStep()) {
        QStringList cols;
        for (int i = 0; i < q.getColumnCount(); ++i) {
            cols.append(q.getColumn(i).isNull()
                            ? QStringLiteral("∅")
                            : QString::fromStdString(q.getColumn(i).getString()));
        }
        out.append(cols.join(u'|'));
    }
    return out;
}

}  // namespace velmora_testing
