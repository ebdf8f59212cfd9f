// Int writes and reads on a file store, the game's commonest store calls.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/log.h"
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

void BM_StoreWriteInt(benchmark::State& state) {
    FileStore f;
    int i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(f.store.setInt(f.keys[i % f.keys.size()], i));
        ++i;
    }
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
