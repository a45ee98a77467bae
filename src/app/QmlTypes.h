/*
 * Binds C++ types to QML names through small wrappers that hold macros and no data or behaviour.
 * The build's meta-object step records each wrapper, and the generated registration code ties the
 * foreign type to its name. The macros chosen decide how QML may hold a type: as a copied value,
 * as an object that C++ hands over, as an object QML creates itself, or as a singleton. The
 * includes supply the full definitions that this needs, and QML never sees a wrapper's own name.
 */
#pragma once

#include "AuthStore.h"
#include "BandDetailViewModel.h"
#include "BandListModel.h"
#include "BandListViewModel.h"
#include "Clipboard.h"
#include "ContentMapStore.h"
#include "ContentViewModel.h"
#include "ContinueWatchingTile.h"
#include "ConversationListModel.h"
#include "CreateTopicViewModel.h"
#include "DetailCards.h"
#include "EpisodeCommentListModel.h"
#include "EpisodeListModel.h"
#include "EpisodesViewModel.h"
#include "ExternalCommentReplyListModel.h"
#include "ExternalCommentReplyThreadModel.h"
#include "FirestoreManager.h"
#include "FlowLayout.h"
#include "FollowButtonModel.h"
#include "GuestDetailViewModel.h"
#include "GuestListModel.h"
#include "GuestListViewModel.h"
#include "HandleClaimViewModel.h"
#include "HomeSectionModel.h"
#include "HomeViewModel.h"
#include "HostedAuthUser.h"
#include "LinkOpener.h"
#include "ListFocusOrder.h"
#include "LiveNow.h"
#include "MarkupDocument.h"
#include "MemberCard.h"
#include "MemberCardBadge.h"
#include "MentionAutocompleteModel.h"
#include "MessageListModel.h"
#include "MessagesViewModel.h"
#include "NotificationListModel.h"
#include "NotificationSettingsModel.h"
#include "NotificationsViewModel.h"
#include "PageCommentsViewModel.h"
#include "PhotoDetailViewModel.h"
#include "PhotoListModel.h"
#include "PhotoPicker.h"
#include "PhotoRowModel.h"
#include "PhotosViewModel.h"
#include "PlayerViewModel.h"
#include "ProfileViewModel.h"
#include "SearchViewModel.h"
#include "SettingsViewModel.h"
#include "SidebarModel.h"
#include "SidebarRowState.h"
#include "SidebarTab.h"
#include "SignInModel.h"
#include "SitePageModel.h"
#include "SoftShadow.h"
#include "SymbolIcon.h"
#include "ThreadViewModel.h"
#include "TopicCards.h"
#include "TopicCommentListModel.h"
#include "TopicDetailViewModel.h"
#include "TopicListModel.h"
#include "UpdateChecker.h"
#include "UserProfileViewModel.h"
#include "VazaVarViewModel.h"
#include "WatchHistoryStore.h"
#include "WebViews.h"
#include "YouTubePlayerCoordinator.h"

#include <QtQml/qqml.h>

// The types of the layers below that QML names. The QML module's type registrar reads only
// this layer's headers, so each is registered here, under its own name, with how QML may use it.

// ---- platform ----

struct HostedAuthUserQml
{
    // Q_GADGET gives the wrapper the meta-object in which the macros below leave their entries;
    // without it the type would stay unknown to QML. QML_FOREIGN points those entries at the real
    // type instead of the wrapper.
    Q_GADGET
    QML_FOREIGN(HostedAuthUser)
    QML_VALUE_TYPE(hostedAuthUser)
    QML_UNCREATABLE("Reported by the hosted authentication service")
};

// The name is spelled out because a plain QML_ELEMENT would register the type as ClipboardQml. As
// a singleton it is used through that name, with no object declared in QML.
struct ClipboardQml
{
    Q_GADGET
    QML_FOREIGN(Clipboard)
    QML_NAMED_ELEMENT(Clipboard)
    QML_SINGLETON
};

// Uncreatable still lets QML name the type, for typed properties and for its enums. Only writing
// LiveNow { } fails, and the text given here becomes the error message.
struct LiveNowQml
{
    Q_GADGET
    QML_FOREIGN(LiveNow)
    QML_NAMED_ELEMENT(LiveNow)
    QML_UNCREATABLE("The app owns the one LiveNow.")
};

// The engine holds singletons per engine, so do not count on a second engine in the same process
// seeing the same object.
struct WebViewsQml
{
    Q_GADGET
    QML_FOREIGN(WebViews)
    QML_NAMED_ELEMENT(WebViews)
    QML_SINGLETON
};

// ---- stores ----

struct AuthStoreQml
{
    // QML receives a store that already exists. If a screen could declare its own, it would work
    // on state separate from what the rest of the app sees.
    Q_GADGET
    QML_FOREIGN(AuthStore)
    QML_NAMED_ELEMENT(AuthStore)
    QML_UNCREATABLE("Created by the app object")
};

struct ContentMapStoreQml
{
    Q_GADGET
    QML_FOREIGN(ContentMapStore)
    QML_NAMED_ELEMENT(ContentMapStore)
    QML_UNCREATABLE("Created by the app object")
};

struct FirestoreManagerQml
{
    Q_GADGET
    QML_FOREIGN(FirestoreManager)
    QML_NAMED_ELEMENT(FirestoreManager)
    QML_UNCREATABLE("Created by the app object")
};

struct WatchHistoryStoreQml
{
    Q_GADGET
    QML_FOREIGN(WatchHistoryStore)
    QML_NAMED_ELEMENT(WatchHistoryStore)
    QML_UNCREATABLE("Created by the app object")
};

// ---- update ----

struct UpdateCheckerQml
{
    // Properties, signals and invokable methods stay usable from QML; the mark takes away only the
    // right to create one.
    Q_GADGET
    QML_FOREIGN(UpdateChecker)
    QML_NAMED_ELEMENT(UpdateChecker)
    QML_UNCREATABLE("Created by the app object")
};

// ---- design ----

struct FlowLayoutQml
{
    // With neither an uncreatable nor a singleton mark, QML files write FlowLayout { } themselves.
    // For that the C++ class must keep a constructor that can be called without arguments.
    Q_GADGET
    QML_FOREIGN(FlowLayout)
    QML_NAMED_ELEMENT(FlowLayout)
};

// LinkOpener { } is an error for a singleton; QML calls its members through the type name, as with
// the other two singletons of this section.
struct LinkOpenerQml
{
    Q_GADGET
    QML_FOREIGN(LinkOpener)
    QML_NAMED_ELEMENT(LinkOpener)
    QML_SINGLETON
};

struct ListFocusOrderQml
{
    Q_GADGET
    QML_FOREIGN(ListFocusOrder)
    QML_NAMED_ELEMENT(ListFocusOrder)
    QML_SINGLETON
};

// Each declaration in QML makes a separate object, so nothing set on one document carries over to
// another.
struct MarkupDocumentQml
{
    Q_GADGET
    QML_FOREIGN(MarkupDocument)
    QML_NAMED_ELEMENT(MarkupDocument)
};

struct SoftShadowQml
{
    Q_GADGET
    QML_FOREIGN(SoftShadow)
    QML_NAMED_ELEMENT(SoftShadow)
};

struct SymbolIconQml
{
    Q_GADGET
    QML_FOREIGN(SymbolIcon)
    QML_NAMED_ELEMENT(SymbolIcon)
    QML_SINGLETON
};

// ---- screens ----

struct ContentViewModelQml
{
    // An object type: QML holds a pointer to the one instance and follows it through notify
    // signals, unlike the value types after it, which are copied.
    Q_GADGET
    QML_FOREIGN(ContentViewModel)
    QML_NAMED_ELEMENT(ContentViewModel)
    QML_UNCREATABLE("Owned by the app object")
};

// Passed by value. A gadget has no signals of its own, so a binding on one of its fields refreshes
// when the property or model row that holds the card is announced as changed.
struct AlbumCardQml
{
    Q_GADGET
    QML_FOREIGN(AlbumCard)
    QML_VALUE_TYPE(albumCard)
    QML_UNCREATABLE("Made by the band page's model")
};

// The wrapper has no structured or constructible mark, so QML can read a link that C++ made but
// cannot assemble one from a JavaScript object. The same goes for the other value types here.
struct AlbumLinkQml
{
    Q_GADGET
    QML_FOREIGN(AlbumLink)
    QML_VALUE_TYPE(albumLink)
    QML_UNCREATABLE("Made by the band page's model")
};

// The QML name is the C++ name with a small first letter, as for every value type here. Names with
// a capital are for object types, so keep this form when adding one.
struct BandPillQml
{
    Q_GADGET
    QML_FOREIGN(BandPill)
    QML_VALUE_TYPE(bandPill)
    QML_UNCREATABLE("Made by the episode page's model")
};

// The reason text also says which model fills the type, which is the place to look when a field
// arrives wrong or empty.
struct BlockedUserRowQml
{
    Q_GADGET
    QML_FOREIGN(BlockedUserRow)
    QML_VALUE_TYPE(blockedUserRow)
    QML_UNCREATABLE("Made by the settings model")
};

struct BandStatCellQml
{
    Q_GADGET
    QML_FOREIGN(BandStatCell)
    QML_VALUE_TYPE(bandStatCell)
    QML_UNCREATABLE("Made by the band page's model")
};

struct BandTopicCardQml
{
    Q_GADGET
    QML_FOREIGN(BandTopicCard)
    QML_VALUE_TYPE(bandTopicCard)
    QML_UNCREATABLE("Made by the band page's model")
};

struct CoGuestCardQml
{
    Q_GADGET
    QML_FOREIGN(CoGuestCard)
    QML_VALUE_TYPE(coGuestCard)
    QML_UNCREATABLE("Made by the guest page's model")
};

// Two page models fill this type, so a changed or removed field has to be followed up on both the
// band page and the guest page.
struct EpisodeCardQml
{
    Q_GADGET
    QML_FOREIGN(EpisodeCard)
    QML_VALUE_TYPE(episodeCard)
    QML_UNCREATABLE("Made by the band and guest page models")
};

// This type and the two after it come from the same model, yet each needs a wrapper, since
// QML_FOREIGN names a single type.
struct ProfileBadgeChipQml
{
    Q_GADGET
    QML_FOREIGN(ProfileBadgeChip)
    QML_VALUE_TYPE(profileBadgeChip)
    QML_UNCREATABLE("Made by the member profile's model")
};

struct ProfileTopicRowQml
{
    Q_GADGET
    QML_FOREIGN(ProfileTopicRow)
    QML_VALUE_TYPE(profileTopicRow)
    QML_UNCREATABLE("Made by the member profile's model")
};

struct ProfileUserRowQml
{
    Q_GADGET
    QML_FOREIGN(ProfileUserRow)
    QML_VALUE_TYPE(profileUserRow)
    QML_UNCREATABLE("Made by the member profile's model")
};

// Not the same type as ReactionChoice further down, which the conversation model makes; a delegate
// written for one cannot assume the fields of the other.
struct ReactionChipQml
{
    Q_GADGET
    QML_FOREIGN(ReactionChip)
    QML_VALUE_TYPE(reactionChip)
    QML_UNCREATABLE("Made by the topic page's model")
};

struct RelatedEpisodeCardQml
{
    Q_GADGET
    QML_FOREIGN(RelatedEpisodeCard)
    QML_VALUE_TYPE(relatedEpisodeCard)
    QML_UNCREATABLE("Made by the topic page's model")
};

struct RelatedBandCardQml
{
    Q_GADGET
    QML_FOREIGN(RelatedBandCard)
    QML_VALUE_TYPE(relatedBandCard)
    QML_UNCREATABLE("Made by the band page's model")
};

// Comes from the topic page, while RelatedBandCard just above comes from the band page; the shared
// prefix does not mean a shared source.
struct RelatedTopicCardQml
{
    Q_GADGET
    QML_FOREIGN(RelatedTopicCard)
    QML_VALUE_TYPE(relatedTopicCard)
    QML_UNCREATABLE("Made by the topic page's model")
};

struct SearchTopicRowQml
{
    Q_GADGET
    QML_FOREIGN(SearchTopicRow)
    QML_VALUE_TYPE(searchTopicRow)
    QML_UNCREATABLE("Made by the search model")
};

// No include bears this type's name, so its definition arrives through another header in the list.
// An include that seems unused may therefore be what a wrapper like this one depends on.
struct NewMessageResultRowQml
{
    Q_GADGET
    QML_FOREIGN(NewMessageResultRow)
    QML_VALUE_TYPE(newMessageResultRow)
    QML_UNCREATABLE("Made by the messages model")
};

struct MentionSuggestionRowQml
{
    Q_GADGET
    QML_FOREIGN(MentionSuggestionRow)
    QML_VALUE_TYPE(mentionSuggestionRow)
    QML_UNCREATABLE("Made by the mention panel's model")
};

struct ReactionChoiceQml
{
    Q_GADGET
    QML_FOREIGN(ReactionChoice)
    QML_VALUE_TYPE(reactionChoice)
    QML_UNCREATABLE("Made by the conversation model")
};

struct PhotoCommentRowQml
{
    Q_GADGET
    QML_FOREIGN(PhotoCommentRow)
    QML_VALUE_TYPE(photoCommentRow)
    QML_UNCREATABLE("Made by the photo page's model")
};

struct SidebarSectionRowQml
{
    Q_GADGET
    QML_FOREIGN(SidebarSectionRow)
    QML_VALUE_TYPE(sidebarSectionRow)
    QML_UNCREATABLE("Made by the sidebar")
};

struct PhotoCellQml
{
    Q_GADGET
    QML_FOREIGN(PhotoCell)
    QML_VALUE_TYPE(photoCell)
    QML_UNCREATABLE("Made by the photo grid's rows")
};

struct ContinueWatchingTileQml
{
    Q_GADGET
    QML_FOREIGN(ContinueWatchingTile)
    QML_VALUE_TYPE(continueWatchingTile)
    QML_UNCREATABLE("Made by the sidebar model")
};

struct DiscussionPreviewQml
{
    Q_GADGET
    QML_FOREIGN(DiscussionPreview)
    QML_VALUE_TYPE(discussionPreview)
    QML_UNCREATABLE("Made by the player page")
};

// An element and not a value: QML keeps a pointer to one living object. The episode page owns it,
// so the pointer must not be used after that page's model is gone.
struct EpisodeCommentListModelQml
{
    Q_GADGET
    QML_FOREIGN(EpisodeCommentListModel)
    QML_NAMED_ELEMENT(EpisodeCommentListModel)
    QML_UNCREATABLE("Owned by the episode page")
};

// One model for each band page, so state kept in it is not found again on another page, even one
// for the same band.
struct BandDetailViewModelQml
{
    Q_GADGET
    QML_FOREIGN(BandDetailViewModel)
    QML_NAMED_ELEMENT(BandDetailViewModel)
    QML_UNCREATABLE("Made by the app object for each band page")
};

// Made for each button, not for each screen, so a page with several follow buttons holds several
// of these side by side.
struct FollowButtonModelQml
{
    Q_GADGET
    QML_FOREIGN(FollowButtonModel)
    QML_NAMED_ELEMENT(FollowButtonModel)
    QML_UNCREATABLE("Made by the app object for each follow button")
};

struct SearchViewModelQml
{
    Q_GADGET
    QML_FOREIGN(SearchViewModel)
    QML_NAMED_ELEMENT(SearchViewModel)
    QML_UNCREATABLE("Made by the app object for each search screen")
};

// QML reaches this list through the screen model that owns it, whereas BandListViewModel below is
// handed out by the app object itself.
struct BandListModelQml
{
    Q_GADGET
    QML_FOREIGN(BandListModel)
    QML_NAMED_ELEMENT(BandListModel)
    QML_UNCREATABLE("Owned by a screen model")
};

struct BandListViewModelQml
{
    Q_GADGET
    QML_FOREIGN(BandListViewModel)
    QML_NAMED_ELEMENT(BandListViewModel)
    QML_UNCREATABLE("Made by the app object for each band directory")
};

struct GuestDetailViewModelQml
{
    Q_GADGET
    QML_FOREIGN(GuestDetailViewModel)
    QML_NAMED_ELEMENT(GuestDetailViewModel)
    QML_UNCREATABLE("Made by the app object for each guest page")
};

struct PageCommentsViewModelQml
{
    Q_GADGET
    QML_FOREIGN(PageCommentsViewModel)
    QML_NAMED_ELEMENT(PageCommentsViewModel)
    QML_UNCREATABLE("Made by the app object for each comment section")
};

// This class too has no include of its own name and depends on another header to bring it in. Its
// owner is a comment section, so a page with two sections has two lists.
struct PageCommentListModelQml
{
    Q_GADGET
    QML_FOREIGN(PageCommentListModel)
    QML_NAMED_ELEMENT(PageCommentListModel)
    QML_UNCREATABLE("Owned by a comment section")
};

struct GuestListModelQml
{
    Q_GADGET
    QML_FOREIGN(GuestListModel)
    QML_NAMED_ELEMENT(GuestListModel)
    QML_UNCREATABLE("Owned by a screen model")
};

struct GuestListViewModelQml
{
    Q_GADGET
    QML_FOREIGN(GuestListViewModel)
    QML_NAMED_ELEMENT(GuestListViewModel)
    QML_UNCREATABLE("Made by the app object for each guest directory")
};

struct SitePageModelQml
{
    Q_GADGET
    QML_FOREIGN(SitePageModel)
    QML_NAMED_ELEMENT(SitePageModel)
    QML_UNCREATABLE("Made by the app object for each site page")
};

struct EpisodeListModelQml
{
    Q_GADGET
    QML_FOREIGN(EpisodeListModel)
    QML_NAMED_ELEMENT(EpisodeListModel)
    QML_UNCREATABLE("Owned by a screen model")
};

// Belongs to the home screen's model and is reached through it, so QML should not keep a section
// longer than that model.
struct HomeSectionModelQml
{
    Q_GADGET
    QML_FOREIGN(HomeSectionModel)
    QML_NAMED_ELEMENT(HomeSectionModel)
    QML_UNCREATABLE("Owned by the home screen's model")
};

struct HomeViewModelQml
{
    Q_GADGET
    QML_FOREIGN(HomeViewModel)
    QML_NAMED_ELEMENT(HomeViewModel)
    QML_UNCREATABLE("Made by the app object for the Home tab")
};

struct EpisodesViewModelQml
{
    Q_GADGET
    QML_FOREIGN(EpisodesViewModel)
    QML_NAMED_ELEMENT(EpisodesViewModel)
    QML_UNCREATABLE("Made by the app object for each episode grid")
};

// Ownership has two levels: the player page makes a thread model for each mirrored comment, and
// that thread owns this list of replies. When a thread goes, its list goes with it.
struct ExternalCommentReplyListModelQml
{
    Q_GADGET
    QML_FOREIGN(ExternalCommentReplyListModel)
    QML_NAMED_ELEMENT(ExternalCommentReplyListModel)
    QML_UNCREATABLE("Owned by a reply thread")
};

struct ExternalCommentReplyThreadModelQml
{
    Q_GADGET
    QML_FOREIGN(ExternalCommentReplyThreadModel)
    QML_NAMED_ELEMENT(ExternalCommentReplyThreadModel)
    QML_UNCREATABLE("Made by the player page for each mirrored comment")
};

// A value type among element wrappers. The order of the wrappers has no effect, because each one
// registers independently of the others.
struct MemberCardQml
{
    Q_GADGET
    QML_FOREIGN(MemberCard)
    QML_VALUE_TYPE(memberCard)
    QML_UNCREATABLE("Made by the sidebar model")
};

struct MemberCardBadgeQml
{
    Q_GADGET
    QML_FOREIGN(MemberCardBadge)
    QML_VALUE_TYPE(memberCardBadge)
    QML_UNCREATABLE("Made by the sidebar model")
};

// The gallery makes this one, not the app object, so QML gets it from the gallery's model when a
// photo is opened.
struct PhotoDetailViewModelQml
{
    Q_GADGET
    QML_FOREIGN(PhotoDetailViewModel)
    QML_NAMED_ELEMENT(PhotoDetailViewModel)
    QML_UNCREATABLE("Made by the photo gallery for the photo it opens")
};

struct PhotoListModelQml
{
    Q_GADGET
    QML_FOREIGN(PhotoListModel)
    QML_NAMED_ELEMENT(PhotoListModel)
    QML_UNCREATABLE("Owned by a screen model")
};

// A separate type from PhotoListModel above, so a property declared with one of the two names does
// not accept the other.
struct PhotoRowModelQml
{
    Q_GADGET
    QML_FOREIGN(PhotoRowModel)
    QML_NAMED_ELEMENT(PhotoRowModel)
    QML_UNCREATABLE("Owned by a screen model")
};

struct PhotosViewModelQml
{
    Q_GADGET
    QML_FOREIGN(PhotosViewModel)
    QML_NAMED_ELEMENT(PhotosViewModel)
    QML_UNCREATABLE("Made by the app object for each photo gallery")
};

struct PlayerViewModelQml
{
    Q_GADGET
    QML_FOREIGN(PlayerViewModel)
    QML_NAMED_ELEMENT(PlayerViewModel)
    QML_UNCREATABLE("Made by the app object for each episode page")
};

struct ProfileViewModelQml
{
    Q_GADGET
    QML_FOREIGN(ProfileViewModel)
    QML_NAMED_ELEMENT(ProfileViewModel)
    QML_UNCREATABLE("Made by the app object for each profile sheet")
};

// Produces the member card, its badge, the continue-watching tile and the row state, so a change
// to those value types starts in this class.
struct SidebarModelQml
{
    Q_GADGET
    QML_FOREIGN(SidebarModel)
    QML_NAMED_ELEMENT(SidebarModel)
    QML_UNCREATABLE("Created by the app object")
};

struct SidebarRowStateQml
{
    Q_GADGET
    QML_FOREIGN(SidebarRowState)
    QML_VALUE_TYPE(sidebarRowState)
    QML_UNCREATABLE("Made by the sidebar model")
};

namespace SidebarTabQml {
// A namespace has no instances, so it takes the namespace forms of the macros: Q_NAMESPACE in
// place of Q_GADGET and QML_FOREIGN_NAMESPACE in place of QML_FOREIGN. QML then reads the enum
// values that SidebarTab registers through that name.
Q_NAMESPACE
QML_FOREIGN_NAMESPACE(SidebarTab)
QML_NAMED_ELEMENT(SidebarTab)
} // namespace SidebarTabQml

// A registered namespace offers QML enums but no functions to call. Callable members need an
// object, here a singleton with its own name beside SidebarTab.
struct SidebarTabInfoQml
{
    Q_GADGET
    QML_FOREIGN(SidebarTabInfo)
    QML_NAMED_ELEMENT(SidebarTabInfo)
    QML_SINGLETON
};

struct SignInModelQml
{
    Q_GADGET
    QML_FOREIGN(SignInModel)
    QML_NAMED_ELEMENT(SignInModel)
    QML_UNCREATABLE("Created by the app object")
};

// The one type in this section that QML creates for itself, so its C++ class must keep a
// constructor callable without arguments. Each declaration gets its own coordinator.
struct YouTubePlayerCoordinatorQml
{
    Q_GADGET
    QML_FOREIGN(YouTubePlayerCoordinator)
    QML_NAMED_ELEMENT(YouTubePlayerCoordinator)
};

struct TopicListModelQml
{
    Q_GADGET
    QML_FOREIGN(TopicListModel)
    QML_NAMED_ELEMENT(TopicListModel)
    QML_UNCREATABLE("Owned by a screen model")
};

struct TopicCommentListModelQml
{
    Q_GADGET
    QML_FOREIGN(TopicCommentListModel)
    QML_NAMED_ELEMENT(TopicCommentListModel)
    QML_UNCREATABLE("Owned by a screen model")
};

// Handed out for each topic page, while the comment list above belongs to a screen model; QML
// takes the first from the app object and the second from its owner.
struct TopicDetailViewModelQml
{
    Q_GADGET
    QML_FOREIGN(TopicDetailViewModel)
    QML_NAMED_ELEMENT(TopicDetailViewModel)
    QML_UNCREATABLE("Made by the app object for each topic page")
};

struct VazaVarViewModelQml
{
    Q_GADGET
    QML_FOREIGN(VazaVarViewModel)
    QML_NAMED_ELEMENT(VazaVarViewModel)
    QML_UNCREATABLE("Made by the app object for each topic list")
};

struct ConversationListModelQml
{
    Q_GADGET
    QML_FOREIGN(ConversationListModel)
    QML_NAMED_ELEMENT(ConversationListModel)
    QML_UNCREATABLE("Owned by the messages screen's model")
};

// Owned by one thread's model, so the messages of two conversations do not share a list.
struct MessageListModelQml
{
    Q_GADGET
    QML_FOREIGN(MessageListModel)
    QML_NAMED_ELEMENT(MessageListModel)
    QML_UNCREATABLE("Owned by a thread's model")
};

struct MessagesViewModelQml
{
    Q_GADGET
    QML_FOREIGN(MessagesViewModel)
    QML_NAMED_ELEMENT(MessagesViewModel)
    QML_UNCREATABLE("Made by the app object for each messages screen")
};

// Tied to the selected partner, so a new selection can bring a different object. Bindings that go
// through the messages model follow such a change; a stored pointer does not.
struct ThreadViewModelQml
{
    Q_GADGET
    QML_FOREIGN(ThreadViewModel)
    QML_NAMED_ELEMENT(ThreadViewModel)
    QML_UNCREATABLE("Made by the messages screen's model for the selected partner")
};

// Comes from the screen that asks for a handle, so QML looks for it on that screen's model and not
// on the app object.
struct HandleClaimViewModelQml
{
    Q_GADGET
    QML_FOREIGN(HandleClaimViewModel)
    QML_NAMED_ELEMENT(HandleClaimViewModel)
    QML_UNCREATABLE("Made by the screen that asks for a handle")
};

struct CreateTopicViewModelQml
{
    Q_GADGET
    QML_FOREIGN(CreateTopicViewModel)
    QML_NAMED_ELEMENT(CreateTopicViewModel)
    QML_UNCREATABLE("Made by the screen that opens the composer")
};

struct PhotoPickerQml
{
    Q_GADGET
    QML_FOREIGN(PhotoPicker)
    QML_NAMED_ELEMENT(PhotoPicker)
    QML_UNCREATABLE("Owned by a screen model")
};

// Owned by the screen model it helps; the suggestion rows it offers are the value type
// mentionSuggestionRow registered above.
struct MentionAutocompleteModelQml
{
    Q_GADGET
    QML_FOREIGN(MentionAutocompleteModel)
    QML_NAMED_ELEMENT(MentionAutocompleteModel)
    QML_UNCREATABLE("Owned by a screen model")
};

struct NotificationListModelQml
{
    Q_GADGET
    QML_FOREIGN(NotificationListModel)
    QML_NAMED_ELEMENT(NotificationListModel)
    QML_UNCREATABLE("Owned by a screen model")
};

struct NotificationSettingsModelQml
{
    Q_GADGET
    QML_FOREIGN(NotificationSettingsModel)
    QML_NAMED_ELEMENT(NotificationSettingsModel)
    QML_UNCREATABLE("Made by the app object for each settings sheet")
};

// Separate from NotificationSettingsModel above: one is made for a list, the other for a settings
// sheet, and neither can stand in for the other in a typed property.
struct NotificationsViewModelQml
{
    Q_GADGET
    QML_FOREIGN(NotificationsViewModel)
    QML_NAMED_ELEMENT(NotificationsViewModel)
    QML_UNCREATABLE("Made by the app object for each notification list")
};

struct UserProfileViewModelQml
{
    Q_GADGET
    QML_FOREIGN(UserProfileViewModel)
    QML_NAMED_ELEMENT(UserProfileViewModel)
    QML_UNCREATABLE("Made by the app object for each member profile")
};

// A new type is added in the same way: include its header above, choose a value type or an
// element, give the QML name, and add an uncreatable reason when only C++ may make it.
struct SettingsViewModelQml
{
    Q_GADGET
    QML_FOREIGN(SettingsViewModel)
    QML_NAMED_ELEMENT(SettingsViewModel)
    QML_UNCREATABLE("Made by the app object for each settings sheet")
};
