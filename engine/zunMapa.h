// The map reader: reads a map file from its header to its end record and builds its
// content through the manager.
#pragma once

#include "zunClasses.h"
#include "zunConversores.h"
#include "zunMapaRegistros.h"

#include <cstdint>
#include <string>

class MemoryStream;

class TZunMapa : public TZunMapaBase {
    ZUN_CLASSE(TZunMapa, &TZunMapaBase::Classe())
public:
    using TZunMapaBase::TZunMapaBase;

    // Id of the error for a record whose body does not fit its kind's layout.
    static constexpr std::uint32_t IdRegistroInvalido = 120;

    void Carregar(const std::string& arquivo);

private:
    void Despachar(const TZunCabecalhoRegistro& cabecalho, const MemoryStream& buffer);
    void LerCenario(TZunCorpo corpo);
    void LerEscalaCenario(TZunCorpo corpo);
    void LerDefObjeto(TZunCorpo corpo);
    void LerObjeto(TZunCorpo corpo);
    void LerDefAtor(TZunCorpo corpo);
    void LerAtor(TZunCorpo corpo);
    void LerJogador(TZunCorpo corpo);
    void LerLuz(TZunCorpo corpo);
    void LerCeu(TZunCorpo corpo);
    void LerCaixaJogador(TZunCorpo corpo);

    void Erro(std::uint32_t id, const std::string& msg);
    void RegistroInvalido(const std::string& problema);

    // Where the current load stands, for messages.
    std::string FArquivo;
    std::uint64_t FPosicaoRegistro = 0;
    std::uint8_t FTipoRegistro = 0;
};
