// The arrangement of a page's comments at the most one load brings (100): 40 top-level
// comments, 50 replies spread over them (half listed before their parent), and 10 that show
// nowhere; then the rows brought to the same list again, as a reload after a post does.
#include "PageCommentListModel.h"

#include <QCoreApplication>
#include <benchmark/benchmark.h>

namespace {

QList<PageComment> hundredComments()
{
    QList<PageComment> comments;
    const auto make = [](qint64 id, std::optional<qint64> parent) {
        return PageComment{id,
                           parent,
                           QStringLiteral("member-%1").arg(id % 7),
                           QStringLiteral("Member %1").arg(id % 7),
                           QStringLiteral("https://img.example/avatars/%1.jpg").arg(id % 7),
                           QStringLiteral("Comment number %1 on this band's page.").arg(id),
                           QStringLiteral("2024-05-01 18:30:05")};
    };
    for (qint64 n = 0; n < 25; ++n)
        comments.append(make(1000 + n, 1 + n % 40)); // before their parent
    for (qint64 id = 1; id <= 40; ++id)
        comments.append(make(id, std::nullopt));
    for (qint64 n = 0; n < 25; ++n)
        comments.append(make(2000 + n, 1 + (n * 3) % 40));
    for (qint64 n = 0; n < 5; ++n)
        comments.append(make(3000 + n, 1000 + n)); // replies to replies
    for (qint64 n = 0; n < 5; ++n)
        comments.append(make(4000 + n, 9999)); // orphans
    return comments;
}

void arrange(benchmark::State &state)
{
    const QList<PageComment> comments = hundredComments();
    for (auto _ : state)
        benchmark::DoNotOptimize(arrangePageComments(comments));
    state.SetItemsProcessed(state.iterations() * comments.size());
}
BENCHMARK(arrange)->Unit(benchmark::kMicrosecond);

void arrangeAndKeepRows(benchmark::State &state)
{
    const QList<PageComment> comments = hundredComments();
    PageCommentListModel rows;
    rows.replaceRows(arrangePageComments(comments));
    for (auto _ : state)
        rows.replaceRows(arrangePageComments(comments));
    state.SetItemsProcessed(state.iterations() * comments.size());
}
BENCHMARK(arrangeAndKeepRows)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
