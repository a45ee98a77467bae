/*
 * Times the markup parser on one ordinary comment text and on texts that repeat a single awkward
 * or dense pattern. Most cases hand a short unit to a shared runner, which repeats it to the
 * length given by the benchmark's argument and times only the parse. Most are run at 1,000 and
 * 10,000 characters: work that grows with the length takes about ten times as long at the second,
 * work that grows with its square about a hundred times.
 */
#include "MarkupParser.h"

#include <QString>
#include <benchmark/benchmark.h>

namespace {

// `unit` repeated and cut to `length` characters.
QString filled(const QString &unit, qsizetype length)
{
    // One copy more than the whole ones that fit always covers the length: "{red}" at 1000 gives
    // 201 copies, 1005 characters, cut to 1000. The cut may fall inside a tag, and the unit must
    // not be empty, since its size is the divisor.
    return unit.repeated(length / unit.size() + 1).left(length);
}

// The unit ends in a newline so that the heading of the next copy starts a line, and its code
// fence is closed so that one copy does not run into the next.
const QString ordinaryUnit =
    QStringLiteral("### Setlist **night two**\n"
                   "Saw them with @MetalFan_42 last night, {red}incredible{/red} show! Recording: "
                   "https://example.org/v?id=7\n"
                   "> The riff at 3:20 was __pure__ {large}thunder{/large}\n"
                   "- opener: {gold}**Into the Void**{/gold}\n"
                   "- encore ~~skipped~~ played `riff.gp5` {spoiler}with a surprise guest{/spoiler}\n"
                   "| Song | Length |\n|---|---|\n| Intro | 3:20 |\n"
                   "```\ntuning: drop D\n```\n"
                   "---\n"
                   "Plain words between the marked-up lines, as most comments are mostly prose.\n");

void run(benchmark::State &state, const QString &unit)
{
    const QString text = filled(unit, state.range(0));
    for (auto _ : state)
        benchmark::DoNotOptimize(MarkupParser::parse(text));
    state.SetComplexityN(state.range(0));
}

void ordinary(benchmark::State &state)
{
    run(state, ordinaryUnit);
}
void unclosedColourTags(benchmark::State &state)
{
    // At 1000 characters this is 200 opening tags, and a search for a closing one from any of them
    // would run to the end of the text.
    run(state, QStringLiteral("{red}"));
}
void wrongClosingTags(benchmark::State &state)
{
    run(state, QStringLiteral("{red}x{/blue}{spoiler}"));
}
void unbalancedMarkers(benchmark::State &state)
{
    // Once repeated, each marker meets its next twin with the other kinds open in between, so the
    // pairs overlap instead of nesting.
    run(state, QStringLiteral("**a__b~~c{/red}"));
}
void markersAcrossBreaks(benchmark::State &state)
{
    run(state, QStringLiteral("{red}**__~~x\u2028"));
}
void deepNesting(benchmark::State &state)
{
    const QString opens =
        QStringLiteral("{spoiler}{red}{blue}{green}{gold}{orange}{purple}{cyan}{pink}{large}"
                       "{medium}**__~~");
    const QString closes =
        QStringLiteral("~~__**{/medium}{/large}{/pink}{/cyan}{/purple}{/orange}{/gold}{/green}"
                       "{/blue}{/red}{/spoiler}");
    // Openers and closers together take 175 characters and make 14 levels, so 1000 gives a depth
    // of 5, which is 70 levels in 876 characters. The text is built here because cutting it to
    // length would drop closers and break the balance.
    const int depth = int(state.range(0) / (opens.size() + closes.size()));
    const QString text = opens.repeated(depth) + u'x' + closes.repeated(depth);
    for (auto _ : state)
        benchmark::DoNotOptimize(MarkupParser::parse(text));
    state.SetComplexityN(state.range(0));
}
void unclosedFences(benchmark::State &state)
{
    run(state, QStringLiteral("```x`y\n"));
}
// Comments made mostly of the pieces the early passes take out.
void denseAddresses(benchmark::State &state)
{
    run(state, QStringLiteral("https://x.org/a "));
}
void denseMentions(benchmark::State &state)
{
    run(state, QStringLiteral("@MetalFan "));
}
void denseInlineCode(benchmark::State &state)
{
    run(state, QStringLiteral("`x` "));
}
void inlineCodeBesideBold(benchmark::State &state)
{
    run(state, QStringLiteral("`x` **b** "));
}
void denseMixed(benchmark::State &state)
{
    run(state, QStringLiteral("@MetalFan `x` https://x.org/a **b** "));
}
// Text far beyond the length cut: only the part kept should cost anything.
void oversized(benchmark::State &state)
{
    run(state, QStringLiteral("Plain words of a very long comment. "));
}
// Member text that imitates placeholders must stay text, however often it repeats.
void forgedPlaceholders(benchmark::State &state)
{
    const QChar nul(0);
    // A real code block and a real inline code come first, so the forged names with index 0 have
    // something to stand for. At 10000 the filler holds 332 whole copies; putting the
    // 1000-character block in place of each would grow the text to over 332,000 characters. The
    // argument must stay above 1010 to leave room for the filler.
    const QString text =
        QStringLiteral("```") + QString(1000, u'x') + QStringLiteral("```\n`y` ") +
        filled(nul + QStringLiteral("CODEBLOCK_0") + nul + nul + QStringLiteral("INLINECODE_0") + nul,
               state.range(0) - 1010);
    for (auto _ : state)
        benchmark::DoNotOptimize(MarkupParser::parse(text));
}

} // namespace

BENCHMARK(ordinary)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);
BENCHMARK(unclosedColourTags)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);
BENCHMARK(wrongClosingTags)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);
BENCHMARK(unbalancedMarkers)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);
BENCHMARK(markersAcrossBreaks)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);
BENCHMARK(deepNesting)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);
BENCHMARK(unclosedFences)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);
BENCHMARK(denseAddresses)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);
BENCHMARK(denseMentions)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);
BENCHMARK(denseInlineCode)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);
BENCHMARK(inlineCodeBesideBold)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);
BENCHMARK(denseMixed)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);
// These lengths are far above the others so that a cost that still follows the full length shows
// as a tenfold difference between the two.
BENCHMARK(oversized)->Arg(1'000'000)->Arg(10'000'000)->Unit(benchmark::kMicrosecond);
BENCHMARK(forgedPlaceholders)->Arg(10000)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
