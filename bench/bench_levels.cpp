// Loading every OpenArena level end to end, and reading its bytes alone for comparison.
#include "FileBytes.h"
#include "FreeForm.h"
#include "MaterialLibrary.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Each pass starts from fresh material and lightmap libraries and a new mesh, so it times reading,
// parsing and a depth-3 octree build; the counter keeps the last pass's triangle count.
void CarregarNivel(benchmark::State& state, const std::string& arquivo)
{
    for (auto _ : state) {
        scene::MaterialLibrary materiais, mapasDeLuz;
        scene::FreeForm malha;
        malha.SetMaterialLibrary(&materiais);
        malha.SetLightmapLibrary(&mapasDeLuz);
        malha.LoadFromFile(arquivo);
        malha.BuildOctree(3);
        benchmark::DoNotOptimize(malha.TriangleCount());
        state.counters["triangles"] = static_cast<double>(malha.TriangleCount());
    }
}

// Reading alone, to compare against the full load of the same file.
void LerBytes(benchmark::State& state, const std::string& arquivo)
{
    for (auto _ : state) {
        auto bytes = scene::ReadFileBytes(arquivo);
        benchmark::DoNotOptimize(bytes.data());
    }
}

} // namespace

int main(int argc, char** argv)
{
    const char* dir = std::getenv("ZUN_OA_MAPS");
    std::vector<fs::path> mapas;
    if (dir && fs::is_directory(dir))
        for (const auto& e : fs::directory_iterator(dir))
            if (e.path().extension() == ".bsp")
                mapas.push_back(e.path());
    // directory_iterator gives no set order, so sorting fixes the order of registration and of the
    // report.
    std::sort(mapas.begin(), mapas.end());
    for (const auto& m : mapas) {
        benchmark::RegisterBenchmark(("load/" + m.stem().string()).c_str(), CarregarNivel, m.string())
            ->Unit(benchmark::kMillisecond);
        if (m.stem() == "oa_thor")
            benchmark::RegisterBenchmark("readbytes/oa_thor", LerBytes, m.string())->Unit(benchmark::kMillisecond);
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // Exits with 1 when no .bsp file was found: variable unset, not a folder, or none inside.
    return mapas.empty() ? 1 : 0;
}
