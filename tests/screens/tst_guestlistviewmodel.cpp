// The guest directory's model against a loopback site: the one request, the ranking, the
// honorary members, the local filter, stale replies and the rows' links.
#include "APIClient.h"
#include "Clock.h"
#include "FakeSite.h"
#include "GuestListViewModel.h"
#include "LinkOpener.h"
#include "Quiet.h"

#include <QAbstractItemModelTester>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QSignalSpy>
#include <QtTest>

namespace {

// The slug is the lower-cased name with hyphens for spaces, so "Milo Hart" becomes "milo-hart".
// isDog is a raw JSON value so that a guest can carry it as a number or as a boolean; the sample
// uses both forms, and both have to be read as honorary.
QJsonObject guest(int id, const QString &name, int episodes, QJsonValue isDog = 0)
{
    return {{"id", id},
            {"name", name},
            {"slug", name.toLower().replace(' ', '-')},
            {"episode_count", episodes},
            {"is_dog", isDog}};
}

// The envelope claims three pages and 250 guests whatever the array holds, so a model that
// followed the page count would show up as extra requests.
QByteArray directory(const QJsonArray &guests)
{
    return QJsonDocument(QJsonObject{{"guests", guests}, {"page", 1}, {"pages", 3}, {"total", 250}})
        .toJson(QJsonDocument::Compact);
}

// Guests 1, 4 and 8 tie on three episodes to show that ties keep the reply's order. Biscuit's five
// would take rank 3 if dogs were counted.
const QJsonArray sample{
    guest(1, "Milo Hart", 3),   guest(2, "Dana Reyes", 8),  guest(3, "Biscuit", 5, 1),
    guest(4, "Zoë Quinn", 3),   guest(5, "Sam Okafor", 1),  guest(6, "Pepper", 2, true),
    guest(7, "Tess Marlow", 6), guest(8, "Jonah Birch", 3),
};

} // namespace

// QtTest runs init() and cleanup() around each test function and each data row, so every case
// starts with its own site, client and clock.
class TestGuestListViewModel : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();
    void loadsOnePageRanked();
    void keepsTheFirstHundredOfTheReply();
    void filter_data();
    void filter();
    void failuresAndRetry();
    void retiredModelLivesForItsRetry();
    void rowsAndLinks();

private:
    std::unique_ptr<GuestListViewModel> makeModel();
    // The rows as shown, each as its rank and name, such as "1 Dana Reyes", or with a star when
    // the rank is 0, such as "* Biscuit". One comparison then checks order, ranks and filter
    // together.
    QStringList names(const GuestListViewModel &model) const;

    std::unique_ptr<FakeSite> m_site;
    std::unique_ptr<QNetworkAccessManager> m_nam;
    std::unique_ptr<APIClient> m_client;
    std::unique_ptr<ManualClock> m_clock;
};

void TestGuestListViewModel::init()
{
    m_site = std::make_unique<FakeSite>();
    QVERIFY(m_site->start());
    // The standing answer for every test. A test can replace it with setReply(), or put a single
    // answer ahead of it with queueReply().
    m_site->setReply("GET", "/api/guests.php", FakeReply::json(directory(sample)));
    m_nam = std::make_unique<QNetworkAccessManager>();
    m_clock = std::make_unique<ManualClock>();
    m_client =
        std::make_unique<APIClient>(m_site->apiBaseUrl(), "key", m_nam.get(), TokenProvider{}, m_clock.get());
}

void TestGuestListViewModel::cleanup()
{
    // The client was given raw pointers to the network manager and the clock, so it goes first;
    // those two stay until the next init() replaces them.
    m_client.reset();
    m_site.reset();
}

std::unique_ptr<GuestListViewModel> TestGuestListViewModel::makeModel()
{
    // The site address for links differs from the loopback API address, so a link built from the
    // wrong one would fail rowsAndLinks().
    auto model = std::make_unique<GuestListViewModel>(m_client.get(), QUrl("https://velmora.example"));
    // The tester checks the list's signals and indexes on each change and reports a breach as a
    // test failure. The model is its parent and deletes it.
    new QAbstractItemModelTester(model->guestList(), QAbstractItemModelTester::FailureReportingMode::QtTest,
                                 model.get());
    return model;
}

QStringList TestGuestListViewModel::names(const GuestListViewModel &model) const
{
    QStringList out;
    GuestListModel *list = model.guestList();
    for (int row = 0; row < list->rowCount(); ++row) {
        const QModelIndex index = list->index(row);
        const int rank = list->data(index, GuestListModel::RankRole).toInt();
        out << (rank ? QString::number(rank) + " " : QString("* ")) +
                   list->data(index, GuestListModel::NameRole).toString();
    }
    return out;
}

void TestGuestListViewModel::loadsOnePageRanked()
{
    auto model = makeModel();
    // Before the load starts: neither loading nor failed, so the empty state.
    QCOMPARE(model->displayState(), GuestListViewModel::Empty);
    // The load has to start inside appear(): the state is compared before the event loop runs
    // again.
    model->appear();
    QCOMPARE(model->displayState(), GuestListViewModel::Loading);
    QTRY_VERIFY(!model->isLoading());
    QCOMPARE(model->displayState(), GuestListViewModel::List);
    // Most episodes first, equal counts in the reply's order; the dogs apart, unranked.
    QCOMPARE(names(*model), (QStringList{"1 Dana Reyes", "2 Tess Marlow", "3 Milo Hart", "4 Zoë Quinn",
                                         "5 Jonah Birch", "6 Sam Okafor", "* Biscuit", "* Pepper"}));
    // Eight guests less the two dogs.
    QCOMPARE(model->guestList()->rankedCount(), 6);

    const QList<RecordedRequest> requests = m_site->requests("GET", "/api/guests.php");
    // One request, although the reply speaks of three pages.
    QCOMPARE(requests.size(), 1);
    QCOMPARE(requests.first().query, (QMap<QString, QString>{{"page", "1"}, {"limit", "100"}}));
    QVERIFY(requests.first().header("Authorization").isNull());

    // Row 5 is Sam Okafor, the last ranked guest; row 6 is Biscuit, the first honorary one.
    GuestListModel *list = model->guestList();
    QCOMPARE(list->data(list->index(5), GuestListModel::EpisodesTextRole).toString(), "1 episodes");
    QCOMPARE(list->data(list->index(6), GuestListModel::HonoraryRole).toBool(), true);
}

// A site that answers with more than the page asked for: the first hundred it sent, ranked
// among themselves, and none of the rest, however many episodes they have.
void TestGuestListViewModel::keepsTheFirstHundredOfTheReply()
{
    // Episode counts rise with the id, so the guests past the hundredth are the ones that would
    // lead the ranking if they were kept.
    QJsonArray many;
    for (int id = 1; id <= 150; ++id)
        many.append(guest(id, QStringLiteral("Guest %1").arg(id), id));
    m_site->setReply("GET", "/api/guests.php", FakeReply::json(directory(many)));
    auto model = makeModel();
    model->appear();
    QTRY_VERIFY(!model->isLoading());
    const QStringList shown = names(*model);
    QCOMPARE(shown.size(), 100);
    // The cut comes before the sort: of guests 1 to 100, number 100 has the most episodes. Sorting
    // first would put Guest 150 here.
    QCOMPARE(shown.first(), "1 Guest 100");
    QCOMPARE(shown.last(), "100 Guest 1");
    // "Guest 150" contains this text too, so a single match shows that it was dropped and not just
    // hidden.
    model->setSearchText("Guest 15");
    QCOMPARE(names(*model), QStringList{"1 Guest 15"});
}

void TestGuestListViewModel::filter_data()
{
    QTest::addColumn<QString>("search");
    QTest::addColumn<QStringList>("expected");
    QTest::newRow("spaces only: everyone")
        << "  \t" << QStringList{"1 Dana Reyes",  "2 Tess Marlow", "3 Milo Hart", "4 Zoë Quinn",
                                 "5 Jonah Birch", "6 Sam Okafor",  "* Biscuit",   "* Pepper"};
    // The leading space is trimmed and case is ignored. Tess Marlow is second in the full list but
    // first among the matches, so ranks are counted again after filtering.
    QTest::newRow("ranks over the matches") << " MAR" << QStringList{"1 Tess Marlow"};
    QTest::newRow("substring, any case")
        << "o" << QStringList{"1 Tess Marlow", "2 Milo Hart", "3 Zoë Quinn", "4 Jonah Birch", "5 Sam Okafor"};
    QTest::newRow("only honorary members") << "PEP" << QStringList{"* Pepper"};
    QTest::newRow("accents are not folded") << "zoe" << QStringList{};
    QTest::newRow("accented query") << "ZOË" << QStringList{"1 Zoë Quinn"};
    // Unlike the spaces and tab above, the line break stays part of the query, and no name
    // contains it.
    QTest::newRow("a line break is not trimmed") << "dana\n" << QStringList{};
}

void TestGuestListViewModel::filter()
{
    QFETCH(QString, search);
    QFETCH(QStringList, expected);
    auto model = makeModel();
    model->appear();
    QTRY_VERIFY(!model->isLoading());
    model->setSearchText(search);
    QCOMPARE(names(*model), expected);
    QCOMPARE(model->displayState(),
             expected.isEmpty() ? GuestListViewModel::Empty : GuestListViewModel::List);
    QCOMPARE(m_site->requests().size(), 1); // filtering asks the site nothing
}

void TestGuestListViewModel::failuresAndRetry()
{
    auto model = makeModel();
    // The queued failure is used up by the first load, so the retry below gets the sample from
    // init().
    m_site->queueReply("GET", "/api/guests.php", FakeReply::json(R"({"ok":false,"error":"Nope"})"));
    model->appear();
    QTRY_VERIFY(!model->isLoading());
    QCOMPARE(model->displayState(), GuestListViewModel::Failed);
    QVERIFY(!model->errorMessage().value_or(QString()).isEmpty());

    model->retry();
    // The old error has to go as soon as the retry starts, before any answer.
    QCOMPARE(model->errorMessage(), std::nullopt);
    QTRY_VERIFY(!model->isLoading());
    QCOMPARE(model->guests().size(), 8);

    // A reply that does not decode, with guests listed: the list and the filter stay.
    model->setSearchText("a");
    m_site->queueReply("GET", "/api/guests.php", FakeReply::json(R"({"guests":[{"id":"x"}]})"));
    model->retry();
    QTRY_VERIFY(!model->isLoading());
    QVERIFY(model->errorMessage().has_value());
    // With guests already loaded, a failed load leaves the list on show; the first failure had
    // none and gave Failed.
    QCOMPARE(model->displayState(), GuestListViewModel::List);
    // guests() is the unfiltered set: "a" leaves five rows on show, but all eight guests are still
    // held.
    QCOMPARE(model->guests().size(), 8);
    QCOMPARE(model->searchText(), "a");
}

void TestGuestListViewModel::retiredModelLivesForItsRetry()
{
    // A plain pointer, because the model deletes itself after retire(); the QPointer turns null
    // when that happens.
    QPointer<GuestListViewModel> model =
        new GuestListViewModel(m_client.get(), QUrl("https://velmora.example"));
    m_site->queueReply("GET", "/api/guests.php",
                       FakeReply::json(directory({guest(9, "Late One", 1)})).held());
    model->appear();
    // The first request must have reached the site before retry(), or there would be no load in
    // flight to share.
    QTRY_COMPARE(m_site->heldCount(), 1);
    model->retry(); // the same request, shared: the "Retry" load is the latest
    model->retire();
    Quiet::watch();
    QVERIFY(model);
    QVERIFY(model->isLoading());
    // Stays -1 unless a state change reports a finished load, which tells "never applied" from
    // "applied with no guests".
    qsizetype applied = -1;
    connect(model, &GuestListViewModel::stateChanged, this, [&] {
        if (!model->isLoading())
            applied = model->guests().size();
    });
    m_site->releaseHeld();
    QTRY_VERIFY(!model); // gone once its last load has ended, having applied it
    QCOMPARE(applied, 1);
}

void TestGuestListViewModel::rowsAndLinks()
{
    auto model = makeModel();
    // Zero episodes puts this guest in row 1, below Milo Hart, and the insert replaces the slug
    // made from the name.
    QJsonObject odd = guest(10, "Odd", 0);
    odd.insert("slug", "a b<c");
    m_site->setReply("GET", "/api/guests.php", FakeReply::json(directory({guest(1, "Milo Hart", 3), odd})));
    model->appear();
    QTRY_VERIFY(!model->isLoading());
    QCOMPARE(model->guestLinkAt(0), "https://velmora.example/guests/milo-hart");
    QVERIFY(LinkOpener::canOpenLink(model->guestLinkAt(0)));
    // The slug goes into the link as it came, unescaped; refusing such a link is left to
    // LinkOpener.
    QCOMPARE(model->guestLinkAt(1), "https://velmora.example/guests/a b<c");
    QVERIFY(!LinkOpener::canOpenLink(model->guestLinkAt(1)));

    QSignalSpy selected(model.get(), &GuestListViewModel::guestSelected);
    model->setSearchText("odd");
    model->selectGuest(0); // the row as shown, not as loaded
    QCOMPARE(selected.size(), 1);
    // The signal carries the guest's slug. Row 0 of the unfiltered list would have given
    // "milo-hart".
    QCOMPARE(selected.first().at(0).toString(), "a b<c");
}

QTEST_MAIN(TestGuestListViewModel)
#include "tst_guestlistviewmodel.moc"
