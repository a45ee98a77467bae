#pragma once

#include <QObject>
#include <QString>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>
#include <optional>

// The eleven top-level screens of the window, in sidebar order. A tab's title is its identity.
namespace SidebarTab {
Q_NAMESPACE
QML_ELEMENT

enum Tab {
    home,
    episodes,
    vazavar,
    photos,
    bands,
    guests,
    concerts,
    newReleases,
    messages,
    notifications,
    search
};
Q_ENUM_NS(Tab)

enum Section { content, browse, you };
Q_ENUM_NS(Section)

QList<Tab> allCases();
QString rawValue(Tab tab); // the title, e.g. "Fan Photos"
QString icon(Tab tab);     // the symbol name, e.g. "photo.on.rectangle"
Section section(Tab tab);
std::optional<Tab> fromRawValue(const QString &title); // exact, case-sensitive

QList<Section> allSections();
QString rawValue(Section section); // the heading, e.g. "Browse"
std::optional<Section> sectionFromRawValue(const QString &heading);
QList<Tab> tabs(Section section);
} // namespace SidebarTab

// What QML reads of the tabs: titles, symbols and the sections with their tabs.
class SidebarTabInfo : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(QVariantList sections READ sections CONSTANT)
    // The tabs by name, for QML (which reaches no lower-case enum value).
    Q_PROPERTY(int home MEMBER m_home CONSTANT)
    Q_PROPERTY(int episodes MEMBER m_episodes CONSTANT)
    Q_PROPERTY(int vazavar MEMBER m_vazavar CONSTANT)
    Q_PROPERTY(int photos MEMBER m_photos CONSTANT)
    Q_PROPERTY(int bands MEMBER m_bands CONSTANT)
    Q_PROPERTY(int guests MEMBER m_guests CONSTANT)
    Q_PROPERTY(int concerts MEMBER m_concerts CONSTANT)
    Q_PROPERTY(int newReleases MEMBER m_newReleases CONSTANT)
    Q_PROPERTY(int messages MEMBER m_messages CONSTANT)
    Q_PROPERTY(int notifications MEMBER m_notifications CONSTANT)
    Q_PROPERTY(int search MEMBER m_search CONSTANT)
public:
    using QObject::QObject;
    Q_INVOKABLE QString title(int tab) const;
    Q_INVOKABLE QString icon(int tab) const;
    // [{ title: "Content", tabs: [0, 1, 2, 3] }, …]
    QVariantList sections() const;

private:
    const int m_home = SidebarTab::home, m_episodes = SidebarTab::episodes, m_vazavar = SidebarTab::vazavar,
              m_photos = SidebarTab::photos, m_bands = SidebarTab::bands, m_guests = SidebarTab::guests,
              m_concerts = SidebarTab::concerts, m_newReleases = SidebarTab::newReleases,
              m_messages = SidebarTab::messages, m_notifications = SidebarTab::notifications,
              m_search = SidebarTab::search;
};
