// The subcommands of `zun`. Each takes the words after its own name, reports problems on
// stderr naming the file at fault, and returns one of the exit codes below.
#pragma once

#include <span>
#include <string>

constexpr int kSaidaOk = 0;
constexpr int kSaidaFalha = 1;
constexpr int kSaidaUso = 2; // bad usage: main then prints the usage text

struct ComandoZun {
    const char* nome;
    const char* uso; // one or more lines, each beginning with "zun "
    int (*executar)(std::span<const std::string> args);
};

int ComandoMapa(std::span<const std::string> args);
extern const char* const UsoMapa;

int ComandoMalha(std::span<const std::string> args);
extern const char* const UsoMalha;

int ComandoCarga(std::span<const std::string> args);
extern const char* const UsoCarga;

int ComandoJogo(std::span<const std::string> args);
extern const char* const UsoJogo;

int ComandoFoto(std::span<const std::string> args);
extern const char* const UsoFoto;
