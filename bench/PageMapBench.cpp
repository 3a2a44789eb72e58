// Speed of the module map: loading and saving a full map (512 written pages
// with names), as every burned page and the Pages tab do. Target: each under
// 5 ms. The file goes to a folder of its own under the system's temporary
// folder, or under GLYPHORA_BENCH_DIR when set (to measure another disk).

#include "modulemap/CPageMapStore.h"

#include <benchmark/benchmark.h>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

namespace
{
CPageMap FullMap()
{
    CPageMap map;
    for (std::int32_t page = 0; page < CPageMap::kPageCount; ++page)
    {
        OledPageImage image{};
        image.fill(std::uint8_t(page));
        map.MarkWritten(
            page, image,
            {"animation-" + std::to_string(page / 10) + ".gif", std::uint32_t(page % 10), 100},
            1700000000000 + page);
    }
    return map;
}

// A folder for one benchmark, removed afterwards.
class CBenchFolder
{
public:
    CBenchFolder()
    {
        const char* pBase = std::getenv("GLYPHORA_BENCH_DIR");
        const std::filesystem::path base = pBase != nullptr
                                               ? std::filesystem::path(pBase)
                                               : std::filesystem::temp_directory_path();
        m_path = base / ("glyphora-map-bench-" + std::to_string(::getpid()));
        std::filesystem::create_directories(m_path);
    }
    ~CBenchFolder() { std::filesystem::remove_all(m_path); }
    std::filesystem::path File() const { return m_path / "bench.pages"; }

private:
    std::filesystem::path m_path;
};

void LoadFullMap(benchmark::State& state)
{
    const CBenchFolder folder;
    const CPageMapStore store(folder.File());
    if (!store.Save(FullMap()))
    {
        state.SkipWithError("cannot write the map");
        return;
    }
    for (auto _ : state)
    {
        std::optional<CPageMap> map = store.Load();
        benchmark::DoNotOptimize(map);
    }
}
BENCHMARK(LoadFullMap)->Unit(benchmark::kMillisecond);

void SaveFullMap(benchmark::State& state)
{
    const CBenchFolder folder;
    const CPageMapStore store(folder.File());
    const CPageMap map = FullMap();
    for (auto _ : state)
    {
        if (!store.Save(map))
        {
            state.SkipWithError("cannot write the map");
            return;
        }
    }
}
BENCHMARK(SaveFullMap)->Unit(benchmark::kMillisecond);

// What each acknowledged page costs: lock, load, change one page, save.
void UpdateOnePageOfAFullMap(benchmark::State& state)
{
    const CBenchFolder folder;
    const CPageMapStore store(folder.File());
    store.Save(FullMap());
    std::int32_t page = 0;
    for (auto _ : state)
    {
        if (!store.Update([&page](CPageMap& map) { map.MarkErased(page, 1); }))
        {
            state.SkipWithError("cannot update the map");
            return;
        }
        page = (page + 1) % CPageMap::kPageCount;
    }
}
BENCHMARK(UpdateOnePageOfAFullMap)->Unit(benchmark::kMillisecond);
} // namespace
