#pragma once

#include <QObject>
#include <QString>
#include <QVariantList>
#include <optional>
#include <qqmlintegration.h>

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
public:
    using QObject::QObject;
    Q_INVOKABLE QString title(int tab) const;
    Q_INVOKABLE QString icon(int tab) const;
    // [{ title: "Content", tabs: [0, 1, 2, 3] }, …]
    QVariantList sections() const;
};
