#pragma once
// What the return benchmarks share: the sizes they run at, a scratch folder,
// the peak memory of the process, and a reporter that prints each measured
// case against its raw-SQLite baseline from the same run.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

namespace cob::bench {

// COBRANCA_BENCH_GRANDE=1 adds the 100 000-line cases (and the 130 000-line
// memory case); COBRANCA_BENCH_ITERACOES sets the timed iterations (default 3).
inline bool grande() {
    const char* v = std::getenv("COBRANCA_BENCH_GRANDE");
    return v && *v && std::string(v) != "0";
}

inline int iteracoes() {
    const char* v = std::getenv("COBRANCA_BENCH_ITERACOES");
    const int n = v ? std::atoi(v) : 0;
    return n > 0 ? n : 3;
}

// Titles × lines of the runs: every title count at 20 000 lines; with the
// large sizes, 100 000 lines at 20 000 and 100 000 titles.
inline std::vector<std::pair<long, long>> tamanhos() {
    std::vector<std::pair<long, long>> t = {{1000, 20000}, {20000, 20000}, {100000, 20000}};
    if (grande()) {
        t.push_back({20000, 100000});
        t.push_back({100000, 100000});
    }
    return t;
}

struct Pasta {
    std::filesystem::path path;
    Pasta() {
        std::string modelo = (std::filesystem::temp_directory_path() / "cobranca-bench-XXXXXX").string();
        if (!::mkdtemp(modelo.data())) std::abort();
        path = modelo;
    }
    ~Pasta() {
        std::error_code ec;
        std::filesystem::remove_all(path, ec);
    }
    Pasta(const Pasta&) = delete;
    Pasta& operator=(const Pasta&) = delete;
};

// Resident-set peak of the process in MB since the last reset (VmHWM).
inline double picoMemoriaMB() {
    std::ifstream f("/proc/self/status");
    std::string linha;
    while (std::getline(f, linha))
        if (linha.rfind("VmHWM:", 0) == 0) return std::atof(linha.c_str() + 6) / 1024.0;
    return 0;
}

inline void zeraPicoMemoria() {
    std::ofstream f("/proc/self/clear_refs");
    f << "5";
}

inline std::string zeros(long long v, std::size_t n) {
    std::string s = std::to_string(v);
    return std::string(n > s.size() ? n - s.size() : 0, '0') + s;
}

// Keeps the CPU time per iteration of every case, and at the end prints each
// measured case beside the baseline of the same sizes.
class Relatorio : public benchmark::ConsoleReporter {
public:
    // name prefix of the measured case → name prefix of its baseline
    explicit Relatorio(std::vector<std::pair<std::string, std::string>> pares) : pares_(std::move(pares)) {}

    void ReportRuns(const std::vector<Run>& runs) override {
        for (const auto& r : runs)
            if (r.run_type == Run::RT_Iteration && !r.error_occurred) {
                Caso& c = casos_[r.benchmark_name()];
                c.cpu = r.GetAdjustedCPUTime();
                const auto it = r.counters.find("linhas");
                if (it != r.counters.end()) c.linhas = it->second.value;
                const auto mem = r.counters.find("pico_MB");
                if (mem != r.counters.end()) c.memoria = mem->second.value;
            }
        ConsoleReporter::ReportRuns(runs);
    }

    void imprimeRazoes() const {
        std::printf("\n%-44s %14s %14s %8s %9s\n", "caso (títulos/linhas)", "linhas/s CPU", "base linhas/s",
                    "razão", "pico MB");
        for (const auto& [medido, base] : pares_)
            for (const auto& [nome, c] : casos_) {
                if (nome.rfind(medido + "/", 0) != 0) continue;
                const std::string sufixo = nome.substr(medido.size());
                const auto b = casos_.find(base + sufixo);
                const double porSegundo = c.cpu > 0 ? c.linhas / (c.cpu / 1e3) : 0;
                if (b == casos_.end() || b->second.cpu <= 0) {
                    std::printf("%-44s %14.0f %14s %8s %9.0f\n", nome.c_str(), porSegundo, "-", "-", c.memoria);
                    continue;
                }
                const double basePorSegundo = b->second.linhas / (b->second.cpu / 1e3);
                std::printf("%-44s %14.0f %14.0f %7.1f× %9.0f\n", nome.c_str(), porSegundo, basePorSegundo,
                            c.cpu / b->second.cpu * b->second.linhas / (c.linhas > 0 ? c.linhas : 1), c.memoria);
            }
    }

private:
    struct Caso {
        double cpu = 0;  // ms per iteration
        double linhas = 0;
        double memoria = 0;
    };
    std::vector<std::pair<std::string, std::string>> pares_;
    std::map<std::string, Caso> casos_;
};

// The main of a return benchmark: the runs, then the table of ratios.
inline int principal(int argc, char** argv, std::vector<std::pair<std::string, std::string>> pares) {
    benchmark::Initialize(&argc, argv);
    Relatorio relatorio(std::move(pares));
    benchmark::RunSpecifiedBenchmarks(&relatorio);
    relatorio.imprimeRazoes();
    benchmark::Shutdown();
    return 0;
}

}  // namespace cob::bench
