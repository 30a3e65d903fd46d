/*
 * Brings a map record body up to date before it is read. The constructor registers one step per
 * record kind and source version, and Converter copies exactly Tamanho bytes from the file into
 * the private FBuffer. It then walks the steps once, in registration order. Each matching step
 * writes a new body into the caller's buffer, after which the header's Versao goes up by one,
 * Tamanho takes the new size and the result is copied back to FBuffer for the next match.
 */
#include "zunConversores.h"

namespace {
constexpr std::size_t kFixoDefObjetoV1 = 28;

void CopiarTudo(MemoryStream& origem, MemoryStream& destino)
{
    origem.SetPosition(0);
    destino.CopyFrom(origem, origem.Size());
}
} // namespace

// Bytes 1–3 and 10–11 are not read. Versao is sign-extended, so bytes FF FF give -1.
TZunCabecalhoRegistro TZunCabecalhoRegistro::Decodificar(const std::uint8_t (&b)[TamanhoEmDisco])
{
    TZunCabecalhoRegistro c;
    c.Tipo = b[0];
    c.Tamanho = static_cast<std::uint32_t>(b[4]) | static_cast<std::uint32_t>(b[5]) << 8 |
                static_cast<std::uint32_t>(b[6]) << 16 | static_cast<std::uint32_t>(b[7]) << 24;
    c.Versao = static_cast<std::int16_t>(static_cast<std::uint16_t>(b[8] | b[9] << 8));
    return c;
}

void RegistrarProcedimento(TZunListaProcedimentos& lista, std::uint8_t tipo, std::int16_t versao,
                           TZunProcConversao procedimento)
{
    lista.push_back(std::make_unique<TClsProcCnvrMapa>(tipo, versao, procedimento));
}

void CopiarRegistro(Stream& origem, Stream& destino, const TZunCabecalhoRegistro&)
{
    origem.SetPosition(0);
    destino.CopyFrom(origem, origem.Size());
}

void ConverterDefObjetoV1(Stream& origem, Stream& destino, const TZunCabecalhoRegistro& cabecalho)
{
    if (origem.Remaining() < kFixoDefObjetoV1) {
        CopiarRegistro(origem, destino, cabecalho);
        return;
    }
    // All 32 bytes are written: the 28 read ones, then four zero-initialised ones. For example, a
    // 40-byte body becomes 44 bytes.
    std::uint8_t fixo[kFixoDefObjetoV1 + 4] = {};
    origem.ReadBuffer(fixo, kFixoDefObjetoV1);
    // fixo[28] is the type (0, mesh model), then three padding bytes, all zero.
    destino.Write(fixo, sizeof fixo);
    destino.CopyFrom(origem, origem.Remaining());
}

TZunConversorMapa::TZunConversorMapa(TZunGerenteBase* gerente) : TZunClasseBase(gerente)
{
    RegistrarProcedimento(FProcedimentos, trCenario, 1, &CopiarRegistro);
    RegistrarProcedimento(FProcedimentos, trDefObjeto, 1, &ConverterDefObjetoV1);
}

void TZunConversorMapa::Converter(Stream& arquivo, TZunCabecalhoRegistro& cabecalho, MemoryStream& buffer)
{
    // An empty body returns before buffer is touched, so buffer keeps whatever it held.
    if (cabecalho.Tamanho == 0)
        return;

    FBuffer.Clear();
    FBuffer.CopyFrom(arquivo, cabecalho.Tamanho);
    FBuffer.SetPosition(0);

    // When no step matches, this copy is what the caller gets: the body unchanged.
    CopiarTudo(FBuffer, buffer);
    FBuffer.SetPosition(0);
    buffer.SetPosition(0);

    const std::size_t quantidade = FProcedimentos.size();
    // There is a single pass, so a chain v1→v2→v3 completes in one call only if the v2 step was
    // registered after the v1 step.
    for (std::size_t i = 0; i < quantidade; ++i) {
        const TClsProcCnvrMapa& proc = *FProcedimentos[i];
        if (proc.Tipo != cabecalho.Tipo || proc.Versao != cabecalho.Versao)
            continue;
        buffer.Clear();
        proc.Procedimento(FBuffer, buffer, cabecalho);
        cabecalho.Versao = static_cast<std::int16_t>(cabecalho.Versao + 1);
        cabecalho.Tamanho = static_cast<std::uint32_t>(buffer.Size());

        buffer.SetPosition(0);
        FBuffer.Clear();
        CopiarTudo(buffer, FBuffer);
        FBuffer.SetPosition(0);
        buffer.SetPosition(0);
    }
}
