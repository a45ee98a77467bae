#pragma once

#include "APIClient.h"
#include "CancelToken.h"
#include "Composer.h"
#include "FanPhoto.h"
#include "PhotoComment.h"
#include "TaskKeeper.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QUrl>
#include <QtQml/qqmlregistration.h>
#include <optional>
#include <qcorotask.h>

class AuthStore;
class FirestoreManager;

// A comment under a fan photo.
struct PhotoCommentRow
{
    Q_GADGET
    QML_VALUE_TYPE(photoCommentRow)
    QML_UNCREATABLE("Made by the photo page's model")
    Q_PROPERTY(qint64 commentId MEMBER commentId CONSTANT)
    Q_PROPERTY(QString author MEMBER author CONSTANT)
    Q_PROPERTY(QString createdAt MEMBER createdAt CONSTANT)
    Q_PROPERTY(QString body MEMBER body CONSTANT)
public:
    qint64 commentId = 0;
    QString author; // "Anonymous" without a name
    QString createdAt;
    QString body;

    bool operator==(const PhotoCommentRow &) const = default;
};

// The lightbox of one fan photo: stepping through the gallery's photos, the like, and the
// comments of the photo shown with their composer. The comment load belongs to the photo shown:
// a step cancels it, and a load that a step has overtaken applies nothing. A post finishes for
// the photo it was written under, whatever is shown by then.
class PhotoDetailViewModel : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the photo gallery for the photo it opens")
    Q_PROPERTY(int currentIndex READ currentIndex NOTIFY photoChanged)
    Q_PROPERTY(QString positionText READ positionText NOTIFY photoChanged)
    Q_PROPERTY(bool canGoPrevious READ canGoPrevious NOTIFY photoChanged)
    Q_PROPERTY(bool canGoNext READ canGoNext NOTIFY photoChanged)
    Q_PROPERTY(QUrl imageURL READ imageURL NOTIFY photoChanged)
    Q_PROPERTY(QString imageLink READ imageLink NOTIFY photoChanged) // empty: nothing to share
    Q_PROPERTY(QString uploaderName READ uploaderName NOTIFY photoChanged)
    Q_PROPERTY(QString uploadedAt READ uploadedAt NOTIFY photoChanged)
    Q_PROPERTY(QString viewsText READ viewsText NOTIFY photoChanged)
    Q_PROPERTY(QString caption READ caption NOTIFY photoChanged)
    Q_PROPERTY(bool isLiked READ isLiked NOTIFY likedChanged)
    Q_PROPERTY(bool isSignedIn READ isSignedIn NOTIFY signedInChanged)
    Q_PROPERTY(QList<PhotoCommentRow> comments READ commentRows NOTIFY commentsChanged)
    Q_PROPERTY(QString commentsHeading READ commentsHeading NOTIFY commentsChanged)
    Q_PROPERTY(bool isLoadingComments READ isLoadingComments NOTIFY commentsChanged)
    Q_PROPERTY(Composer *composer READ composer CONSTANT)
public:
    struct Dependencies
    {
        APIClient *client = nullptr;
        AuthStore *authStore = nullptr;
        FirestoreManager *firestore = nullptr;
        QUrl siteBaseURL;
    };

    PhotoDetailViewModel(const Dependencies &deps, FanPhoto initialPhoto, QList<FanPhoto> photos,
                         QObject *parent = nullptr);
    ~PhotoDetailViewModel() override;

    int currentIndex() const { return m_currentIndex; }
    // The photo at the index, or the opened one when the list does not reach it.
    FanPhoto currentPhoto() const;
    int photoCount() const { return int(m_photos.size()); }
    QString positionText() const; // "3 of 10", only for two photos or more
    bool canGoPrevious() const { return m_currentIndex > 0; }
    bool canGoNext() const { return m_currentIndex < m_photos.size() - 1; }
    QUrl imageURL() const;
    QString imageLink() const { return imageURL().toString(); }
    QString uploaderName() const;
    QString uploadedAt() const;
    QString viewsText() const;
    QString caption() const;
    bool isLiked() const;
    bool isSignedIn() const;

    const QList<PhotoComment> &comments() const { return m_comments; }
    QString commentsHeading() const;
    bool isLoadingComments() const { return m_isLoadingComments; }
    // The comment composer of the photo shown; another photo empties it.
    Composer *composer() const { return m_composer; }

    // The composer's text without spaces and tabs (every space separator) at its ends; line
    // breaks stay.
    static QString trimmedComment(const QString &text);

    // The lightbox came on screen: the comments of the photo it opened on.
    Q_INVOKABLE void appear();
    // The arrow keys and buttons: true when the key is the lightbox's, even at either end.
    Q_INVOKABLE bool goPrevious();
    Q_INVOKABLE bool goNext();
    Q_INVOKABLE void back();
    Q_INVOKABLE void toggleLike();
    Q_INVOKABLE void postComment();

Q_SIGNALS:
    void photoChanged();
    void likedChanged();
    void signedInChanged();
    void commentsChanged();
    void backRequested();

private:
    void step(int delta);
    void startCommentLoad();
    QCoro::Task<void> loadComments(CancelToken token);
    QCoro::Task<Composer::Outcome> sendComment(QString body);
    QList<PhotoCommentRow> commentRows() const;

    Dependencies m_deps;
    QPointer<APIClient> m_client;
    QPointer<AuthStore> m_authStore;
    QPointer<FirestoreManager> m_firestore;
    FanPhoto m_initialPhoto;
    QList<FanPhoto> m_photos;
    int m_currentIndex = 0;

    QList<PhotoComment> m_comments;
    bool m_isLoadingComments = false;
    CancelToken m_commentsToken;
    Composer *m_composer;
    TaskKeeper m_tasks{this};
};
