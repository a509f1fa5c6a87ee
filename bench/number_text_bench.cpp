// Speed of the number text: put_fixed is called for every number of the
// output file, so it is measured on the values the writers see most.
#include <benchmark/benchmark.h>

#include <cstddef>
#include <random>
#include <string>
#include <vector>

#include "clfile/number_text.h"

namespace {

// Sample sizes are powers of two so that stepping through them costs a mask,
// not a division.
constexpr std::size_t sample_size = 4096;

// Coordinates as a part program gives them: mostly on a 0.001 grid, some
// computed (arc centres, offsets) with full binary fractions, a few zeros.
std::vector<double> typical_coordinates()
{
    std::mt19937_64 rng(42);
    std::uniform_int_distribution<int> grid(-2'000'000, 2'000'000);
    std::uniform_real_distribution<double> any(-2000.0, 2000.0);
    std::vector<double> values = {12.495, -3.005, 1234.56, 0.0};
    while (values.size() < sample_size) {
        const auto kind = rng() % 8;
        if (kind == 0)
            values.push_back(0.0);
        else if (kind < 5)
            values.push_back(grid(rng) / 1000.0);
        else
            values.push_back(any(rng));
    }
    return values;
}

// Feeds: whole or tenths of mm/min, up to a few thousand.
std::vector<double> typical_feeds()
{
    std::mt19937_64 rng(7);
    std::uniform_int_distribution<int> feed(10, 60'000);
    std::vector<double> values;
    while (values.size() < sample_size) values.push_back(feed(rng) / 10.0);
    return values;
}

using NumberWriter = char* (*)(char*, double, int);

// `write` is a template argument so that it is inlined as in the writers.
template <NumberWriter write> void run_writer(benchmark::State& state, const std::vector<double>& values, int decimals)
{
    char buffer[number_text_capacity];
    const std::size_t mask = values.size() - 1;
    std::size_t i = 0;
    for (auto _ : state) {
        char* end = write(buffer, values[i], decimals);
        benchmark::DoNotOptimize(end);
        benchmark::ClobberMemory();
        i = (i + 1) & mask;
    }
    state.SetItemsProcessed(state.iterations());
}

void run_fast(benchmark::State& state, const std::vector<double>& values, int decimals)
{
    run_writer<put_fixed>(state, values, decimals);
}

// What the statement writers call: the eight-digit texts of short values.
void run_in_room(benchmark::State& state, const std::vector<double>& values, int decimals)
{
    run_writer<put_fixed_in_room>(state, values, decimals);
}

void BM_PutFixedCoordinates2(benchmark::State& state) { run_fast(state, typical_coordinates(), 2); }
void BM_PutFixedCoordinates4(benchmark::State& state) { run_fast(state, typical_coordinates(), 4); }
void BM_PutFixedFeeds1(benchmark::State& state) { run_fast(state, typical_feeds(), 1); }
void BM_InRoomCoordinates2(benchmark::State& state) { run_in_room(state, typical_coordinates(), 2); }
void BM_InRoomFeeds1(benchmark::State& state) { run_in_room(state, typical_feeds(), 1); }

void BM_PutFixedFixedValues2(benchmark::State& state)
{
    const std::vector<double> values = {12.495, -3.005, 1234.56, 0.0};
    run_fast(state, values, 2);
}

void BM_ReferenceCoordinates2(benchmark::State& state)
{
    const std::vector<double> values = typical_coordinates();
    std::size_t i = 0;
    for (auto _ : state) {
        std::string text = fixed_text_reference(values[i], 2);
        benchmark::DoNotOptimize(text);
        i = (i + 1) & (sample_size - 1);
    }
    state.SetItemsProcessed(state.iterations());
}

BENCHMARK(BM_PutFixedCoordinates2);
BENCHMARK(BM_PutFixedCoordinates4);
BENCHMARK(BM_PutFixedFeeds1);
BENCHMARK(BM_InRoomCoordinates2);
BENCHMARK(BM_InRoomFeeds1);
BENCHMARK(BM_PutFixedFixedValues2);
BENCHMARK(BM_ReferenceCoordinates2);

} // namespace
