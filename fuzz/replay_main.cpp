// Runs the fuzz harness over every file of the folders or files given.
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

int main(int argc, char** argv)
{
    int n = 0;
    for (int i = 1; i < argc; ++i) {
        // Each argument gets its own list: a folder adds every regular file below it at any depth,
        // and anything else is taken as one file path.
        std::vector<std::filesystem::path> arquivos;
        if (std::filesystem::is_directory(argv[i])) {
            for (const auto& e : std::filesystem::recursive_directory_iterator(argv[i]))
                if (e.is_regular_file())
                    arquivos.push_back(e.path());
        } else {
            arquivos.emplace_back(argv[i]);
        }
        for (const auto& p : arquivos) {
            std::ifstream in(p, std::ios::binary);
            // The whole file is read as raw bytes. A file that cannot be opened gives an empty
            // input, which is still passed to the harness and counted.
            const std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
            LLVMFuzzerTestOneInput(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
            ++n;
        }
    }
    std::printf("%d entradas\n", n);
    // The exit status is 1 when no input ran at all, so an empty folder or a wrong path is
    // noticed.
    return n > 0 ? 0 : 1;
}
