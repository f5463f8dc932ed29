#pragma once

#include <QList>
#include <QSize>
#include <QSizeF>
#include <QString>
#include <QStringList>

#include "framework/models/config/merchant_info.h"

namespace framework {

// The connectivity reported by the platform; none until the shell's monitor reports.
enum class ConnectivityKind { none, wifi, ethernet, mobile, vpn, bluetooth, other };

// Statics of the running environment (backend, gateway, app identity), the product line and
// edition, window helpers and the environment flags. Set at start-up; UI thread only.
class Config {
public:
    static inline QString baseUrl;
    static inline QString uploadUrl;
    static inline QString wssUrl;
    // Hosts besides those of baseUrl, uploadUrl and wssUrl whose pictures may come over plain
    // http (a deployment's own media server).
    static inline QStringList plainHttpImageHosts;
    static inline QString agreementUrl;
    static inline QString privacyUrl;
    static inline QString appCode;
    static inline int appId = 101;
    static inline int versionCode = 51;
    static inline int productLine = 1;
    static inline int languageType = 0;
    static inline int userType = 200;
    static inline QString homeRoute = QStringLiteral("/dashboard");
    static inline QString defaultMerchant;
    // Sent with saved questionnaire results; nothing sets it.
    static inline QString institute;
    // Until start-up loads the stored flags, keys are built in the namespace a fresh
    // installation uses (internal).
    static inline bool isInternal = true;
    static inline bool isInternalDemo = false;
    static inline bool isDev = false;
    static inline bool needReview = true;
    static inline bool enablePwdLogin = true;
    static inline bool needRegister = true;
    static inline bool showMerchants = false;
    static inline bool showNetwork = false;
    static inline bool inReview = false;
    static inline QString appName;
    static inline QString assistantName;
    // Tenants offered by the login screen's picker (deployment data).
    static inline QList<MerchantInfo> merchants;
    static inline ConnectivityKind connectivityResult = ConnectivityKind::none;
    // The window's logical size: the one window is 1280 × 800 and never smaller.
    static inline QSize windowSize{1280, 800};
    static inline int devWorkflowId = -1;
    static inline int prodWorkflowId = -1;

    static int workflowId() { return isDev ? devWorkflowId : prodWorkflowId; }

    // Sets the URLs, login options, app identity, display names, default tenant and tenant list
    // of the environment chosen by isInternal / isInternalDemo. Hosts and tenants come from the
    // deployment settings; the internal demo environment uses the external hosts.
    static void applyEnvironment();

    // Width of a side panel: screenWidth × scale, at least 300, at most maxWidth.
    static double calcSideWidth(double screenWidth, double scale = 0.3, double maxWidth = 300);
    // Both sides positive and narrower than 600.
    static bool isMini(const QSizeF& size);
    static bool isMiniScreen() { return isMini(QSizeF(windowSize)); }
};

}  // namespace framework
