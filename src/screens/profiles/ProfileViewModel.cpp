/*
 * Loads the signed-in member's profile into editable texts and sends them back through separate
 * requests. The text saves share save(), while the avatar is read from disk, uploaded as a form
 * and followed by a fresh load. Each coroutine guards itself with a QPointer, because the model
 * can be destroyed while it waits. Edited texts are announced by fieldsChanged, and the loading
 * flag, messages and profile data by stateChanged.
 */
#include "ProfileViewModel.h"

#include "AppError.h"
#include "AuthStore.h"
#include "ChosenImage.h"
#include "Clock.h"
#include "DecodingError.h"
#include "GenericOKResponse.h"
#include "LinkOpener.h"
#include "MediaURL.h"
#include "MultipartFormData.h"
#include "SaveBioRequest.h"
#include "SaveDisplayNameRequest.h"
#include "SaveHandleRequest.h"
#include "SaveProfileFieldsRequest.h"
#include "TextTrim.h"
#include "UserProfileResponse.h"

#include <QFileInfo>

using namespace std::chrono_literals;

namespace {

constexpr auto kSuccessTime = 2s;

// Turns an empty text into nullopt, so that the request body can tell a blank field from a filled
// one.
std::optional<QString> unlessEmpty(const QString &text)
{
    return text.isEmpty() ? std::nullopt : std::optional<QString>(text);
}

// Built outside the coroutine: g++ 12 cannot put a braced list in a coroutine frame.
QueryItems profileQuery(const QString &uid)
{
    return {{QStringLiteral("uid"), uid}};
}

} // namespace

ProfileViewModel::ProfileViewModel(const Dependencies &deps, QObject *parent)
    : QObject(parent), m_deps(deps), m_client(deps.client), m_authStore(deps.authStore)
{
    // avatarURL() can fall back on the signed-in user's photo, so a change of user has to make
    // bindings read it again.
    if (m_authStore)
        connect(m_authStore, &AuthStore::userChanged, this, &ProfileViewModel::stateChanged);
}

void ProfileViewModel::setField(QString &field, const QString &text)
{
    // An unchanged text emits nothing, which keeps a control bound both ways from signalling in
    // circles.
    if (field == text)
        return;
    field = text;
    Q_EMIT fieldsChanged();
}

void ProfileViewModel::setDisplayName(const QString &text)
{
    setField(m_displayName, text);
}

void ProfileViewModel::setHandle(const QString &text)
{
    setField(m_handle, text);
}

void ProfileViewModel::setBio(const QString &text)
{
    setField(m_bio, text);
}

void ProfileViewModel::setFavoriteBand(const QString &text)
{
    setField(m_favoriteBand, text);
}

void ProfileViewModel::setFavoriteGenre(const QString &text)
{
    setField(m_favoriteGenre, text);
}

QStringList ProfileViewModel::badgeLabels() const
{
    QStringList labels;
    if (m_profile)
        for (const Badge &badge : m_profile->badges)
            labels.append(badge.label);
    return labels;
}

QUrl ProfileViewModel::avatarURL() const
{
    // The profile's photo is tried first. If it is absent, empty or not resolved by mediaURL, the
    // URL stays empty and the signed-in user's photo takes its place.
    QUrl url;
    if (m_profile && m_profile->photoURL && !m_profile->photoURL->isEmpty())
        url = mediaURL(*m_profile->photoURL, m_deps.siteBaseURL).value_or(QUrl());
    if (url.isEmpty() && m_authStore && m_authStore->user())
        url = m_authStore->user()->photoURL;
    // Applied to whichever source was chosen; a URL that LinkOpener refuses becomes an empty one.
    return LinkOpener::canOpen(url) ? url : QUrl();
}

QString ProfileViewModel::loadErrorText(std::exception_ptr error)
{
    // Rethrowing is the way to get the concrete type back out of an exception_ptr. The pointer
    // must not be null, as rethrow_exception requires.
    try {
        std::rethrow_exception(error);
    } catch (const DecodingError &e) {
        switch (e.kind()) {
        case DecodingError::Kind::TypeMismatch:
            return QStringLiteral("Type: ") + e.expectedType() + QStringLiteral(" at ") + e.pathString();
        case DecodingError::Kind::ValueNotFound:
            return QStringLiteral("Null ") + e.expectedType() + QStringLiteral(" at ") + e.pathString();
        case DecodingError::Kind::KeyNotFound:
            return QStringLiteral("Missing: ") + e.missingKey();
        case DecodingError::Kind::DataCorrupted:
            return QStringLiteral("Corrupt at ") + e.pathString();
        }
        return e.description();
    } catch (...) {
        return errorDescription(std::current_exception());
    }
}

QString ProfileViewModel::avatarFileName(const QString &chosenPath)
{
    // suffix() is the part after the last dot, so "Photo.JPG" gives "avatar.jpg" and "me.old.png"
    // gives "avatar.png". A name without a dot gives "avatar." alone.
    return QStringLiteral("avatar.") + QFileInfo(chosenPath).suffix().toLower();
}

void ProfileViewModel::appear()
{
    m_tasks.start(load());
}

QCoro::Task<void> ProfileViewModel::load()
{
    if (!m_client || !m_authStore || !m_authStore->user())
        co_return;
    const QPointer<ProfileViewModel> self(this);
    // Copied before the wait, as the signed-in user may have changed by the time the reply
    // arrives.
    const QString uid = m_authStore->user()->uid;
    m_isLoading = true;
    Q_EMIT stateChanged();
    try {
        const QueryItems query = profileQuery(uid);
        auto request =
            m_client->get<UserProfileResponse>(QStringLiteral("vazavar/user-profile.php"), query, false);
        const UserProfileResponse reply = co_await request;
        if (!self)
            co_return;
        // Stored before the texts are filled, because p refers into the stored profile. No
        // co_await follows while p is in use, so another load cannot replace the profile
        // underneath it.
        m_profile = reply.profile;
        const UserProfile &p = *m_profile;
        // The profile's own name wins, then the signed-in user's name, which is looked up again
        // here since the store may have lost its user during the request. With neither, the text
        // is emptied.
        if (p.displayName && !p.displayName->isEmpty())
            m_displayName = *p.displayName;
        else if (m_authStore && m_authStore->user())
            m_displayName = m_authStore->user()->displayName;
        else
            m_displayName.clear();
        // A value the profile lacks becomes an empty text, so nothing from an earlier load
        // remains.
        m_handle = p.handle.value_or(QString());
        m_bio = p.bio.value_or(QString());
        m_favoriteBand = p.favoriteBand.value_or(QString());
        m_favoriteGenre = p.favoriteGenre.value_or(QString());
        Q_EMIT fieldsChanged();
    } catch (...) {
        if (!self)
            co_return;
        // Only the message is set: a profile and texts from an earlier load stay as they were.
        m_errorMessage = loadErrorText(std::current_exception());
    }
    m_isLoading = false;
    Q_EMIT stateChanged();
}

// The parameters are taken by value so that the coroutine frame owns them; references to the
// callers' temporaries would dangle after the first wait. The template can live in this source
// file because the functions that instantiate it are here too.
template <typename Body> QCoro::Task<void> ProfileViewModel::save(QString path, Body body, QString success)
{
    const QPointer<ProfileViewModel> self(this);
    // An old error goes away as soon as a new attempt starts, not when it ends.
    m_errorMessage.reset();
    Q_EMIT stateChanged();
    std::optional<QString> failure;
    try {
        // A lost client is turned into an exception, so it ends in the same failure message path
        // as a failed request.
        if (!m_client)
            throw CancelledError();
        auto request = m_client->post<GenericOKResponse>(path, body, true);
        const GenericOKResponse reply = co_await request;
        // A request can succeed and still carry a refusal. The site's own reason is shown when it
        // gives one, else the general text.
        if (reply.failed())
            failure = reply.error.value_or(QStringLiteral("Could not save"));
    } catch (...) {
        failure = errorDescription(std::current_exception());
    }
    if (!self)
        co_return;
    if (failure) {
        m_errorMessage = failure;
        Q_EMIT stateChanged();
    } else {
        showSuccess(success);
    }
}

void ProfileViewModel::saveDisplayName()
{
    // Only the sent copy is trimmed; the text in the sheet stays as typed. When nothing is left
    // after trimming, no request is made and no message appears.
    const QString name = trimBlanks(m_displayName);
    if (!name.isEmpty())
        m_tasks.start(save(QStringLiteral("save-display-name.php"), SaveDisplayNameRequest{name},
                           QStringLiteral("Name saved")));
}

void ProfileViewModel::saveHandle()
{
    const QString handle = trimBlanks(m_handle);
    if (!handle.isEmpty())
        m_tasks.start(save(QStringLiteral("vazavar/save-handle.php"), SaveHandleRequest{handle},
                           QStringLiteral("Handle saved")));
}

void ProfileViewModel::saveBio()
{
    // Unlike the name and the handle, an empty bio is sent, which lets the member clear it.
    m_tasks.start(save(QStringLiteral("vazavar/save-bio.php"), SaveBioRequest{m_bio.trimmed()},
                       QStringLiteral("Bio saved")));
}

void ProfileViewModel::saveProfileFields()
{
    // Both favourites travel in one request, so saving either also sends the current text of the
    // other.
    m_tasks.start(save(QStringLiteral("vazavar/save-profile-fields.php"),
                       SaveProfileFieldsRequest{unlessEmpty(m_favoriteBand), unlessEmpty(m_favoriteGenre)},
                       QStringLiteral("Profile saved")));
}

void ProfileViewModel::uploadAvatar(const QUrl &file)
{
    // A local file URL is turned into a plain path for the reader; any other URL is passed on as
    // its text.
    if (!file.isEmpty())
        m_tasks.start(sendAvatar(file.isLocalFile() ? file.toLocalFile() : file.toString()));
}

QCoro::Task<void> ProfileViewModel::sendAvatar(QString path)
{
    const QPointer<ProfileViewModel> self(this);
    m_errorMessage.reset();
    Q_EMIT stateChanged();
    std::optional<QString> failure;
    try {
        // Reading the file is a wait of its own, so the model has to be checked here as well as
        // after the upload.
        const QByteArray data = co_await readChosenImage(path);
        if (!self)
            co_return;
        if (!m_client)
            throw CancelledError();
        // A fixed name: the member's own file name never reaches the request.
        MultipartFormData form;
        // The form's file name and media type both derive from the chosen path, not from the data.
        form.append(QStringLiteral("avatar"), data, avatarFileName(path), chosenImageMediaType(path));
        auto request = m_client->upload<GenericOKResponse>(QStringLiteral("upload-avatar.php"), form, true);
        const GenericOKResponse reply = co_await request;
        if (reply.failed())
            failure = reply.error.value_or(QStringLiteral("Upload failed"));
    } catch (...) {
        failure = errorDescription(std::current_exception());
    }
    if (!self)
        co_return;
    if (failure) {
        m_errorMessage = failure;
        Q_EMIT stateChanged();
        co_return;
    }
    showSuccess(QStringLiteral("Avatar updated"));
    // The profile is fetched again so that avatarURL() can pick up the new photo.
    m_tasks.start(load());
}

void ProfileViewModel::showSuccess(const QString &text)
{
    // The message is set before its timer starts, and each call starts a timer of its own.
    m_successMessage = text;
    Q_EMIT stateChanged();
    m_tasks.start(clearSuccessLater());
}

QCoro::Task<void> ProfileViewModel::clearSuccessLater()
{
    // Never cancelled: it clears whatever confirmation shows when it ends.
    const QPointer<ProfileViewModel> self(this);
    Clock *clock = m_deps.clock;
    try {
        // With one confirmation at 0 s and another at 1.5 s, the first timer ends at 2 s and takes
        // the second one down after half a second. If the sleep throws, the wait ends early and
        // the message is still cleared.
        co_await clock->sleep(kSuccessTime);
    } catch (...) {
    }
    if (!self)
        co_return;
    m_successMessage.reset();
    Q_EMIT stateChanged();
}
