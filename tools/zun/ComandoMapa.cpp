// zun map build SRC.json -o OUT.zun / zun map dump IN.zun
#include "Comandos.h"
#include "MapJson.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <iostream>
#include <iterator>
#include <optional>
#include <vector>

// Usage lines for `zun map`, one line per action.
const char* const UsoMapa = "  zun map build SRC.json -o OUT.zun   constrói um mapa a partir da sua descrição JSON\n"
                            "  zun map dump IN.zun                 escreve um mapa em JSON na saída padrão\n";

namespace {

// Reads a whole file as raw bytes. It returns nullopt, after printing the reason, if the file
// cannot be opened or the stream fails while reading. An empty file gives an empty vector, not
// nullopt.
std::optional<std::vector<std::uint8_t>> LerArquivo(const std::string& nome)
{
    std::ifstream in(nome, std::ios::binary);
    if (!in) {
        std::cerr << nome << ": não foi possível abrir o arquivo (" << std::strerror(errno) << ")\n";
        return std::nullopt;
    }
    // Reads through the stream buffer up to end of file, without any text-mode translation.
    std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    if (in.bad()) {
        std::cerr << nome << ": erro ao ler o arquivo\n";
        return std::nullopt;
    }
    return bytes;
}

int Construir(const std::string& fonte, const std::string& destino)
{
    // The destination is created only after building succeeds, so a bad source leaves any existing
    // output file untouched.
    const auto texto = LerArquivo(fonte);
    if (!texto)
        return kSaidaFalha;
    std::vector<std::uint8_t> mapa;
    try {
        // Comments are allowed: a map source is edited by hand.
        const nlohmann::json src = nlohmann::json::parse(texto->begin(), texto->end(), nullptr, true, true);
        // Only parse errors and EMapJson are caught here. Other exceptions from Build propagate.
        mapa = zunmap::Build(src);
    } catch (const nlohmann::json::parse_error& e) {
        std::cerr << fonte << ": JSON inválido: " << e.what() << '\n';
        return kSaidaFalha;
    } catch (const zunmap::EMapJson& e) {
        std::cerr << fonte << ": " << e.Message() << '\n';
        return kSaidaFalha;
    }
    std::ofstream out(destino, std::ios::binary | std::ios::trunc);
    if (!out) {
        std::cerr << destino << ": não foi possível criar o arquivo (" << std::strerror(errno) << ")\n";
        return kSaidaFalha;
    }
    out.write(reinterpret_cast<const char*>(mapa.data()), static_cast<std::streamsize>(mapa.size()));
    // Closing flushes the buffer, so a write failure shows in the stream state checked next.
    out.close();
    if (!out) {
        std::cerr << destino << ": erro ao gravar o arquivo\n";
        return kSaidaFalha;
    }
    return kSaidaOk;
}

// Dumps a binary map as indented JSON on stdout. It returns kSaidaFalha when the dump reports an
// error, even though the partial document was still printed.
int Mostrar(const std::string& nome)
{
    const auto bytes = LerArquivo(nome);
    if (!bytes)
        return kSaidaFalha;
    const zunmap::DumpResult r = zunmap::Dump(*bytes);
    // A malformed file still shows what could be read, with the "error" object.
    std::cout << r.doc.dump(2) << '\n';
    if (!r.ok) {
        std::cerr << nome << ": " << r.error << '\n';
        return kSaidaFalha;
    }
    return kSaidaOk;
}

} // namespace

// The first word picks the action, and the rest are its arguments. Every usage error prints its
// own message before returning kSaidaUso.
int ComandoMapa(std::span<const std::string> args)
{
    if (args.empty()) {
        std::cerr << "zun map: falta a ação (build ou dump)\n";
        return kSaidaUso;
    }
    const std::string& acao = args[0];
    const auto resto = args.subspan(1);
    if (acao == "build") {
        std::string fonte, destino;
        for (std::size_t i = 0; i < resto.size(); ++i) {
            // "-o" is taken once. A second "-o" or a second source goes to the error branch, and
            // so does a trailing "-o" with no file after it.
            if (resto[i] == "-o" && i + 1 < resto.size() && destino.empty()) {
                destino = resto[++i];
            } else if (resto[i] != "-o" && fonte.empty()) {
                fonte = resto[i];
            } else {
                std::cerr << "zun map build: argumento inesperado \"" << resto[i] << "\"\n";
                return kSaidaUso;
            }
        }
        if (fonte.empty() || destino.empty()) {
            std::cerr << "zun map build: " << (fonte.empty() ? "falta o arquivo JSON" : "falta -o OUT.zun") << '\n';
            return kSaidaUso;
        }
        return Construir(fonte, destino);
    }
    if (acao == "dump") {
        // dump takes exactly one file name and nothing else.
        if (resto.size() != 1) {
            std::cerr << "zun map dump: esperado um arquivo\n";
            return kSaidaUso;
        }
        return Mostrar(resto[0]);
    }
    std::cerr << "zun map: ação desconhecida \"" << acao << "\"\n";
    return kSaidaUso;
}
