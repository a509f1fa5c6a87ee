// Seeded generator of large part programs for the whole-process benchmark.
//
//   generate_part_program KIND BLOCKS SEED OUTPUT
//
// KIND is "lines" (straight moves with feeds), "arcs" (single-quadrant arcs
// of 0.5 to 500 mm radius in all quadrants and both directions), "mix", or
// "nullmoves": a mix in which most arcs are followed by a move by nothing in
// one axis (G01 X0, G01 Z0 F612) that leaves arc mode, as programs of the
// dialect may write it, for checking that the dialect verdict keeps them.
// Prints the number of straight-move and arc blocks written, for the
// benchmark's per-point figures.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>

namespace {

struct Counts {
    long straight = 0;
    long arcs = 0;
};

void write_straight(std::FILE* out, std::mt19937_64& random, long block, Counts& counts)
{
    std::uniform_int_distribution<int> step(-25000, 25000);
    if (block % 8 == 0) {
        static const int feed_codes[] = {512, 515, 612, 620, 412, 4512, 710};
        std::fprintf(out, "N%ld G01 X%d Y%d F%d\n", block, step(random), step(random), feed_codes[random() % 7]);
    } else if (block % 8 == 5) {
        std::fprintf(out, "X%d Y%d Z%d\n", step(random), step(random), step(random) / 50);
    } else {
        std::fprintf(out, "X%d Y%d\n", step(random), step(random));
    }
    ++counts.straight;
}

// A quarter arc from one axis of its circle to the next, so that the chain
// runs the whole quadrant. Radii are spread evenly over their logarithm, as
// small radii are the common ones.
void write_arc(std::FILE* out, std::mt19937_64& random, Counts& counts)
{
    std::uniform_real_distribution<double> log_radius(std::log(50.0), std::log(50000.0));
    long r = static_cast<long>(std::exp(log_radius(random)));
    int quadrant = static_cast<int>(random() % 4);
    bool clockwise = random() % 2 == 1;
    static const int cos_sign[] = {1, -1, -1, 1};
    static const int sin_sign[] = {1, 1, -1, -1};
    // Start on the X axis of the circle, end on its Y axis (or the reverse).
    long start_x = cos_sign[quadrant] * r, start_y = 0, end_x = 0, end_y = sin_sign[quadrant] * r;
    bool from_x_axis = (cos_sign[quadrant] * sin_sign[quadrant] > 0) != clockwise;
    if (!from_x_axis) {
        std::swap(start_x, end_x);
        std::swap(start_y, end_y);
    }
    long i = start_x == 0 ? 0 : r;
    long j = start_y == 0 ? 0 : r;
    std::fprintf(out, "G0%d X%ld Y%ld", clockwise ? 2 : 3, end_x - start_x, end_y - start_y);
    if (i != 0) std::fprintf(out, " I%ld", i);
    if (j != 0) std::fprintf(out, " J%ld", j);
    std::fputc('\n', out);
    ++counts.arcs;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 5) {
        std::fprintf(stderr, "usage: %s lines|arcs|mix|nullmoves BLOCKS SEED OUTPUT\n", argv[0]);
        return 2;
    }
    const std::string kind = argv[1];
    const long blocks = std::atol(argv[2]);
    std::mt19937_64 random(std::strtoull(argv[3], nullptr, 10));
    std::FILE* out = std::fopen(argv[4], "wb");
    if (out == nullptr || (kind != "lines" && kind != "arcs" && kind != "mix" && kind != "nullmoves")) {
        std::fprintf(stderr, "cannot write %s or unknown kind %s\n", argv[4], kind.c_str());
        return 2;
    }
    Counts counts;
    for (long block = 0; block < blocks; ++block) {
        const bool mixed = kind == "mix" || kind == "nullmoves";
        bool arc = kind == "arcs" || (mixed && random() % 3 == 0);
        if (arc) {
            write_arc(out, random, counts);
            if (kind == "nullmoves" && random() % 5 < 3) {
                static const char* const null_moves[] = {"G01 X0", "G01 Y0", "G01 Z0", "G1 X0", "G01 X0 F612"};
                std::fprintf(out, "%s\n", null_moves[random() % 5]);
                ++counts.straight;
            }
        } else {
            if (mixed && block != 0) std::fputs("G01 ", out);
            write_straight(out, random, block, counts);
        }
    }
    if (std::fclose(out) != 0) return 2;
    std::printf("%ld %ld\n", counts.straight, counts.arcs);
    return 0;
}
