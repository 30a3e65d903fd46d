// The converter on record bodies: which pass unchanged, which are upgraded, and how.
#include "GerenteGravador.h"
#include "zunConversores.h"

#include <gmock/gmock.h>

namespace {

// A stream holding a body, positioned at its start, as the file would be.
MemoryStream Fluxo(const std::vector<std::uint8_t>& bytes)
{
    // Writing leaves the position at the end; rewinding to 0 lets the converter read the body from
    // its first byte.
    MemoryStream m;
    m.Write(bytes.data(), bytes.size());
    m.SetPosition(0);
    return m;
}

// Fills n bytes counting up from primeiro and wrapping past 255, so neighbouring bytes differ and
// a shifted or inserted span shows in a comparison.
std::vector<std::uint8_t> Sequencia(std::size_t n, std::uint8_t primeiro = 1)
{
    std::vector<std::uint8_t> v(n);
    for (std::size_t i = 0; i < n; ++i)
        v[i] = static_cast<std::uint8_t>(primeiro + i);
    return v;
}

// What one conversion leaves behind: the header as the converter rewrote it, the bytes in the
// buffer, where the buffer stands afterwards and how far the file was read.
struct Resultado {
    TZunCabecalhoRegistro cabecalho;
    std::vector<std::uint8_t> corpo;
    std::uint64_t posicaoBuffer;
    std::uint64_t consumido;
};

Resultado Converter(std::uint8_t tipo, std::int16_t versao, const std::vector<std::uint8_t>& corpo)
{
    GerenteGravador g;
    TZunConversorMapa conversor(&g);
    MemoryStream arquivo = Fluxo(corpo);
    MemoryStream buffer;
    TZunCabecalhoRegistro c;
    c.Tipo = tipo;
    c.Versao = versao;
    c.Tamanho = static_cast<std::uint32_t>(corpo.size());
    conversor.Converter(arquivo, c, buffer);
    // The header is read back after Converter because Converter may change its version and size.
    return {c, buffer.Data(), buffer.Position(), arquivo.Position()};
}

} // namespace

TEST(Conversor, RegistersItsTwoStepsInOrder)
{
    GerenteGravador g;
    TZunConversorMapa conversor(&g);
    ASSERT_EQ(conversor.Procedimentos().size(), 2u);
    EXPECT_EQ(conversor.Procedimentos()[0]->Tipo, trCenario);
    EXPECT_EQ(conversor.Procedimentos()[0]->Versao, 1);
    EXPECT_EQ(conversor.Procedimentos()[0]->Procedimento, &CopiarRegistro);
    EXPECT_EQ(conversor.Procedimentos()[1]->Tipo, trDefObjeto);
    EXPECT_EQ(conversor.Procedimentos()[1]->Versao, 1);
    EXPECT_EQ(conversor.Procedimentos()[1]->Procedimento, &ConverterDefObjetoV1);
}

// Even trCenario at version 1 keeps version 1 here, so an empty body passes through before any
// upgrade step is chosen.
TEST(Conversor, AnEmptyBodyPassesUnchangedWhateverItsKind)
{
    for (std::uint8_t tipo : {trCenario, trDefObjeto, trFim}) {
        const Resultado r = Converter(tipo, 1, {});
        EXPECT_EQ(r.cabecalho.Versao, 1);
        EXPECT_EQ(r.cabecalho.Tamanho, 0u);
        EXPECT_TRUE(r.corpo.empty());
    }
}

TEST(Conversor, OldSceneryKeepsItsBytesAndBecomesVersionTwo)
{
    const auto corpo = Sequencia(9, 'a');
    const Resultado r = Converter(trCenario, 1, corpo);
    EXPECT_EQ(r.cabecalho.Versao, 2);
    EXPECT_EQ(r.cabecalho.Tamanho, 9u);
    EXPECT_EQ(r.corpo, corpo);
    // The buffer is left rewound, ready to be read from its first byte.
    EXPECT_EQ(r.posicaoBuffer, 0u);
}

// With nome 5 the 33-byte body keeps its first 28 bytes, gains four zero bytes and then its last
// 5, giving 37 bytes and size 32 + 5; with nome 0 the inserted bytes end the body.
TEST(Conversor, OldDefinitionGetsTheMeshTypeAfterItsFixedPart)
{
    for (std::size_t nome : {5u, 0u}) {
        const auto corpo = Sequencia(28 + nome);
        const Resultado r = Converter(trDefObjeto, 1, corpo);
        EXPECT_EQ(r.cabecalho.Versao, 2);
        EXPECT_EQ(r.cabecalho.Tamanho, 32 + nome);
        std::vector<std::uint8_t> esperado(corpo.begin(), corpo.begin() + 28);
        esperado.insert(esperado.end(), {0, 0, 0, 0});
        esperado.insert(esperado.end(), corpo.begin() + 28, corpo.end());
        EXPECT_EQ(r.corpo, esperado) << nome;
        EXPECT_EQ(r.posicaoBuffer, 0u);
        // The whole old body is read from the file, not just the fixed part.
        EXPECT_EQ(r.consumido, corpo.size());
    }
}

// 20 bytes cannot hold the 28-byte fixed part, so nothing is inserted and the size stays 20.
TEST(Conversor, OldDefinitionTooShortForItsLayoutPassesUnchanged)
{
    const auto corpo = Sequencia(20);
    const Resultado r = Converter(trDefObjeto, 1, corpo);
    EXPECT_EQ(r.corpo, corpo);
    EXPECT_EQ(r.cabecalho.Tamanho, 20u);
}

// Only trCenario and trDefObjeto at version 1 have steps; every other pair here, including kind 42
// and versions above and below 1, keeps its version and bytes, and the file is still read to the
// end of the body.
TEST(Conversor, OtherKindsAndVersionsPassUnchanged)
{
    const auto corpo = Sequencia(40);
    const std::vector<std::pair<std::uint8_t, std::int16_t>> casos = {
        {trDefObjeto, 2}, {trDefObjeto, 0}, {trDefObjeto, 3}, {trCenario, 2}, {trCenario, 0},
        {trObjeto, 1},    {trLuz, 1},       {trFim, 1},       {42, 1},        {trCabecalho, 1},
    };
    for (const auto& [tipo, versao] : casos) {
        const Resultado r = Converter(tipo, versao, corpo);
        EXPECT_EQ(r.cabecalho.Versao, versao) << int(tipo);
        EXPECT_EQ(r.corpo, corpo) << int(tipo);
        EXPECT_EQ(r.consumido, 40u) << int(tipo);
    }
}

TEST(Conversor, ABodyPastTheEndOfTheFileRaisesAReadError)
{
    GerenteGravador g;
    TZunConversorMapa conversor(&g);
    MemoryStream arquivo = Fluxo(Sequencia(10));
    MemoryStream buffer;
    TZunCabecalhoRegistro c;
    c.Tipo = trObjeto;
    c.Tamanho = 0xFFFFFFF0u; // never allocated: the bytes left are checked first
    EXPECT_THROW(conversor.Converter(arquivo, c, buffer), EReadError);
}

// Per these expectations the type is the first byte, the size is little-endian at offset 4 and the
// version is signed at offset 8, so FE FF reads as -2.
TEST(Conversor, HeaderDecodesLittleEndian)
{
    const std::uint8_t b[12] = {3, 9, 9, 9, 0x21, 0x43, 0x65, 0x87, 0xFE, 0xFF, 9, 9};
    const TZunCabecalhoRegistro c = TZunCabecalhoRegistro::Decodificar(b);
    EXPECT_EQ(c.Tipo, 3);
    EXPECT_EQ(c.Tamanho, 0x87654321u);
    EXPECT_EQ(c.Versao, -2);
}
