// zun: the command-line tool over the engine. main only picks the subcommand.
#include "Comandos.h"

#include <cstring>
#include <iostream>
#include <string>
#include <vector>

namespace {

// Each entry pairs a subcommand name with its usage text and handler, and the usage is printed in
// this order.
const ComandoZun kComandos[] = {
    {"map", UsoMapa, ComandoMapa},
    {"mesh", UsoMalha, ComandoMalha},
    {"load", UsoCarga, ComandoCarga},
    {"play", UsoJogo, ComandoJogo},
    {"shot", UsoFoto, ComandoFoto},
};

void MostrarUso(std::ostream& out)
{
    out << "uso:\n";
    for (const ComandoZun& c : kComandos)
        out << c.uso;
}

} // namespace

int main(int argc, char** argv)
{
    // Help goes to stdout with a success code, while a missing subcommand sends the same usage to
    // stderr with the usage code.
    if (argc >= 2 && (std::strcmp(argv[1], "-h") == 0 || std::strcmp(argv[1], "--help") == 0)) {
        MostrarUso(std::cout);
        return kSaidaOk;
    }
    if (argc < 2) {
        MostrarUso(std::cerr);
        return kSaidaUso;
    }
    // The handler sees only the arguments after the subcommand, so `zun play a.txt` passes
    // {"a.txt"}.
    const std::vector<std::string> args(argv + 2, argv + argc);
    for (const ComandoZun& c : kComandos) {
        if (argv[1] != std::string(c.nome))
            continue;
        const int saida = c.executar(args);
        // A handler returning the usage code gets the full usage appended after its own output.
        if (saida == kSaidaUso)
            MostrarUso(std::cerr);
        return saida;
    }
    std::cerr << "zun: comando desconhecido \"" << argv[1] << "\"\n";
    MostrarUso(std::cerr);
    return kSaidaUso;
}
