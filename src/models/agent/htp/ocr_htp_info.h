#pragma once

#include <QString>

#include "framework/core/json/json.h"

namespace models {

// The drawing-test subject's details read from a scanned form; every key is a required text.
struct OcrHtpInfo {
    QString htpUserName;
    QString htpUserAge;
    QString htpUserGender;
    QString htpUserPhone;
    QString htpUserNumber;
    QString htpUserNumber2;
    QString htpUserJob;
    QString htpUserEdu;
    QString htpUserICU;
    QString htpUserChiefComplaint;

    static OcrHtpInfo fromJson(const framework::Json& j);
    framework::Json toJson() const;
    bool operator==(const OcrHtpInfo&) const = default;
};

}  // namespace models
