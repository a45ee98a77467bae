/*
 * Gives a fake web site its behaviour from a directory of sample JSON. install reads the sample
 * files and hands their arrays to the installers, which register handlers that filter, order and
 * page them for a request. The handlers keep their own copies of the data; what a run changes,
 * such as follows, comments, messages and reactions, sits in shared containers held by the
 * handlers that write and read it, while new ids come from file-wide counters. A reply filter
 * points picture addresses back to this site, and a fallback draws pictures and player pages for
 * paths under their prefixes.
 */
#include "SampleSite.h"

#include "FakeIdentityProviders.h"
#include "FakeSite.h"

#include <QBuffer>
#include <QCryptographicHash>
#include <QDateTime>
#include <QFile>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLinearGradient>
#include <QPainter>
#include <QRadialGradient>
#include <QSet>
#include <algorithm>
#include <memory>

namespace {

// A file that cannot be opened, broken JSON and a top-level array give the same empty object.
// Callers that go on to take an array out of it get an empty list, so an absent sample file shows
// as an endpoint without entries.
QJsonObject readObject(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QJsonDocument::fromJson(file.readAll()).object();
}

FakeReply jsonReply(const QJsonObject &o)
{
    return FakeReply::json(QJsonDocument(o).toJson(QJsonDocument::Compact));
}

FakeReply notFound()
{
    return FakeReply::json(R"({"ok":false,"error":"Not found"})", 404);
}

// Returns the first match, or an empty object that callers test with isEmpty(). Values are read as
// strings, so a numeric id does not match here; handlers for numeric ids turn the number into text
// themselves.
QJsonObject findBy(const QJsonArray &items, const QString &key, const QString &value)
{
    for (const QJsonValue &v : items)
        if (v.toObject().value(key).toString() == value)
            return v.toObject();
    return {};
}

// A key the object lacks stays absent in the result instead of turning up as null.
QJsonObject pick(const QJsonObject &o, const QStringList &keys)
{
    QJsonObject out;
    for (const QString &k : keys)
        if (o.contains(k))
            out.insert(k, o.value(k));
    return out;
}

// One page of `items` under `key`, by the request's "page" and "limit".
FakeReply pageOf(const QString &key, const QList<QJsonObject> &items, const RecordedRequest &r)
{
    // A value that is not a number reads as 0, and the lower bound of 1 lifts it, zero and
    // negatives alike. This keeps the division below from dividing by zero and the start index
    // from going negative.
    const qsizetype limit = std::max(1, r.query.value("limit", "24").toInt());
    const qsizetype page = std::max(1, r.query.value("page", "1").toInt());
    const qsizetype total = items.size();
    // Rounds up: 50 items at 24 a page give (50 + 23) / 24 = 3 pages. An empty list still counts
    // as one page.
    const qsizetype pages = std::max<qsizetype>(1, (total + limit - 1) / limit);
    QJsonArray slice;
    // Page 3 of those 50 items runs from index 48 to 49. A page past the end runs no iteration and
    // answers with an empty list, and has_more is then false.
    for (qsizetype i = (page - 1) * limit; i < std::min(total, page * limit); ++i)
        slice.append(items.at(i));
    return jsonReply(
        {{key, slice}, {"page", page}, {"pages", pages}, {"total", total}, {"has_more", page < pages}});
}

// An entry that is not an object becomes an empty one, so positions stay the same as in the array.
QList<QJsonObject> objects(const QJsonArray &items)
{
    QList<QJsonObject> out;
    for (const QJsonValue &v : items)
        out.append(v.toObject());
    return out;
}

// Stable, so equal values keep the order of the sample file and answers repeat from run to run. An
// entry without the key counts as 0 and sinks to the end.
void sortDescending(QList<QJsonObject> &items, const QString &key)
{
    std::stable_sort(items.begin(), items.end(), [&](const QJsonObject &a, const QJsonObject &b) {
        return a.value(key).toDouble() > b.value(key).toDouble();
    });
}

// An empty search lets the entry through, so handlers can pass the query value on without checking
// that it was sent.
bool matches(const QJsonObject &o, const QString &key, const QString &search)
{
    return search.isEmpty() || o.value(key).toString().contains(search, Qt::CaseInsensitive);
}

// The handler holds its own copy of the array because it runs long after this function has
// returned.
void installVideos(FakeSite &site, const QJsonArray &videos)
{
    site.setHandler("GET", "/api/videos.php", [videos](const RecordedRequest &r) {
        if (r.query.contains("id")) {
            // An id in the query asks for one episode, and the filters and paging are then
            // ignored.
            const QJsonObject video = findBy(videos, "id", r.query.value("id"));
            return video.isEmpty() ? notFound() : jsonReply({{"video", video}});
        }
        QList<QJsonObject> items;
        // The year is a prefix of the date text: "2024" matches a date that begins "2024-03".
        // Without a year the prefix is empty and does not narrow the list.
        for (const QJsonObject &v : objects(videos))
            if (matches(v, "title", r.query.value("search")) &&
                v.value("publishedAt").toString().startsWith(r.query.value("year")))
                items.append(v);
        // Another sort value, or none, leaves the catalogue order.
        if (r.query.value("sort") == "views")
            sortDescending(items, "viewCount");
        else if (r.query.value("sort") == "likes")
            sortDescending(items, "likeCount");
        return pageOf("videos", items, r);
    });
}

// Episodes that share a band with the one asked for, else its neighbours in the catalogue.
void installRelated(FakeSite &site, const QJsonArray &videos)
{
    site.setHandler("GET", "/api/related.php", [videos](const RecordedRequest &r) {
        const QList<QJsonObject> all = objects(videos);
        const QString id = r.query.value("videoId");
        // Stays -1 for an unknown id, which then gets an empty list and not an error.
        qsizetype at = -1;
        for (qsizetype i = 0; i < all.size(); ++i)
            if (all.at(i).value("id").toString() == id)
                at = i;
        QJsonArray related;
        if (at >= 0) {
            // Bands are compared by slug through a set, so it does not matter in which order two
            // episodes name them.
            QSet<QString> slugs;
            for (const QJsonValue &b : all.at(at).value("bands").toArray())
                slugs.insert(b.toObject().value("slug").toString());
            // Goes through the catalogue from the start and stops at six; the episode asked for
            // shares its own bands and must be left out by index.
            for (qsizetype i = 0; i < all.size() && related.size() < 6; ++i) {
                bool shares = false;
                for (const QJsonValue &b : all.at(i).value("bands").toArray())
                    shares = shares || slugs.contains(b.toObject().value("slug").toString());
                if (i != at && shares)
                    related.append(all.at(i));
            }
            // Tops a short list up to four. With no shared band these are the up to four episodes
            // that follow in the catalogue; with four or more found above, the loop does not run.
            for (qsizetype i = at + 1; i < all.size() && related.size() < 4; ++i)
                related.append(all.at(i));
        }
        return jsonReply({{"videos", related}});
    });
}

// The topic list, filtered ("category", "search", "hide_bots", "saved"), ordered ("sort") and
// paged; or the topics of one episode ("video_id"). The sample member has saved the first topic.
void installTopics(FakeSite &site, const QJsonObject &list)
{
    site.setHandler("GET", "/api/vazavar/topics.php", [list](const RecordedRequest &r) {
        const QList<QJsonObject> all = objects(list.value("topics").toArray());
        QList<QJsonObject> items;
        // An episode's topics come before the other filters, so a request with video_id ignores
        // category, search and sort. The uid branch below does the same for one author.
        if (r.query.contains("video_id")) {
            for (const QJsonObject &t : all)
                if (t.value("video_id").toString() == r.query.value("video_id"))
                    items.append(t);
            return pageOf("topics", items, r);
        }
        if (r.query.contains("uid")) {
            for (const QJsonObject &t : all)
                if (t.value("uid").toString() == r.query.value("uid"))
                    items.append(t);
            return pageOf("topics", items, r);
        }
        // The saved list belongs to a member, so it needs an Authorization header; its content is
        // not looked at. The plain list is open to everyone.
        if (r.query.contains("saved") && r.header("Authorization").isEmpty())
            return FakeReply::json(R"({"ok":false,"error":"Not signed in"})", 401);
        const QString category = r.query.value("category");
        const QString search = r.query.value("search").trimmed();
        for (const QJsonObject &t : all) {
            // A topic counts as a bot's through its flag or through a uid that begins with "bot".
            const bool bot = t.value("is_bot").toBool() || t.value("uid").toString().startsWith(u"bot");
            // Each test that applies must be passed. The first topic's id can be read here because
            // the loop runs just when the list has entries. The search is met by either the title
            // or the preview.
            if ((!category.isEmpty() && t.value("category").toString() != category) ||
                (r.query.contains("hide_bots") && bot) ||
                (r.query.contains("saved") && t.value("id") != all.constFirst().value("id")) ||
                !(matches(t, "title", search) || matches(t, "body_preview", search)))
                continue;
            items.append(t);
        }
        const QString sort = r.query.value("sort", "recent");
        // Compares the stored dates as text, newest first. That gives the order in time as long as
        // the dates share one format with the year first.
        const auto byText = [&](const QString &key) {
            std::stable_sort(items.begin(), items.end(), [&](const QJsonObject &a, const QJsonObject &b) {
                return a.value(key).toString() > b.value(key).toString();
            });
        };
        // The default, "recent", has no branch and so keeps the order of the sample file, as does
        // an unknown word.
        if (sort == u"new")
            byText("created_at");
        else if (sort == u"popular")
            sortDescending(items, "vote_score");
        else if (sort == u"hot")
            sortDescending(items, "comment_count");
        else if (sort == u"active")
            byText("last_activity_at");
        return pageOf("topics", items, r);
    });
}

// Topic pages and their comment threads by id: topic 101 is the sample reply file, the others
// and every thread come from samples/topic-pages.json.
void installTopicPages(FakeSite &site, const QJsonObject &topic101, const QJsonObject &pages)
{
    const QJsonArray others = pages.value("topics").toArray();
    site.setHandler("GET", "/api/vazavar/topic.php", [topic101, others](const RecordedRequest &r) {
        // A request without an id gets topic 101, and so does the comment handler below, so the
        // two agree.
        const QString id = r.query.value("id", "101");
        if (id == u"101")
            return jsonReply(topic101);
        // Ids are numbers in the file and text in the query, so the number is written out before
        // comparing.
        for (const QJsonValue &t : others)
            if (QString::number(t.toObject().value("id").toInteger()) == id)
                return jsonReply({{"topic", t}});
        return notFound();
    });
    // The threads are keyed by topic id. An unknown topic gives an empty first page here, whereas
    // the topic handler answers 404.
    const QJsonObject threads = pages.value("comments").toObject();
    site.setHandler("GET", "/api/vazavar/comments.php", [threads](const RecordedRequest &r) {
        return pageOf("comments", objects(threads.value(r.query.value("topic_id", "101")).toArray()), r);
    });
}

// Handles already taken, in any case.
const char *const takenHandles[] = {"riffwarden", "theomarsh", "admin", "vazavar"};

// The parts of a multipart body by name (file parts by their part name too).
QHash<QString, QByteArray> multipartFields(const RecordedRequest &r, int *fileCount)
{
    // Without a boundary in the header the result is empty, and createdTopic then answers that
    // title and body are required.
    QHash<QString, QByteArray> fields;
    const QByteArray type = r.header("Content-Type");
    const qsizetype at = type.indexOf("boundary=");
    if (at < 0)
        return fields;
    // Skips the nine characters of "boundary=" and takes the rest of the header, so the boundary
    // must come last and stand without quotes. In the body it carries two leading dashes.
    const QByteArray delimiter = "--" + type.mid(at + 9);
    qsizetype pos = r.body.indexOf(delimiter);
    while (pos >= 0) {
        // The 2 steps over the line break after the delimiter. After the closing delimiter it
        // steps over the two final dashes, no further delimiter is found, and the loop ends.
        const qsizetype start = pos + delimiter.size() + 2;
        const qsizetype next = r.body.indexOf(delimiter, start);
        if (next < 0)
            break;
        // The line break before the next delimiter belongs to the delimiter, so two bytes come off
        // the end. Without that each field would end in a stray line break.
        const QByteArray part = r.body.mid(start, next - start - 2);
        // An empty line parts the headers from the content, and the 4 added further down is the
        // length of that mark.
        const qsizetype split = part.indexOf("\r\n\r\n");
        const QByteArray head = part.left(split);
        const qsizetype nameAt = head.indexOf("name=\"");
        if (split >= 0 && nameAt >= 0) {
            // The 6 is the length of the mark that opens the name; the text up to the next quote
            // is the name. The first such mark in the headers is used, so the name must come
            // before the file name.
            const QByteArray name = head.mid(nameAt + 6, head.indexOf('"', nameAt + 6) - nameAt - 6);
            // A repeated name keeps the last part, so several photos sent under one name leave one
            // entry. This is why files are counted separately.
            fields.insert(QString::fromUtf8(name), part.mid(split + 4));
            if (fileCount && head.contains("filename="))
                ++*fileCount;
        }
        pos = next;
    }
    return fields;
}

// Raised before use, so the first new topic is 901. It belongs to the process and not to one site,
// so sites in the same run do not repeat an id.
qint64 lastTopicId = 900;

// The new topic as the site stores it, by the sample member.
FakeReply createdTopic(const RecordedRequest &r)
{
    // The sign-in check comes before the body is read, so an unsigned request gets 401 even when
    // its fields are incomplete.
    if (!r.hasHeader("Authorization"))
        return FakeReply::json(R"({"ok":false,"error":"Not signed in"})", 401);
    int photos = 0;
    const QHash<QString, QByteArray> fields = multipartFields(r, &photos);
    const QString title = QString::fromUtf8(fields.value("title"));
    const QString body = QString::fromUtf8(fields.value("body"));
    if (title.isEmpty() || body.isEmpty())
        return FakeReply::json(R"({"ok":false,"error":"Title and body are required"})", 400);
    const QString now = QDateTime::currentDateTimeUtc().toString(Qt::ISODate);
    // Built for the answer alone: the topic list keeps its own fixed copy, so the new topic does
    // not appear there. A body of 120 characters is its own preview, while one of 121 is cut and
    // marked as truncated.
    QJsonObject topic{{"id", ++lastTopicId},
                      {"uid", SampleSite::memberUid()},
                      {"category", QString::fromUtf8(fields.value("category"))},
                      {"handle", "riffwarden"},
                      {"display_name", "Mara Stone"},
                      {"photo_url", "/uploads/avatars/sample-member-1.jpg"},
                      {"title", title},
                      {"body_preview", body.left(120)},
                      {"body_truncated", body.size() > 120},
                      {"vote_score", 0},
                      {"comment_count", 0},
                      {"view_count", 0},
                      {"photo_count", photos},
                      {"created_at", now},
                      {"last_activity_at", now}};
    return jsonReply({{"ok", true}, {"topic", topic}});
}

void installForumMembers(FakeSite &site, const QJsonArray &members)
{
    site.setHandler("GET", "/api/vazavar/check-handle.php", [](const RecordedRequest &r) {
        if (!r.hasHeader("Authorization"))
            return FakeReply::json(R"({"ok":false,"error":"Not signed in"})", 401);
        const QString handle = r.query.value("handle");
        // Compares whole handles without regard to case: "Admin" is taken, "admin2" is free.
        bool taken = false;
        for (const char *t : takenHandles)
            taken = taken || handle.compare(QLatin1String(t), Qt::CaseInsensitive) == 0;
        return jsonReply({{"available", !taken}});
    });
    // Members whose handle or name starts with "q", in any case.
    site.setHandler("GET", "/api/vazavar/mention-search.php", [members](const RecordedRequest &r) {
        // Without a query the prefix is empty, and the whole list of members comes back.
        const QString q = r.query.value("q");
        QJsonArray users;
        for (const QJsonObject &m : objects(members))
            if (m.value("handle").toString().startsWith(q, Qt::CaseInsensitive) ||
                m.value("display_name").toString().startsWith(q, Qt::CaseInsensitive))
                users.append(m);
        return jsonReply({{"users", users}});
    });
    site.setHandler("POST", "/api/vazavar/create-topic.php", createdTopic);
}

// The sample photos, then older ones made up to fill a few pages, paged by "page" and "limit";
// the comments of one photo by "photo_id"; uploads acknowledged when they carry a "photo" part.
void installPhotos(FakeSite &site, const QJsonArray &samples, const QJsonArray &comments)
{
    // The samples stay in front and the made-up photos follow with falling ids, so page 1 begins
    // with the samples.
    QJsonArray photos = samples;
    const std::pair<QString, const char *> members[] = {{SampleSite::memberUid(), "Mara Stone"},
                                                        {QStringLiteral("sample-member-2"), "Theo Marsh"},
                                                        {QStringLiteral("sample-member-3"), nullptr}};
    const char *const captions[] = {"Encore", "", "Crowd surf", "Merch line", "Last song"};
    // Ids 57 down to 3 add 55 photos, more than one page at the default of 30.
    for (int id = 57; id > 2; --id) {
        const auto &member = members[id % 3];
        // Everything follows from the id, so runs agree. Id 57 belongs to the first member (57 % 3
        // = 0) and is dated 1 + 57 % 28 = 2, written "02". Days stay between 01 and 28, which
        // exist in March.
        QJsonObject photo{{"id", id},
                          {"uid", member.first},
                          {"thumbUrl", QString("/uploads/fan-photos/%1_thumb.jpg").arg(id)},
                          {"photoUrl", QString("/uploads/fan-photos/%1.jpg").arg(id)},
                          {"uploadedAt", QString("2024-03-%1 21:00:00").arg(1 + id % 28, 2, 10, QChar('0'))},
                          {"viewCount", id % 7}};
        // The third member has no name, so the field is left out of the reply and the name stays
        // unknown to the client.
        if (member.second)
            photo.insert("displayName", member.second);
        if (*captions[id % 5])
            photo.insert("caption", captions[id % 5]);
        photos.append(photo);
    }
    // Pages by the same arithmetic as pageOf, but the reply spells hasMore differently and gives
    // no page count, so that function does not fit.
    site.setHandler("GET", "/api/photos.php", [photos](const RecordedRequest &r) {
        const qsizetype limit = std::max(1, r.query.value("limit", "30").toInt());
        const qsizetype page = std::max(1, r.query.value("page", "1").toInt());
        QJsonArray slice;
        for (qsizetype i = (page - 1) * limit; i < std::min(photos.size(), page * limit); ++i)
            slice.append(photos.at(i));
        return jsonReply(
            {{"photos", slice}, {"hasMore", page * limit < photos.size()}, {"total", photos.size()}});
    });
    // The photo's id is a number in the file and is compared as text. An unknown or absent id
    // gives an empty list.
    site.setHandler("GET", "/api/photo-comments.php", [comments](const RecordedRequest &r) {
        QJsonArray found;
        for (const QJsonValue &c : comments)
            if (QString::number(c.toObject().value("photo_id").toInteger()) == r.query.value("photo_id"))
                found.append(c);
        return jsonReply({{"comments", found}});
    });
    // Checks the sign-in, then the form type and the part name, by searching the raw bytes for the
    // header line, so its spelling and spacing must match. The photo is not kept, and the photo
    // list stays as it was.
    site.setHandler("POST", "/api/upload-photo.php", [](const RecordedRequest &r) {
        if (!r.hasHeader("Authorization"))
            return FakeReply::json(R"({"ok":false,"error":"Sign in required"})", 401);
        if (!r.header("Content-Type").startsWith("multipart/form-data") ||
            !r.body.contains("Content-Disposition: form-data; name=\"photo\""))
            return FakeReply::json(R"({"ok":false,"error":"No photo"})", 400);
        return FakeReply::json(R"({"ok":true})");
    });
    // Like the photo upload, but without a look at the content type.
    site.setHandler("POST", "/api/upload-avatar.php", [](const RecordedRequest &r) {
        if (!r.hasHeader("Authorization"))
            return FakeReply::json(R"({"ok":false,"error":"Sign in required"})", 401);
        if (!r.body.contains("Content-Disposition: form-data; name=\"avatar\""))
            return FakeReply::json(R"({"ok":false,"error":"No avatar"})", 400);
        return FakeReply::json(R"({"ok":true})");
    });
}

// A stand-in for the video platform's embedded player: a plain page without script.
FakeReply embedPage(const QJsonArray &videos, const RecordedRequest &r)
{
    // What follows "/embed/" is the episode's id. One that is not in the catalogue still gets a
    // page, with the id in place of the title.
    const QString id = r.path.mid(int(qstrlen("/embed/")));
    const QString title = findBy(videos, "id", id).value("title").toString();
    // The title or the id from the path goes into HTML, so it is escaped first; a plain "&" in a
    // title would otherwise break the markup.
    const QString page =
        QStringLiteral("<!DOCTYPE html><html><head><meta charset=\"utf-8\"><title>Sample player</title>"
                       "<style>html,body{margin:0;height:100%;background:#1c1c1c;color:#ddd;"
                       "font-family:sans-serif}body{display:flex;flex-direction:column;align-items:center;"
                       "justify-content:center}.play{font-size:72px;color:#f5c518}</style></head><body>"
                       "<div class=\"play\">&#9654;</div><p>Sample player: %1</p></body></html>")
            .arg((title.isEmpty() ? id : title).toHtmlEscaped());
    return FakeReply{200, page.toUtf8()}.withHeader("Content-Type", "text/html; charset=utf-8");
}

void installBands(FakeSite &site, const QJsonArray &bands)
{
    site.setHandler("GET", "/api/bands.php", [bands](const RecordedRequest &r) {
        if (r.query.contains("slug")) {
            // The copy is trimmed for the single-band reply: albums have their own endpoint, and
            // the preview belongs to the list. An unknown slug leaves the object empty, which
            // gives the 404.
            QJsonObject band = findBy(bands, "slug", r.query.value("slug"));
            band.remove("albums");
            band.remove("bio_preview");
            return band.isEmpty() ? notFound() : jsonReply({{"band", band}});
        }
        QList<QJsonObject> items;
        for (const QJsonObject &b : objects(bands)) {
            // A filter that is not in the query passes each band; one that is must equal the
            // band's value exactly, case included.
            const auto is = [&](const QString &key) {
                return !r.query.contains(key) || b.value(key).toString() == r.query.value(key);
            };
            // List rows carry these fields alone, so a client has to ask by slug for the rest.
            if (matches(b, "name", r.query.value("search")) && is("genre") && is("era"))
                items.append(pick(b, {"id", "name", "slug", "genre", "era", "episode_count", "follower_count",
                                      "hero_image", "bio_preview"}));
        }
        // Unlike the episode list, the fallback here is an order of its own: by name, ignoring
        // case.
        if (r.query.value("sort") == "episodes")
            sortDescending(items, "episode_count");
        else if (r.query.value("sort") == "followers")
            sortDescending(items, "follower_count");
        else
            std::stable_sort(items.begin(), items.end(), [](const QJsonObject &x, const QJsonObject &y) {
                return x.value("name").toString().compare(y.value("name").toString(), Qt::CaseInsensitive) <
                       0;
            });
        return pageOf("bands", items, r);
    });
    site.setHandler("GET", "/api/band-albums.php", [bands](const RecordedRequest &r) {
        const QJsonObject band = findBy(bands, "slug", r.query.value("slug"));
        // A band without albums and an unknown slug both answer with the JSON literal null, not
        // with a 404 or an empty list.
        if (!band.contains("albums"))
            return FakeReply::json("null");
        return jsonReply({{"albums", band.value("albums")}});
    });

    // Follows live as long as the site runs.
    auto following = std::make_shared<QSet<qint64>>();
    // Used by both follow handlers so that they report the same state. The bool adds 1 to the
    // sample count: a band with 40 followers shows 41 while followed and 40 again afterwards. The
    // sample data is not changed.
    const auto followState = [bands, following](qint64 id) {
        QJsonObject band;
        for (const QJsonValue &v : bands)
            if (v.toObject().value("id").toInteger() == id)
                band = v.toObject();
        const bool on = following->contains(id);
        return QJsonObject{{"following", on},
                           {"follower_count", band.value("follower_count").toInteger() + on}};
    };
    site.setHandler("GET", "/api/bands/follow.php", [followState](const RecordedRequest &r) {
        if (!r.hasHeader("Authorization"))
            return FakeReply::json(R"({"ok":false,"error":"Sign in required"})", 401);
        return jsonReply(followState(r.query.value("band_id").toLongLong()));
    });
    site.setHandler("POST", "/api/bands/follow.php", [followState, following](const RecordedRequest &r) {
        // Both methods need an Authorization header, but the set is not divided by member: the
        // site knows one signed-in member.
        if (!r.hasHeader("Authorization"))
            return FakeReply::json(R"({"ok":false,"error":"Sign in required"})", 401);
        const QJsonObject body = QJsonDocument::fromJson(r.body).object();
        const qint64 id = body.value("band_id").toInteger();
        // Any action other than "follow" ends the follow. The set makes repeats harmless:
        // following twice still adds one to the count.
        if (body.value("action") == "follow")
            following->insert(id);
        else
            following->remove(id);
        QJsonObject reply = followState(id);
        reply.insert("ok", true);
        return jsonReply(reply);
    });
}

void installGuests(FakeSite &site, const QJsonArray &guests)
{
    site.setHandler("GET", "/api/guests.php", [guests](const RecordedRequest &r) {
        if (r.query.contains("slug")) {
            QJsonObject guest = findBy(guests, "slug", r.query.value("slug"));
            // As with bands, the preview is for the list and is taken out of the single reply.
            guest.remove("bio_preview");
            return guest.isEmpty() ? notFound() : jsonReply({{"guest", guest}});
        }
        QList<QJsonObject> items;
        // Guests are paged in file order; this endpoint has no search or sort.
        for (const QJsonObject &g : objects(guests))
            items.append(pick(g, {"id", "name", "slug", "episode_count", "is_dog", "bio_preview",
                                  "linked_uid", "avatar_image", "linked_photo_url"}));
        return pageOf("guests", items, r);
    });
}

// Any member's profile is the sample one under the asked id; the follow lists by "type"
// (followers unless "following").
void installMembers(FakeSite &site, const QJsonObject &profile, const QJsonObject &followLists)
{
    site.setHandler("GET", "/api/vazavar/user-profile.php", [profile](const RecordedRequest &r) {
        QJsonObject member = profile.value("profile").toObject();
        // Echoes the asked id so that the client finds the profile it requested; without one the
        // sample's own id stays.
        if (r.query.contains("uid"))
            member.insert("uid", r.query.value("uid"));
        return jsonReply({{"profile", member}});
    });
    site.setHandler("GET", "/api/vazavar/followers-list.php", [followLists](const RecordedRequest &r) {
        const bool following = r.query.value("type") == u"following";
        return jsonReply({{"users", followLists.value(following ? "following" : "followers")}});
    });
}

// The site's own pages shown in the window: a header, navigation and footer for the app to hide,
// and links to a second page of the site and to the same page under another host name.
FakeReply sitePage(const QString &title, const QString &path, const RecordedRequest &r)
{
    // The presence of "more" is enough; its value is not read.
    const bool second = r.query.contains("more");
    // Takes the part of the Host header after the colon, so "localhost:8080" gives "8080". Going
    // through a number keeps other text out of the link, and a host without a port gives "0".
    const QString port = QString::number(r.header("Host").split(':').value(1).toInt());
    // The values go in through one call of arg(), which replaces the marks together, so a percent
    // sign followed by a digit in a title is not taken for another mark. The path is used twice,
    // in both links.
    const QString page =
        QStringLiteral(
            "<!DOCTYPE html><html><head><meta charset=\"utf-8\"><title>%1</title><style>"
            "body{margin:0;padding-top:72px;background:#1c1c1c;color:#ddd;font-family:sans-serif}"
            "header,.site-header{position:fixed;top:0;left:0;right:0;height:64px;background:#b00;color:#fff}"
            "nav{background:#eee;padding:8px}footer{background:#333;color:#fff;padding:16px}"
            "main{padding:24px}li{margin:6px 0}a{color:#c90}</style></head><body>"
            "<header class=\"site-header\"><h1>Velmora</h1></header>"
            "<nav id=\"nav\"><a href=\"/\">Home</a> <a href=\"/concerts\">Concerts</a></nav>"
            "<main><h2>%2</h2><ul>%3</ul>"
            "<p><a id=\"more\" href=\"%4?more=1\">More</a> "
            "<a id=\"elsewhere\" href=\"http://localhost:%5%4\">Same page, other host</a></p></main>"
            "<footer id=\"footer\">&copy; Velmora</footer></body></html>")
            .arg(title.toHtmlEscaped(),
                 (second ? title + QStringLiteral(" (page 2)") : title).toHtmlEscaped(),
                 second
                     ? QStringLiteral(
                           "<li>Glass Anvil, Hamburg, 12 March</li><li>Neon Widow, Leeds, 20 March</li>")
                     : QStringLiteral("<li>Iron Fog, Berlin, 4 March</li><li>Rust Saints, Oslo, 9 March</li>"
                                      "<li>Velvet Static, Lyon, 15 March</li>"),
                 path, port);
    return FakeReply{200, page.toUtf8()}.withHeader("Content-Type", "text/html; charset=utf-8");
}

// The sample site keeps no state: a toggle always answers with the same new state.
struct CannedReply
{
    // The three pointers refer to string literals, which live as long as the program, so the table
    // needs no copies.
    const char *method;
    const char *path;
    const char *body;
};

// These answers do not depend on the request: voting twice gives the same score twice. Writes that
// must show up in a later read have handlers of their own instead.
const CannedReply cannedWrites[] = {
    {"POST", "/api/like-video.php",
     R"({"ok":true,"liked":true,"site_like_count":13,"total_like_count":131})"},
    {"POST", "/api/like-external-comment.php", R"({"ok":true,"liked":true,"like_count":34})"},
    {"POST", "/api/vazavar/vote.php", R"({"ok":true,"vote_value":1,"new_score":25})"},
    {"POST", "/api/vazavar/react.php",
     R"({"counts":{"fire":13,"rock":7,"mind_blown":2,"laugh":1},"my_reaction":"fire"})"},
    {"POST", "/api/vazavar/subscribe.php", R"({"ok":true,"subscribed":true})"},
    {"POST", "/api/vazavar/save-topic.php", R"({"ok":true,"saved":true})"},
    {"DELETE", "/api/external-comment-reply.php", R"({"ok":true})"},
    {"DELETE", "/api/page-comments.php", R"({"ok":true})"},
    {"DELETE", "/api/vazavar/delete-topic.php", R"({"ok":true})"},
};

// Write requests answered with the plain acknowledgement.
const char *const acknowledgedPosts[] = {
    "/api/messages/archive.php",       "/api/messages/block.php",
    "/api/delete-account.php",         "/api/messages/delete-conversation.php",
    "/api/messages/edit.php",          "/api/messages/heartbeat.php",
    "/api/messages/read.php",          "/api/vazavar/comment.php",
    "/api/vazavar/delete-comment.php", "/api/vazavar/delete-topic.php",
    "/api/vazavar/edit-comment.php",   "/api/vazavar/edit-topic.php",
    "/api/vazavar/follow.php",         "/api/vazavar/save-bio.php",
    "/api/vazavar/save-handle.php",    "/api/vazavar/save-profile-fields.php",
    "/api/newsletter-subscribe.php",   "/api/notifications/mark-read.php",
    "/api/notifications/settings.php", "/api/page-comments.php",
    "/api/photo-comments.php",         "/api/report.php",
    "/api/save-display-name.php",      "/api/video-comment-react.php",
};

// A body that is not a JSON object gives an empty object. Fields taken from it are then undefined,
// and Qt leaves a key out when its value is undefined, so an echo simply lacks that field.
QJsonObject requestJson(const RecordedRequest &request)
{
    return QJsonDocument::fromJson(request.body).object();
}

// The most fired-up episodes of the catalogue, by their like counts.
void installTrending(FakeSite &site, const QJsonArray &videos)
{
    // Ranked once at installation, on a copy, since the likes in the sample data do not change
    // during a run.
    QList<QJsonObject> ranked = objects(videos);
    sortDescending(ranked, "likeCount");
    QJsonArray episodes;
    // At most eight, or fewer when the catalogue is smaller.
    for (qsizetype i = 0; i < std::min<qsizetype>(8, ranked.size()); ++i) {
        const QJsonObject &v = ranked.at(i);
        QJsonObject episode{
            {"id", v.value("id")}, {"title", v.value("title")}, {"fires", v.value("likeCount").toInteger()}};
        if (v.contains("thumbnail"))
            episode.insert("thumbnail", v.value("thumbnail"));
        // Ranks 0, 2, 4 and 6 carry a slug and the others do not, so a client meets both forms in
        // one reply. The thumbnail likewise is present just where the episode has one.
        if (i % 2 == 0)
            episode.insert("slug", v.value("id").toString());
        episodes.append(episode);
    }
    site.setHandler("GET", "/api/trending.php", [episodes](const RecordedRequest &) {
        return jsonReply({{"episodes", episodes}});
    });
}

// The activity of the members the signed-in member follows, newest first, cut to "limit".
void installActivityFeed(FakeSite &site, const QJsonArray &items)
{
    site.setHandler("GET", "/api/feed.php", [items](const RecordedRequest &r) {
        if (!r.hasHeader("Authorization"))
            return FakeReply::json(R"({"ok":false,"error":"Sign in required"})", 401);
        // There is no paging here: the reply holds the first entries of the file up to the limit,
        // so the file must already be in order, newest first.
        const qsizetype limit = std::max(1, r.query.value("limit", "20").toInt());
        QJsonArray slice;
        for (qsizetype i = 0; i < std::min(items.size(), limit); ++i)
            slice.append(items.at(i));
        return jsonReply({{"items", slice}});
    });
}

// UTC, with a space between date and time and no zone mark, as in the made-up messages.
// createdTopic writes the ISO form instead.
QString nowText()
{
    return QDateTime::currentDateTimeUtc().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

// The first message sent is 3101. That lies above the made-up older messages, which start at 2999,
// so paging by before_id leaves a sent message at the newest end.
qint64 lastMessageId = 3100;
// Raised before use, so the first reply is 7801.
qint64 lastReplyId = 7800;

// The stored forms of what the member sends echo the sent text, so local runs show it.
FakeReply sentMessage(const RecordedRequest &request)
{
    // Called through the send handler of installMessages, which reads the message back out of this
    // reply to store it.
    const QJsonObject sent = requestJson(request);
    QJsonObject message{{"id", ++lastMessageId}, {"body", sent.value("body")}, {"created_at", nowText()}};
    // Added just when sent, so an ordinary message has no such key.
    if (sent.contains("episode_id"))
        message.insert("episode_id", sent.value("episode_id"));
    return jsonReply({{"ok", true}, {"message", message}});
}

FakeReply createdReply(const RecordedRequest &request)
{
    const QJsonObject sent = requestJson(request);
    // Echoes what was sent and fills in the sample member as its author. The reply is not stored,
    // so a later list does not contain it.
    const QJsonObject reply{{"kind", "site"},
                            {"body", sent.value("body")},
                            {"id", ++lastReplyId},
                            {"source", sent.value("source")},
                            {"parent_external_id", sent.value("parent_external_id")},
                            {"uid", SampleSite::memberUid()},
                            {"display_name", "Mara Stone"},
                            {"photo_url", "/uploads/avatars/sample-member-1.jpg"},
                            {"status", "approved"},
                            {"like_count", 0},
                            {"posted_at", nowText()}};
    return jsonReply({{"ok", true}, {"reply", reply}});
}

FakeReply editedReply(const RecordedRequest &request)
{
    // Answers for whatever id was sent, since created replies are not kept and there is nothing to
    // look up.
    return jsonReply({{"ok", true}, {"body", requestJson(request).value("body")}, {"edited_at", nowText()}});
}

// The first comment posted in a run is 2201.
qint64 lastCommentId = 2200;

// Site comments: the sample list under every episode, below what was posted to that episode in
// this run, so a post shows in the reload as on the real site. The one state the site keeps.
void installSiteComments(FakeSite &site, const QJsonArray &sample)
{
    // Posted comments by episode id. Both handlers hold the pointer, so the lists last as long as
    // the handlers and start empty with each installation.
    auto posted = std::make_shared<QHash<QString, QJsonArray>>();
    site.setHandler("GET", "/api/get-site-comments.php", [sample, posted](const RecordedRequest &r) {
        // A copy, so appending the samples does not add them to the stored list. Looking up an
        // episode without posts gives an empty list and stores nothing.
        QJsonArray comments = posted->value(r.query.value("v"));
        for (const QJsonValue &comment : sample)
            comments.append(comment);
        const int limit = r.query.value("limit", "50").toInt();
        // Cuts from the end, where the samples are: with 2 posted, 60 samples and a limit of 50,
        // both posts and 48 samples remain.
        while (comments.size() > limit)
            comments.removeLast();
        return jsonReply({{"comments", comments}});
    });
    site.setHandler("POST", "/api/post-comment.php", [posted](const RecordedRequest &r) {
        if (r.header("Authorization").isEmpty())
            return FakeReply::json(R"({"ok":false,"error":"Not signed in"})", 401);
        const QJsonObject sent = requestJson(r);
        // The first post to an episode creates its list. Prepending keeps the newest on top, which
        // the reading handler relies on.
        QJsonArray &list = (*posted)[sent.value("videoId").toString()];
        list.prepend(QJsonObject{{"id", ++lastCommentId},
                                 {"body", sent.value("body")},
                                 {"display_name", "Mara Stone"},
                                 {"photo_url", "/uploads/avatars/sample-member-1.jpg"},
                                 {"posted_at", nowText()},
                                 {"like_count", 0}});
        return jsonReply({{"ok", true}});
    });
}

// Starts apart from the topic counter with the same number; the two ids are used for different
// things and do not meet.
qint64 lastPageCommentId = 900;

// Band and guest page comments: the sample ones of the asked page, then what was posted to it
// in this run, less what was deleted. Without a page in the query, every sample comment.
void installPageComments(FakeSite &site, const QJsonArray &sample)
{
    // Posts and deletions are kept separately because the sample array is fixed: a deleted sample
    // comment cannot be removed from it, just left out when reading.
    auto posted = std::make_shared<QJsonArray>();
    auto deleted = std::make_shared<QSet<qint64>>();
    site.setHandler("GET", "/api/page-comments.php", [sample, posted, deleted](const RecordedRequest &r) {
        const bool anyPage = !r.query.contains("page_type");
        QJsonArray comments;
        // Samples first, then posts in the order they came, so a new comment appears at the
        // bottom, unlike the episode comments.
        for (const QJsonArray &list : {sample, *posted}) {
            for (const QJsonValue &v : list) {
                QJsonObject c = v.toObject();
                // Applies to both lists, so a comment posted in this run can be deleted like a
                // sample one.
                if (deleted->contains(c.value("id").toInteger()))
                    continue;
                // Type and id must both match, since a band and a guest may have the same number.
                if (!anyPage && (c.value("page_type").toString() != r.query.value("page_type") ||
                                 QString::number(c.value("page_id").toInteger()) != r.query.value("page_id")))
                    continue;
                // These two serve to find the page and are taken out of the reply.
                c.remove("page_type");
                c.remove("page_id");
                comments.append(c);
            }
        }
        // Taken before the cut, so the client learns how many comments the page has even when the
        // limit hides some.
        const qsizetype total = comments.size();
        while (comments.size() > std::max(1, r.query.value("limit", "100").toInt()))
            comments.removeLast();
        return jsonReply({{"comments", comments}, {"total", total}});
    });
    site.setHandler("POST", "/api/page-comments.php", [posted](const RecordedRequest &r) {
        if (r.header("Authorization").isEmpty())
            return FakeReply::json(R"({"ok":false,"error":"Not signed in"})", 401);
        const QJsonObject sent = requestJson(r);
        // Keeps page_type and page_id with the comment, for the reading handler finds it by them.
        // The id must be sent as a JSON number, because that handler reads it as an integer.
        QJsonObject comment{{"id", ++lastPageCommentId},
                            {"page_type", sent.value("page_type")},
                            {"page_id", sent.value("page_id")},
                            {"uid", SampleSite::memberUid()},
                            {"display_name", "Mara Stone"},
                            {"photo_url", "https://img.velmora.example/avatars/sample-member-1.jpg"},
                            {"body", sent.value("body")},
                            {"created_at", nowText()}};
        // Present for an answer to another comment, absent for one at the top level.
        if (sent.contains("parent_id"))
            comment.insert("parent_id", sent.value("parent_id"));
        posted->append(comment);
        return jsonReply({{"ok", true}});
    });
    site.setHandler("DELETE", "/api/page-comments.php", [deleted](const RecordedRequest &r) {
        // Records the id and no more; the reading handler does the leaving out. Deleting the same
        // comment again changes nothing.
        deleted->insert(requestJson(r).value("id").toInteger());
        return jsonReply({{"ok", true}});
    });
}

// The sample replies name pictures on the site's image hosts, which do not exist, and on the
// site itself under /uploads/. The sample site serves all of them: the hosts' addresses are
// rewritten to its own /uploads/, where it draws a small picture for any image path.
const std::pair<QByteArray, QByteArray> pictureHosts[] = {{"https://img.velmora.example/", "/uploads/"},
                                                          {"https://yt3.example.com/", "/uploads/yt3/"}};

// Both the prefix and the ending must fit, and case matters: a path ending in ".JPG" is not a
// picture here and gets the 404.
bool isPicturePath(const QString &path)
{
    return path.startsWith(u"/uploads/") &&
           (path.endsWith(u".jpg") || path.endsWith(u".jpeg") || path.endsWith(u".png"));
}

// A person on a coloured disc for avatars; a lit stage in the path's own colour for the rest.
// Drawn without text, so it needs no fonts (the sample site runs without a display).
QByteArray picturePng(const QString &path)
{
    // The hash turns the path into numbers that look random but repeat, so a path gives the same
    // picture in each run. Of its 16 bytes, two choose the hue, one the light and nine the bars.
    const QByteArray digest = QCryptographicHash::hash(path.toUtf8(), QCryptographicHash::Md5);
    // Two bytes cover 0 to 65535 and are folded into the 0 to 359 that a hue allows: bytes 1 and
    // 200 give 456, hence hue 96.
    const int hue = (quint8(digest[0]) * 256 + quint8(digest[1])) % 360;
    const bool avatar = path.contains(u"/avatars/") || path.contains(u"/guests/") ||
                        path.contains(u"/members/") || path.contains(u"/yt3/");
    // Covers and bands get the stage scene in a square; the other stage pictures are 320 x 180.
    const bool square = avatar || path.contains(u"/covers/") || path.contains(u"/bands/");
    // The pixels start out undefined, so both branches below must first cover the whole image.
    QImage image(square ? 160 : 320, square ? 160 : 180, QImage::Format_RGB32);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    // Without a pen the shapes have no outline.
    painter.setPen(Qt::NoPen);
    const int w = image.width(), h = image.height();
    if (avatar) {
        image.fill(QColor::fromHsv(hue, 110, 150));
        painter.setBrush(QColor(245, 245, 245));
        // Head and shoulders. At 160 pixels the head is a circle of radius 28.8 around (80, 60.8).
        // The second ellipse has its centre at 163.2, just below the picture, so its upper half
        // alone shows, from about 99 down.
        painter.drawEllipse(QPointF(w / 2.0, h * 0.38), w * 0.18, w * 0.18);
        painter.drawEllipse(QPointF(w / 2.0, h * 1.02), w * 0.36, h * 0.40);
    } else {
        QLinearGradient sky(0, 0, 0, h);
        sky.setColorAt(0, QColor::fromHsv(hue, 170, 90));
        // The hue is folded again after the shift, since 350 + 40 would leave the permitted range.
        sky.setColorAt(1, QColor::fromHsv((hue + 40) % 360, 200, 25));
        painter.fillRect(image.rect(), sky);
        // The lamp hangs at the top edge, between a quarter and just under three quarters of the
        // width, as 255 / 512 is a little below one half.
        QRadialGradient light(w * (0.25 + quint8(digest[2]) / 512.0), 0, h * 1.1);
        light.setColorAt(0, QColor(255, 240, 200, 190));
        light.setColorAt(1, QColor(255, 240, 200, 0));
        painter.fillRect(image.rect(), light);
        painter.setBrush(QColor::fromHsv((hue + 180) % 360, 150, 230, 200));
        const int bars = 9;
        for (int i = 0; i < bars; ++i) {
            // Heights run from 0.15 to 0.70 of the picture: the remainder is at most 99, and 99 /
            // 180 = 0.55. The index reaches 3 + 8 = 11, within the 16 bytes of the hash.
            const double level = 0.15 + (quint8(digest[3 + i]) % 100) / 180.0;
            // The bars share the middle 80 percent of the width. At 320 pixels a slot is about 28
            // wide and its bar takes 60 percent, about 17, which leaves the gaps. They stand on
            // the lower edge.
            painter.drawRoundedRect(
                QRectF(w * (0.1 + 0.8 * i / bars), h * (1 - level), w * 0.8 / bars * 0.6, h * level), 3, 3);
        }
    }
    // Painting is finished before the image is encoded.
    painter.end();
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// Pictures for any upload path, and the stand-in player pages.
void installPictures(FakeSite &site, const QJsonArray &videos)
{
    // Holds a reference to the site that it is installed on, so the site must not be moved or
    // destroyed while the filter can still run.
    site.setReplyFilter([&site](FakeReply &reply) {
        // Asked for at each reply and not at installation, so the address is the one in force when
        // the reply goes out.
        const QByteArray base = site.baseUrl().toEncoded();
        // The host is replaced and the rest of the address kept: "avatars/a.jpg" on the first host
        // becomes "/uploads/avatars/a.jpg" under the site's own address.
        for (const auto &[host, path] : pictureHosts)
            reply.body.replace(host, base + path);
    });
    // Pictures already drawn, by path, so a page that shows one avatar many times has it painted
    // once.
    auto drawn = std::make_shared<QHash<QString, QByteArray>>();
    site.setFallback([drawn, videos](const RecordedRequest &r) {
        // Player pages are tried first, because an embed path would not pass the picture test and
        // would end as a 404.
        if (r.method == "GET" && r.path.startsWith(QLatin1String("/embed/")))
            return embedPage(videos, r);
        if (r.method != "GET" || !isPicturePath(r.path))
            return notFound();
        auto it = drawn->find(r.path);
        if (it == drawn->end())
            it = drawn->insert(r.path, picturePng(r.path));
        // The bytes are PNG whatever the path ends in, so the type is given as PNG for a ".jpg"
        // path too.
        return FakeReply{200, *it, {{"Content-Type", "image/png"}}};
    });
}

// "search.php": episodes and topics whose title holds the query, narrowed by "type", ordered
// by "sort" and "date_range", at most "limit" of each; a band whose name the query holds, or
// that holds the query, is featured.
void installSearch(FakeSite &site, const QJsonArray &videos, const QJsonArray &topics,
                   const QJsonArray &bands)
{
    site.setHandler("GET", "/api/search.php", [videos, topics, bands](const RecordedRequest &r) {
        const QString q = r.query.value("q").trimmed();
        const QString type = r.query.value("type");
        const qsizetype limit = std::max(1, r.query.value("limit", "20").toInt());
        // An empty query holds nowhere, so a search without words finds nothing, the opposite of
        // matches(), where it finds everything.
        const auto holds = [&q](const QJsonObject &o, const QString &key) {
            return !q.isEmpty() && o.value(key).toString().contains(q, Qt::CaseInsensitive);
        };
        // Stays invalid when no known range is asked for, and recent() takes that as no limit.
        QDateTime since;
        const QString range = r.query.value("date_range");
        const QDateTime now = QDateTime::currentDateTimeUtc();
        if (range == "week")
            since = now.addDays(-7);
        else if (range == "month")
            since = now.addMonths(-1);
        else if (range == "year")
            since = now.addYears(-1);
        const auto recent = [&since](const QJsonObject &o, const QString &key) {
            return !since.isValid() || QDateTime::fromString(o.value(key).toString(), Qt::ISODate) >= since;
        };
        QList<QJsonObject> episodes, found;
        // A type shuts out the other section, and an unknown or absent one searches both. The
        // section shut out is still in the reply, with no results and a total of 0.
        if (type != "vazavar")
            for (const QJsonObject &v : objects(videos))
                if ((holds(v, "title") || holds(v, "description")) && recent(v, "publishedAt"))
                    episodes.append(v);
        if (type != "episodes")
            for (const QJsonObject &t : objects(topics))
                if ((holds(t, "title") || holds(t, "body_preview")) && recent(t, "created_at"))
                    found.append(t);
        // Both sections are ordered by the same choice but by their own fields. Another value
        // leaves the order of the sample files.
        if (r.query.value("sort") == "popular") {
            sortDescending(episodes, "viewCount");
            sortDescending(found, "vote_score");
        } else if (r.query.value("sort") == "recent") {
            const auto newestFirst = [](QList<QJsonObject> &items, const QString &key) {
                // The dates are compared as text, which follows time when they begin with the year
                // and share a format.
                std::stable_sort(items.begin(), items.end(), [&](const QJsonObject &a, const QJsonObject &b) {
                    return a.value(key).toString() > b.value(key).toString();
                });
            };
            newestFirst(episodes, "publishedAt");
            newestFirst(found, "created_at");
        }
        // The total is the number of hits before the cut, so with 30 hits and a limit of 20 the
        // client gets 20 results and a total of 30.
        const auto section = [limit](const QList<QJsonObject> &items) {
            QJsonArray results;
            for (const QJsonObject &o : items.mid(0, limit))
                results.append(o);
            return QJsonObject{{"results", results}, {"total", items.size()}};
        };
        QJsonObject reply{{"episodes", section(episodes)}, {"vazavar_topics", section(found)}};
        // The test goes both ways: for a band named Iron Fog, "iron" is held by the name, and
        // "iron fog live" holds it. The first band in the file that fits is taken, and without one
        // the key is absent.
        for (const QJsonObject &b : objects(bands))
            if (!q.isEmpty() &&
                (holds(b, "name") || q.contains(b.value("name").toString(), Qt::CaseInsensitive))) {
                reply.insert("featured_band", b);
                break;
            }
        return jsonReply(reply);
    });
}

// The threads by partner, newest first: the sample thread is the first partner's, with older
// pages made up in front of it; the rest come from partners.json.
QHash<QString, QJsonObject> messageThreads(const QString &dir)
{
    QHash<QString, QJsonObject> threads;
    QJsonObject first = readObject(dir + "/api/messages/thread.php.json");
    QJsonArray messages = first.value("messages").toArray();
    // The made-up messages go back from this moment in steps of ten minutes, the last one 390
    // minutes earlier, at 11:30.
    const QDateTime start(QDate(2024, 5, 3), QTime(18, 0), Qt::UTC);
    // Appended after the sample messages because a thread lists the newest first. Ids fall from
    // 2999 to 2960 while the text counts from 40 down to 1, so number 1 is the oldest.
    for (int i = 0; i < 40; ++i) {
        // One message in three is the member's. A status is given for those, and a JSON null for
        // the partner's, so the key is present in both cases.
        const bool mine = i % 3 == 0;
        const QString sender = mine ? SampleSite::memberUid() : QStringLiteral("sample-member-2");
        messages.append(QJsonObject{
            {"id", 2999 - i},
            {"sender_uid", sender},
            {"body", QStringLiteral("Earlier message %1").arg(40 - i)},
            {"is_mine", mine},
            {"is_read", true},
            {"status", mine ? QJsonValue("read") : QJsonValue()},
            {"created_at", start.addSecs(-600 * i).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"))}});
    }
    first.insert("messages", messages);
    // The sample thread is filed under its partner's uid like the others, so a request that names
    // the partner finds it too.
    threads.insert(first.value("partner").toObject().value("uid").toString(), first);
    const QJsonObject others = readObject(dir + "/api/messages/partners.json");
    for (auto it = others.begin(); it != others.end(); ++it) {
        QJsonObject thread = it.value().toObject();
        // The entries of this file get the flag here, so that a thread from it has the field the
        // client reads.
        thread.insert("is_blocked_by_me", false);
        threads.insert(it.key(), thread);
    }
    return threads;
}

// "messages/thread.php": a page of 20 by "partner" (the sample thread's when absent) and
// "before_id"; a partner without messages gets an empty thread. What the member sends is kept
// at the newest end of the partner's thread, and their reactions with their messages, so
// reloads show them.
void installMessages(FakeSite &site, const QString &dir)
{
    const QHash<QString, QJsonObject> threads = messageThreads(dir);
    // The partner of the sample thread, used when a request names none.
    const QString defaultPartner =
        readObject(dir + "/api/messages/thread.php.json").value("partner").toObject().value("uid").toString();
    // Messages sent in this run, by receiver and newest first.
    auto sent = std::make_shared<QHash<QString, QJsonArray>>();
    site.setHandler("POST", QStringLiteral("/api/messages/send.php"), [sent](const RecordedRequest &r) {
        const FakeReply reply = sentMessage(r);
        // Taken from the reply itself and not built anew, so that the stored message has the same
        // id and time as the client was told. The fields added below go to the stored copy alone.
        QJsonObject message = QJsonDocument::fromJson(reply.body).object().value("message").toObject();
        message.insert("sender_uid", SampleSite::memberUid());
        message.insert("is_mine", true);
        message.insert("is_read", false);
        message.insert("status", "sent");
        (*sent)[requestJson(r).value("receiver").toString()].prepend(message);
        return reply;
    });
    // The member's reactions, by message id, join the message's list.
    auto reactions = std::make_shared<QHash<qint64, QJsonArray>>();
    site.setHandler("POST", QStringLiteral("/api/messages/react.php"), [reactions](const RecordedRequest &r) {
        // Nothing is checked against the threads: the reaction waits under the message's id until
        // a thread with that message is read.
        const QJsonObject request = requestJson(r);
        (*reactions)[request.value("message_id").toInteger()].append(
            QJsonObject{{"uid", SampleSite::memberUid()}, {"reaction", request.value("reaction")}});
        return FakeReply::json(R"({"ok":true})");
    });
    site.setHandler("GET", QStringLiteral("/api/messages/thread.php"),
                    [threads, defaultPartner, sent, reactions](const RecordedRequest &r) {
                        const QString partner = r.query.value("partner", defaultPartner);
                        // A copy, so the changes below last for this reply and the loaded threads
                        // stay as they were.
                        QJsonObject thread = threads.value(partner);
                        // An unknown partner counts as a conversation not yet begun. What was sent
                        // to them is still added below, so the first message shows after a reload.
                        if (thread.isEmpty())
                            thread = {{"partner", QJsonObject{{"uid", partner}, {"is_online", false}}},
                                      {"am_i_blocked", false},
                                      {"is_blocked_by_me", false}};
                        // Sent messages go in front, which keeps the list newest first, as the
                        // paging below needs.
                        QJsonArray all = sent->value(partner);
                        for (const QJsonValue &v : thread.value("messages").toArray()) {
                            QJsonObject m = v.toObject();
                            const QJsonArray added = reactions->value(m.value("id").toInteger());
                            if (!added.isEmpty()) {
                                // Adds to the reactions the sample message already has and does
                                // not replace them.
                                QJsonArray list = m.value("reactions").toArray();
                                for (const QJsonValue &reaction : added)
                                    list.append(reaction);
                                m.insert("reactions", list);
                            }
                            all.append(m);
                        }
                        thread.insert("messages", all);
                        // Without before_id the page starts at the newest message. With it,
                        // messages of that id or above are passed over, so the client sends the id
                        // of the oldest message it holds.
                        const bool paged = r.query.contains("before_id");
                        const qint64 before = r.query.value("before_id").toLongLong();
                        QJsonArray page;
                        bool more = false;
                        for (const QJsonValue &m : thread.value("messages").toArray()) {
                            if (paged && m.toObject().value("id").toInteger() >= before)
                                continue;
                            // The 21st message that qualifies is not added but proves that more
                            // remain. Among the made-up messages, before_id 2980 leaves 2979 to
                            // 2960, exactly 20, so has_more stays false.
                            if (page.size() == 20) {
                                more = true;
                                break;
                            }
                            page.append(m);
                        }
                        thread.insert("messages", page);
                        thread.insert("has_more", more);
                        return jsonReply(thread);
                    });
    site.setReply("DELETE", QStringLiteral("/api/messages/delete-conversation.php"),
                  FakeReply::json(R"({"ok":true})"));
}

} // namespace

namespace SampleSite {

// Call it once for a site: each call starts with fresh, empty run state. dataDir must hold the api
// and samples directories that the paths below name.
void install(FakeSite &site, const QString &dataDir)
{
    site.loadDirectory(dataDir);
    new FakeIdentityProviders(site);
    // The list files hold the whole catalogue; these handlers page, filter and look it up.
    const QJsonArray videos = readObject(dataDir + "/api/videos.php.json").value("videos").toArray();
    installVideos(site, videos);
    installRelated(site, videos);
    installTrending(site, videos);
    installActivityFeed(site, readObject(dataDir + "/api/feed.php.json").value("items").toArray());
    installTopics(site, readObject(dataDir + "/api/vazavar/topics.php.json"));
    installTopicPages(site, readObject(dataDir + "/api/vazavar/topic.php.json"),
                      readObject(dataDir + "/samples/topic-pages.json"));
    installForumMembers(
        site, readObject(dataDir + "/api/vazavar/mention-search.php.json").value("users").toArray());
    installBands(site, readObject(dataDir + "/api/bands.php.json").value("bands").toArray());
    installGuests(site, readObject(dataDir + "/api/guests.php.json").value("guests").toArray());
    installMessages(site, dataDir);
    installMembers(site, readObject(dataDir + "/api/vazavar/user-profile.php.json"),
                   readObject(dataDir + "/api/vazavar/followers-list.php.json"));
    // Search reads the same topic and band files as their own handlers, so a hit found here can be
    // opened there.
    installSearch(site, videos,
                  readObject(dataDir + "/api/vazavar/topics.php.json").value("topics").toArray(),
                  readObject(dataDir + "/api/bands.php.json").value("bands").toArray());
    installPhotos(site, readObject(dataDir + "/api/photos.php.json").value("photos").toArray(),
                  readObject(dataDir + "/api/photo-comments.php.json").value("comments").toArray());
    // An update archive made with tools/release, when one is put beside the sample replies.
    site.setHandler("GET", QStringLiteral("/api/mac-download.php"), [dataDir](const RecordedRequest &) {
        // Opened at each request, so an archive put there while the site runs is served without a
        // restart. Without one the answer is 404.
        QFile archive(dataDir + QStringLiteral("/api/mac-download.zip"));
        if (!archive.open(QIODevice::ReadOnly))
            return notFound();
        return FakeReply{200, archive.readAll()}.withHeader("Content-Type", "application/zip");
    });
    // The path literals are turned into strings, and one fixed body serves them all.
    for (const char *path : acknowledgedPosts)
        site.setReply("POST", QString::fromLatin1(path), FakeReply::json(R"({"ok":true})"));
    for (const auto &canned : cannedWrites)
        site.setReply(canned.method, QString::fromLatin1(canned.path), FakeReply::json(canned.body));
    site.setHandler("GET", QStringLiteral("/concerts"), [](const RecordedRequest &r) {
        // The path is handed to the page as well, because its links lead back to the same page.
        return sitePage(QStringLiteral("Monthly Concert Guide"), QStringLiteral("/concerts"), r);
    });
    site.setHandler("GET", QStringLiteral("/new-releases"), [](const RecordedRequest &r) {
        return sitePage(QStringLiteral("New Rock & Metal Releases"), QStringLiteral("/new-releases"), r);
    });
    site.setHandler("POST", QStringLiteral("/api/external-comment-reply.php"), createdReply);
    site.setHandler("PATCH", QStringLiteral("/api/external-comment-reply.php"), editedReply);
    installSiteComments(site,
                        readObject(dataDir + "/api/get-site-comments.php.json").value("comments").toArray());
    // Registered after the two tables above, which also name this path with a fixed answer for
    // POST and DELETE; these handlers are the ones that keep what was posted.
    installPageComments(site,
                        readObject(dataDir + "/api/page-comments.php.json").value("comments").toArray());
    installPictures(site, videos);
}

} // namespace SampleSite
