#include "SidebarTab.h"

namespace SidebarTab {

namespace {
struct TabInfo
{
    Tab tab;
    const char16_t *title;
    const char *icon;
    Section section;
};

constexpr TabInfo kTabs[] = {
    {home, u"Home", "house", content},
    {episodes, u"Episodes", "play.circle", content},
    {vazavar, u"Vaza Var", "flame", content},
    {photos, u"Fan Photos", "photo.on.rectangle", content},
    {bands, u"Bands", "music.mic", browse},
    {guests, u"Guests", "person.2", browse},
    {concerts, u"Concerts", "music.note.house", browse},
    {newReleases, u"New Releases", "music.note.list", browse},
    {messages, u"Messages", "bubble.left.and.bubble.right", you},
    {notifications, u"Notifications", "bell", you},
    {search, u"Search", "magnifyingglass", you},
};

constexpr const char16_t *kSectionTitles[] = {u"Content", u"Browse", u"You"};

const TabInfo &info(Tab tab)
{
    return kTabs[std::clamp(int(tab), 0, int(std::size(kTabs)) - 1)];
}
} // namespace

QList<Tab> allCases()
{
    QList<Tab> out;
    for (const auto &t : kTabs)
        out << t.tab;
    return out;
}

QString rawValue(Tab tab)
{
    return QString::fromUtf16(info(tab).title);
}

QString icon(Tab tab)
{
    return QString::fromLatin1(info(tab).icon);
}

Section section(Tab tab)
{
    return info(tab).section;
}

std::optional<Tab> fromRawValue(const QString &title)
{
    for (const auto &t : kTabs)
        if (title == QStringView(t.title))
            return t.tab;
    return std::nullopt;
}

QList<Section> allSections()
{
    return {content, browse, you};
}

QString rawValue(Section section)
{
    return QString::fromUtf16(kSectionTitles[int(section)]);
}

std::optional<Section> sectionFromRawValue(const QString &heading)
{
    for (Section s : allSections())
        if (heading == rawValue(s))
            return s;
    return std::nullopt;
}

QList<Tab> tabs(Section section)
{
    QList<Tab> out;
    for (const auto &t : kTabs)
        if (t.section == section)
            out << t.tab;
    return out;
}

} // namespace SidebarTab

QString SidebarTabInfo::title(int tab) const
{
    return SidebarTab::rawValue(SidebarTab::Tab(tab));
}

QString SidebarTabInfo::icon(int tab) const
{
    return SidebarTab::icon(SidebarTab::Tab(tab));
}

QVariantList SidebarTabInfo::sections() const
{
    QVariantList out;
    for (auto section : SidebarTab::allSections()) {
        QVariantList tabs;
        for (auto tab : SidebarTab::tabs(section))
            tabs << int(tab);
        out << QVariantMap{{QStringLiteral("title"), SidebarTab::rawValue(section)},
                           {QStringLiteral("tabs"), tabs}};
    }
    return out;
}
