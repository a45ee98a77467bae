#pragma once

#include "APIClient.h"
#include "AuthStore.h"
#include "BandAlbum.h"
#include "BandDetail.h"
#include "DetailCards.h"
#include "DetailLoadState.h"
#include "TaskKeeper.h"

#include <QObject>
#include <QPointer>
#include <QUrl>
#include <QVariant>
#include <QtQml/qqmlregistration.h>
#include <optional>
#include <qcorotask.h>

// The band page of one slug. A new slug reloads the page shown, which keeps the previous band
// on screen until the new record arrives. The band and album loads are keyed by the slug: a
// reply for a slug no longer shown applies nothing, flags included. "Retry" reloads the band
// alone and runs to its end even when the page goes.
class BandDetailViewModel : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the app object for each band page")
    Q_PROPERTY(QString bandSlug READ bandSlug WRITE setBandSlug NOTIFY bandSlugChanged)
    Q_PROPERTY(bool isLoading READ isLoading NOTIFY stateChanged)
    Q_PROPERTY(QString errorMessage READ errorMessageText NOTIFY stateChanged)
    Q_PROPERTY(DisplayState displayState READ displayState NOTIFY stateChanged)
    // A double for QML, which has no 64-bit integer.
    Q_PROPERTY(double bandId READ bandIdValue NOTIFY bandChanged)
    Q_PROPERTY(QString name READ name NOTIFY bandChanged)
    Q_PROPERTY(QVariant genre READ genre NOTIFY bandChanged) // null when absent
    Q_PROPERTY(QVariant era READ era NOTIFY bandChanged)
    Q_PROPERTY(QString episodeCountText READ episodeCountText NOTIFY bandChanged)
    Q_PROPERTY(QUrl heroURL READ heroURL NOTIFY bandChanged)
    Q_PROPERTY(QString bandLink READ bandLink NOTIFY bandChanged) // empty: no share control
    Q_PROPERTY(QList<BandStatCell> statCells READ statCells NOTIFY bandChanged)
    Q_PROPERTY(QString bio READ bio NOTIFY bandChanged)
    Q_PROPERTY(QList<EpisodeCard> episodes READ episodes NOTIFY bandChanged)
    Q_PROPERTY(QList<RelatedBandCard> relatedBands READ relatedBands NOTIFY bandChanged)
    Q_PROPERTY(QList<BandTopicCard> topics READ topics NOTIFY bandChanged)
    Q_PROPERTY(QList<AlbumCard> albums READ albumList NOTIFY albumsChanged)
public:
    enum DisplayState { Loading, Failed, Content, Waiting };
    Q_ENUM(DisplayState)

    BandDetailViewModel(APIClient *client, AuthStore *authStore, QUrl siteBaseURL, QObject *parent = nullptr);

    QString bandSlug() const { return m_bandSlug; }
    void setBandSlug(const QString &slug);
    bool isLoading() const { return m_load.isLoading(); }
    std::optional<QString> errorMessage() const { return m_load.errorMessage(); }
    DisplayState displayState() const;
    const std::optional<BandDetail> &band() const { return m_band; }
    const QList<BandAlbum> &albums() const { return m_albums; }

    qint64 bandId() const { return m_band ? m_band->id : 0; }
    double bandIdValue() const { return double(bandId()); }
    QString name() const { return m_band ? m_band->name : QString(); }
    QVariant genre() const;
    QVariant era() const;
    QString episodeCountText() const;
    QUrl heroURL() const;
    QString bandLink() const;
    QList<BandStatCell> statCells() const;
    QString bio() const { return m_band ? m_band->bio.value_or(QString()) : QString(); }
    QList<EpisodeCard> episodes() const;
    QList<RelatedBandCard> relatedBands() const;
    QList<BandTopicCard> topics() const;
    QList<AlbumCard> albumList() const;

    // Views and fires: "%.1fM" from 1,000,000, "%.1fK" from 1,000, else the plain number.
    static QString compactNumber(qint64 number);
    // The statistics cells, value and label, left to right; none without statistics.
    static QList<QPair<QString, QString>> statCells(const BandDetail &band);

    // The page came on screen: the band and its albums.
    Q_INVOKABLE void appear();
    // The page has gone: its loads stop; "Retry" runs to its end.
    void retire();
    Q_INVOKABLE void retry();
    Q_INVOKABLE void back() { Q_EMIT backRequested(); }
    Q_INVOKABLE void selectEpisode(int index);
    Q_INVOKABLE void selectRelatedBand(const QString &slug) { Q_EMIT bandSelected(slug); }

Q_SIGNALS:
    void bandSlugChanged();
    void stateChanged();
    void bandChanged();
    void albumsChanged();
    void backRequested();
    void videoSelected(const Video &video);
    void bandSelected(const QString &slug);

private:
    void loadAll();
    QCoro::Task<BandDetailResponse> requestBand(const QString &slug);
    QCoro::Task<void> loadBand(QString slug, quint64 generation);
    QCoro::Task<void> loadAlbums(QString slug, quint64 generation);
    QString errorMessageText() const { return m_load.errorMessageText(); }

    QPointer<APIClient> m_client;
    QPointer<AuthStore> m_authStore;
    QUrl m_siteBaseURL;
    QString m_bandSlug;
    bool m_shown = false;
    std::optional<BandDetail> m_band;
    QList<BandAlbum> m_albums;
    // Loads bound to the page apply only while theirs is the latest; "Retry" only while its
    // slug is still the page's.
    DetailLoadState m_load{this, [this] { Q_EMIT stateChanged(); }};
    quint64 m_albumGeneration = 0;
    TaskKeeper m_tasks{this};
};
