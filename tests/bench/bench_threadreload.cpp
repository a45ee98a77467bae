#include "JsonReader.h"
#include "MessageListModel.h"
#include "ThreadResponse.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <algorithm>
#include <benchmark/benchmark.h>

namespace {

// A thread reply of `count` messages, newest first, from `newest` down; every third has
// reactions and every fifth was edited.
QByteArray threadPage(int count, qint64 newest)
{
    QJsonArray messages;
    for (int i = 0; i < count; ++i) {
        const qint64 id = newest - i;
        QJsonObject m{{"id", id},
                      {"sender_uid", id % 2 ? "me" : "partner"},
                      {"body", QStringLiteral("Message %1 about the last show and the encore").arg(id)},
                      {"is_mine", id % 2 == 1},
                      {"is_read", true},
                      {"status", "read"},
                      {"created_at", "2026-06-01 12:00:00"}};
        if (id % 3 == 0)
            m.insert("reactions", QJsonArray{QJsonObject{{"uid", "a"}, {"reaction", "fire"}},
                                             QJsonObject{{"uid", "b"}, {"reaction", "rock"}}});
        if (id % 5 == 0)
            m.insert("was_edited", true);
        messages.append(m);
    }
    return QJsonDocument(QJsonObject{{"messages", messages},
                                     {"partner", QJsonObject{{"uid", "p"}, {"is_online", true}}},
                                     {"is_blocked_by_me", false},
                                     {"am_i_blocked", false},
                                     {"has_more", false}})
        .toJson(QJsonDocument::Compact);
}

QList<Message> displayOrder(const QByteArray &body)
{
    QList<Message> list = decodeJson<ThreadResponse>(body).messages;
    std::reverse(list.begin(), list.end());
    return list;
}

long residentKiB()
{
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly))
        return 0;
    return statm.readAll().split(' ').value(1).toLong() * 4;
}

// The 15 s reload of a 2,000-message thread: decoding the reply and bringing the list model to
// it. Unchanged, the rows are compared and none is rebuilt.
void BM_ReloadUnchanged(benchmark::State &state)
{
    const int count = int(state.range(0));
    const QByteArray body = threadPage(count, 100000);
    MessageListModel model;
    model.setMessages(displayOrder(body));
    for (auto _ : state) {
        model.setMessages(displayOrder(body));
        benchmark::DoNotOptimize(model.rowCount());
    }
}
BENCHMARK(BM_ReloadUnchanged)->Arg(2000)->Unit(benchmark::kMillisecond);

// The same with one new message at the end and the oldest gone.
void BM_ReloadOneNew(benchmark::State &state)
{
    const int count = int(state.range(0));
    const QByteArray before = threadPage(count, 100000);
    const QByteArray after = threadPage(count, 100001);
    MessageListModel model;
    for (auto _ : state) {
        state.PauseTiming();
        model.setMessages(displayOrder(before));
        state.ResumeTiming();
        model.setMessages(displayOrder(after));
        benchmark::DoNotOptimize(model.rowCount());
    }
}
BENCHMARK(BM_ReloadOneNew)->Arg(2000)->Unit(benchmark::kMillisecond);

// What a loaded 2,000-message thread keeps in memory (resident, after the reply is gone).
void BM_ThreadMemory(benchmark::State &state)
{
    const int count = int(state.range(0));
    for (auto _ : state) {
        const long before = residentKiB();
        MessageListModel model;
        model.setMessages(displayOrder(threadPage(count, 100000)));
        state.counters["resident_KiB"] = double(residentKiB() - before);
        benchmark::DoNotOptimize(model.rowCount());
    }
}
BENCHMARK(BM_ThreadMemory)->Arg(2000)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
