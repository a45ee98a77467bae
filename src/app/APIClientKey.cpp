/*
 * Builds the process-wide default API client from the user's settings file. Each function keeps
 * its result in a local static, so the file is read once, on first use, and the base URL settled
 * then holds for the whole run.
 */
#include "APIClientKey.h"

#include "APIClient.h"
#include "AppSettings.h"

#include <QNetworkAccessManager>
#include <memory>

namespace {

const AppSettings &fileSettings()
{
    static const std::unique_ptr<AppSettings> settings(AppSettings::fromFile(AppSettings::defaultFilePath()));
    return *settings;
}

} // namespace

QUrl APIClientKey::defaultBaseURL()
{
    static const QUrl url = [] {
        const QUrl configured = fileSettings().apiBaseURL();
        return AppSettings::isUsableApiBaseURL(configured) ? configured : QUrl();
    }();
    return url;
}

APIClient *APIClientKey::defaultValue()
{
    // Deliberately never destroyed: screens may hold it until the very end of the process.
    static APIClient *const client = [] {
        auto *session = new QNetworkAccessManager;
        // The client takes the session in its constructor, so the session can become its child
        // only afterwards.
        auto *c = new APIClient(defaultBaseURL(), fileSettings().apiKey(), session);
        session->setParent(c);
        return c;
    }();
    return client;
}
