// Loads arbitrary bytes as a map file, with and without a notice handler. Any outcome
// but a crash, a sanitizer report or an exception outside the engine's own is fine.
#include "GerenteGravador.h"
#include "zunMapa.h"

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <unistd.h>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const std::string arquivo =
        (std::filesystem::temp_directory_path() / ("zun-fuzz-" + std::to_string(getpid()) + ".zun")).string();
    if (std::FILE* f = std::fopen(arquivo.c_str(), "wb")) {
        std::fwrite(data, 1, size, f);
        std::fclose(f);
    }
    const auto pasta = std::filesystem::current_path();
    for (bool handler : {true, false}) {
        GerenteGravador g(handler);
        try {
            TZunMapa(&g).Carregar(arquivo);
        } catch (const Exception&) {
        }
        std::filesystem::current_path(pasta);
    }
    return 0;
}
