// zun load MAP.zun [--strict] [--state] [--dir-cenarios D] [--dir-objetos D]
//                  [--dir-atores D] [--dir-texturas D]
// Loads a map through the real manager, headless, printing every notice.
#include "Comandos.h"
#include "EstadoMundo.h"

#include "zunGerente.h"

#include <iostream>

// Runs the load command: reads the flags and the one map path, builds a TZunGerente, sets its four
// directories between BeginLoading and Loaded, loads the map, and prints the world state as JSON
// when --state is given. Unknown flags, a second path or a directory flag with no value return
// kSaidaUso; an Exception returns kSaidaFalha after printing its message.
const char* const UsoCarga =
    "  zun load MAP.zun [--strict] [--state] [--dir-cenarios D] [--dir-objetos D] [--dir-atores D] [--dir-texturas D]\n"
    "                                      carrega um mapa no gerente, sem janela, e mostra cada aviso\n";

int ComandoCarga(std::span<const std::string> args)
{
    std::string mapa, dirCenarios, dirObjetos, dirAtores, dirTexturas;
    bool estrito = false, estado = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // A directory flag given last fails the value test, falls through to the path check,
        // starts with '-', and returns kSaidaUso.
        const bool temValor = i + 1 < args.size();
        if (a == "--strict")
            estrito = true;
        else if (a == "--state")
            estado = true;
        else if (a == "--dir-cenarios" && temValor)
            dirCenarios = args[++i];
        else if (a == "--dir-objetos" && temValor)
            dirObjetos = args[++i];
        else if (a == "--dir-atores" && temValor)
            dirAtores = args[++i];
        else if (a == "--dir-texturas" && temValor)
            dirTexturas = args[++i];
        else if (mapa.empty() && !a.empty() && a[0] != '-')
            mapa = a;
        else
            return kSaidaUso;
    }
    if (mapa.empty())
        return kSaidaUso;

    try {
        TZunGerente gerente;
        gerente.BeginLoading();
        gerente.SetDirCenarios(dirCenarios);
        gerente.SetDirObjetos(dirObjetos);
        gerente.SetDirAtores(dirAtores);
        gerente.SetDirTexturas(dirTexturas);
        // Under --strict no notice handler is set, so notices are not printed here.
        if (!estrito)
            gerente.SetAoOcorrerAviso([](TZunClasse classe, const std::string& msg, std::uint32_t id) {
                // Each notice is one line: id, class name or nothing, message.
                std::cout << id << ' ' << (classe ? classe->Nome : "") << ' ' << msg << '\n';
            });
        gerente.Loaded();
        gerente.CarregarMapa(mapa);
        // Flushing stdout first keeps printed notices ahead of the state dump or an error on
        // stderr.
        std::cout.flush();
        if (estado)
            std::cout << EstadoMundo(gerente).dump(2) << '\n';
    } catch (const Exception& e) {
        std::cout.flush();
        std::cerr << e.Message() << '\n';
        return kSaidaFalha;
    }
    return kSaidaOk;
}
