// The map converter: brings record bodies of older layouts up to the current one
// before the map reader interprets them.
#pragma once

#include "Streams.h"
#include "zunClasses.h"

#include <cstdint>
#include <memory>
#include <vector>

// Record kinds of a map file.
enum TZunTipoRegistro : std::uint8_t {
    trCabecalho = 0,
    trCenario = 1,
    trEscalaCenario = 2,
    trDefObjeto = 3,
    trObjeto = 4,
    trDefAtor = 5,
    trAtor = 6,
    trJogador = 7,
    trLuz = 8,
    trCeu = 9,
    trCaixaJogador = 10,
    trFim = 255,
};

// The 12-byte header before every record body (and at the start of the file).
struct TZunCabecalhoRegistro {
    static constexpr std::size_t TamanhoEmDisco = 12;

    std::uint8_t Tipo = 0;
    std::uint32_t Tamanho = 0;
    std::int16_t Versao = 0;

    // Decodes the little-endian layout: Tipo at 0, Tamanho at 4, Versao at 8.
    static TZunCabecalhoRegistro Decodificar(const std::uint8_t (&bytes)[TamanhoEmDisco]);
};

// A conversion step: reads the old body from origem (at its start) and writes the
// next layout into destino (empty).
using TZunProcConversao = void (*)(Stream& origem, Stream& destino, const TZunCabecalhoRegistro& cabecalho);

class TClsProcCnvrMapa {
public:
    TClsProcCnvrMapa(std::uint8_t tipo, std::int16_t versao, TZunProcConversao procedimento)
        : Tipo(tipo), Versao(versao), Procedimento(procedimento)
    {
    }
    std::uint8_t Tipo;
    std::int16_t Versao; // converts from this version to Versao + 1
    TZunProcConversao Procedimento;
};

using TZunListaProcedimentos = std::vector<std::unique_ptr<TClsProcCnvrMapa>>;

void RegistrarProcedimento(TZunListaProcedimentos& lista, std::uint8_t tipo, std::int16_t versao,
                           TZunProcConversao procedimento);

// Body unchanged.
void CopiarRegistro(Stream& origem, Stream& destino, const TZunCabecalhoRegistro& cabecalho);
// Inserts the definition type (0, mesh model) and three padding bytes after the
// 28-byte fixed part. A body too short to hold that part is copied unchanged, and the
// reader then rejects it as malformed.
void ConverterDefObjetoV1(Stream& origem, Stream& destino, const TZunCabecalhoRegistro& cabecalho);

class TZunConversorMapa : public TZunClasseBase {
    ZUN_CLASSE(TZunConversorMapa, &TZunClasseBase::Classe())
public:
    explicit TZunConversorMapa(TZunGerenteBase* gerente);

    // Takes exactly cabecalho.Tamanho bytes of body from arquivo, runs the registered
    // steps for its kind and version, updates Tamanho and Versao and leaves the body in
    // buffer at position 0. A body that runs past the file raises EReadError.
    void Converter(Stream& arquivo, TZunCabecalhoRegistro& cabecalho, MemoryStream& buffer);

    const TZunListaProcedimentos& Procedimentos() const { return FProcedimentos; }

private:
    TZunListaProcedimentos FProcedimentos;
    MemoryStream FBuffer;
};
