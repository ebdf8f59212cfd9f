// Int writes and reads on a file store, the game's commonest store calls.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/store/key_value_store.h"

namespace {

namespace fs = std::filesystem;

// A file store in a fresh temp folder holding about as many keys as the game.
struct FileStore {
    FileStore() {
        std::string pattern = (fs::temp_directory_path() / "trapline-bench-XXXXXX").string();
        if (!mkdtemp(pattern.data())) std::abort();
        dir = pattern;
        if (!store.open(dir)) std::abort();
        for (int i = 0; i < 32; ++i) keys.push_back("Key" + std::to_string(i));
        for (const std::string& key : keys) store.setInt(key, 0);
    }
    ~FileStore() {
        store.open(eng::KeyValueStore::kInMemory);
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
    fs::path dir;
    eng::KeyValueStore store;
    std::vector<std::string> keys;
};

// Each write is timed too: the mean carries the log checkpoints (two fsyncs about
// every thousand writes), the per-write median and 99th percentile show a
// typical write and the slow tail.
void BM_StoreWriteInt(benchmark::State& state) {
    FileStore f;
    std::vector<double> micros;
    int i = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize(f.store.setInt(f.keys[i % f.keys.size()], i));
        micros.push_back(std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count());
        ++i;
    }
    std::sort(micros.begin(), micros.end());
    state.counters["p50_us"] = micros[micros.size() / 2];
    state.counters["p99_us"] = micros[micros.size() * 99 / 100];
}
BENCHMARK(BM_StoreWriteInt)->Repetitions(9)->ReportAggregatesOnly(true)->Unit(benchmark::kMicrosecond);

void BM_StoreReadInt(benchmark::State& state) {
    FileStore f;
    int i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(f.store.getInt(f.keys[i % f.keys.size()], -1));
        ++i;
    }
}
BENCHMARK(BM_StoreReadInt)->Repetitions(9)->ReportAggregatesOnly(true)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
