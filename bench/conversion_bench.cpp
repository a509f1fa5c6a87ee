// Micro benchmarks of the block reading and the arc chain.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <memory>

#include "blocks/interpret_block.h"
#include "conversion/conversion_start.h"
#include "motion/linearise_arc.h"

namespace {

std::unique_ptr<ConversionState> bench_state()
{
    auto state = std::make_unique<ConversionState>();
    init_conversion_state(*state);
    set_controller(*state, controller_h33);
    cl_output_attach(state->output_file, nullptr); // statements are collected and dropped
    console_attach(state->console, nullptr);       // and so are messages
    return state;
}

void interpret_block_bench(benchmark::State& bench)
{
    auto state = bench_state();
    const char* blocks[] = {"N120 G01 X1250 Y-300 F512\n", "X-1250 Y300 Z25\n", "G03 X-500 Y500 I500\n",
                            "X2500.5 Y-12\n"};
    char line[100];
    std::size_t i = 0;
    for (auto _ : bench) {
        // The line is copied afresh in each pass because interpret_block ends it at its first G:
        // after one pass over the first block only "N120 " would be left to read.
        std::strcpy(line, blocks[i++ % 4]);
        interpret_block(*state, line);
        benchmark::DoNotOptimize(state->out_x);
    }
    bench.SetItemsProcessed(static_cast<std::int64_t>(bench.iterations()));
}
BENCHMARK(interpret_block_bench);

// A counter-clockwise quarter arc of the given radius in mm: one SURFACE
// statement and its chain.
void arc_chain_bench(benchmark::State& bench)
{
    auto state = bench_state();
    const double radius = static_cast<double>(bench.range(0));
    std::int64_t statements = 0;
    // All the arc's inputs are set again in each pass, so every pass starts from the same arc.
    // With radius 50 it runs from (25, 0) to (-25, 50) about the centre (-25, 0), a quarter turn;
    // centre_i is the distance 50, without a sign.
    for (auto _ : bench) {
        state->motion_mode = motion_counter_clockwise;
        state->prev_x = 25.0;
        state->prev_y = 0.0;
        state->step_x = -radius;
        state->step_y = radius;
        state->pos_x = state->prev_x - radius;
        state->pos_y = radius;
        state->out_x = output_form(state->pos_x);
        state->out_y = output_form(state->pos_y);
        state->centre_i = radius;
        state->centre_j = 0;
        // Each line feed placed after this mark counts as one statement, so the reported rate is
        // statements, not arcs, per second.
        std::size_t before = state->output_file.used;
        linearise_arc(*state);
        for (std::size_t at = before; at < state->output_file.used; ++at)
            statements += state->output_file.buffer[at] == '\n';
        // Emptying the buffer once it is over half full leaves a chain at least 32768 bytes. A
        // hand-off in the middle of a chain would set used back to 0 and spoil the count from the
        // mark.
        if (state->output_file.used > sizeof state->output_file.buffer / 2) state->output_file.used = 0;
    }
    bench.SetItemsProcessed(statements);
}
BENCHMARK(arc_chain_bench)->Arg(1)->Arg(50)->Arg(500);

} // namespace
