// Building a 400-position remittance record the way the layouts do: about 40
// fields, each through FormataCampo, the text ones through RemoveAcentos and upper.
#include <benchmark/benchmark.h>

#include <array>
#include <string>
#include <vector>

#include "core/texto.h"
#include "core/utf8.h"
#include "core/win1252.h"

namespace {

// One layout column. kind and width go to FormataCampo; text marks the columns folded by
// RemoveAcentos and upper.
struct Field {
    char kind;
    int width;
    bool text;  // folded to plain upper case
};

// 40 fields that tile 400 positions.
constexpr std::array<Field, 40> kLayout = {{
    {'N', 1, false},  {'N', 5, false},  {'A', 1, false},  {'N', 5, false},  {'A', 1, false},
    {'N', 7, false},  {'A', 1, false},  {'A', 17, false}, {'A', 25, true},  {'N', 3, false},
    {'N', 1, false},  {'N', 4, false},  {'N', 11, false}, {'A', 1, false},  {'N', 10, false},
    {'A', 1, false},  {'A', 1, false},  {'A', 10, false}, {'A', 1, false},  {'N', 1, false},
    {'A', 2, false},  {'N', 2, false},  {'A', 10, false}, {'N', 6, false},  {'N', 13, false},
    {'N', 8, false},  {'N', 2, false},  {'A', 1, false},  {'N', 6, false},  {'N', 4, false},
    {'N', 13, false}, {'N', 6, false},  {'N', 13, false}, {'N', 13, false}, {'N', 13, false},
    {'N', 2, false},  {'N', 14, false}, {'A', 40, true},  {'A', 40, true},  {'A', 79, true},
}};

// Sum of the widths, computed at compile time for the check below.
constexpr int layoutWidth() {
    int w = 0;
    for (const auto& f : kLayout) w += f.width;
    return w;
}
// The 40 widths add up to 394, leaving six positions for the sequence that buildRecord appends.
static_assert(layoutWidth() == 400 - 6, "the sequence number closes the record");

// One value per layout field. Text fields get a long name; N fields get a number with a space on
// each side (field 0 gives " 123456789 ", field 1 gives " 246913578 "); other A fields get a short
// word. accented picks the strings with accents.
std::vector<std::string> sampleValues(bool accented) {
    std::vector<std::string> v;
    for (std::size_t i = 0; i < kLayout.size(); ++i) {
        const Field& f = kLayout[i];
        if (f.text)
            v.push_back(accented ? " João da Conceição D'Ávila & Cia. Ltda. - São Paulo " : " Joao da Silva Comercio Ltda ");
        else if (f.kind == 'N')
            v.push_back(std::string(1, ' ').append(std::to_string(123456789ull * (i + 1))).append(1, ' '));
        else
            v.push_back(accented ? "Ação" : "X");
    }
    return v;
}

std::string buildRecord(const std::vector<std::string>& values, int sequence) {
    std::string record;
    // Capacity above the 400 positions is set up front, so the field appends do not reallocate
    // while the record grows to that length.
    record.reserve(420);
    for (std::size_t i = 0; i < kLayout.size(); ++i) {
        const Field& f = kLayout[i];
        // Text fields are stripped of accents and upper-cased before formatting; the rest are
        // formatted as given.
        if (f.text)
            record += cob::FormataCampo(cob::upper(cob::RemoveAcentos(values[i])), f.kind, f.width);
        else
            record += cob::FormataCampo(values[i], f.kind, f.width);
    }
    // A six-digit sequence closes the record at positions 395 to 400.
    record += cob::FormataCampo(std::to_string(sequence), 'N', 6);
    return record;
}

void BM_RecordBuild(benchmark::State& state) {
    // Argument 0 builds from plain ASCII values, argument 1 from accented ones.
    const auto values = sampleValues(state.range(0) != 0);
    int sequence = 0;
    for (auto _ : state) {
        // The pre-increment gives each record its own sequence, starting at 1.
        std::string record = buildRecord(values, ++sequence);
        benchmark::DoNotOptimize(record);
    }
    // One item per record, so the rate reads as records per second.
    state.SetItemsProcessed(state.iterations());
    state.SetLabel(state.range(0) ? "accented text" : "plain ASCII");
}
BENCHMARK(BM_RecordBuild)->Arg(0)->Arg(1);

// The record as bytes for the file (the writer's per-record conversion).
void BM_RecordToWin1252(benchmark::State& state) {
    auto values = sampleValues(true);
    // Keep the accents in the record this time: the layouts that do not fold them.
    for (std::size_t i = 0; i < kLayout.size(); ++i)
        if (kLayout[i].text) values[i] = cob::FormataCampo(values[i], 'A', kLayout[i].width);
    std::string record;
    // The record is built once, outside the loop, so only the conversion is timed.
    for (const auto& v : values) record += v;
    for (auto _ : state) {
        std::string bytes = cob::utf8ToWin1252(record);
        benchmark::DoNotOptimize(bytes);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_RecordToWin1252);

}  // namespace
