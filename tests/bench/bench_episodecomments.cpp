// The markup of an episode page's comments: 50 site and 500 mirrored bodies, parsed and turned
// into the blocks the rows draw, as one comment load does.
#include "MarkupDocument.h"
#include "MarkupParser.h"

#include <QGuiApplication>
#include <QList>
#include <QString>
#include <benchmark/benchmark.h>

namespace {

QList<QString> bodies()
{
    QList<QString> texts;
    for (int n = 0; n < 550; ++n)
        texts.append(
            QStringLiteral("Saw them with @fan_%1 last night, {red}incredible{/red} show! **Night %1** of "
                           "the tour.\n"
                           "> The riff at 3:20 was __pure__ thunder\n"
                           "- opener: {gold}**Into the Void**{/gold}\n"
                           "- encore ~~skipped~~ played {spoiler}with a guest{/spoiler} "
                           "https://example.org/v?id=%1")
                .arg(n));
    return texts;
}

void parseAll(benchmark::State &state)
{
    const QList<QString> texts = bodies();
    for (auto _ : state)
        for (const QString &text : texts)
            benchmark::DoNotOptimize(MarkupParser::parse(text));
    state.SetItemsProcessed(state.iterations() * texts.size());
}
BENCHMARK(parseAll)->Unit(benchmark::kMillisecond);

// Parsing and the rich text of every block, what the rows' documents build.
void blocksForAll(benchmark::State &state)
{
    const QList<QString> texts = bodies();
    const MarkupDocument::Colors colors{QColor(0xe0, 0x40, 0x30), QColor(0x99, 0x99, 0x99)};
    for (auto _ : state)
        for (const QString &text : texts)
            benchmark::DoNotOptimize(MarkupDocument::blocksFor(text, colors));
    state.SetItemsProcessed(state.iterations() * texts.size());
}
BENCHMARK(blocksForAll)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv); // fonts for the monospace family
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
