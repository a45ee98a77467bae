/*
 * Joins the site's base and a path as text, and keeps the result as a loadable URL only if
 * LinkOpener accepts it; the page clean-up script is fixed text.
 */
#include "SitePageModel.h"

#include "LinkOpener.h"

SitePageModel::SitePageModel(const QUrl &siteBaseURL, const QString &path, QObject *parent)
    : QObject(parent), m_pageLink(siteBaseURL.toString() + path)
{
    // Strict parsing leaves malformed text invalid instead of repairing it.
    const QUrl url(m_pageLink, QUrl::StrictMode);
    if (LinkOpener::canOpen(url))
        m_pageURL = url;
}

QString SitePageModel::pageCleanupScript()
{
    return QStringLiteral(
        "document.querySelectorAll('header, footer, nav, .site-header, .site-footer, .site-nav, .mobile-nav, "
        "#nav, #header, #footer').forEach(function (el) { el.style.display = 'none'; });\n"
        "document.body.style.background = '#111111';\n"
        "document.body.style.paddingTop = '0';\n");
}
