// Body layouts of map-file records: decoding a body into its fields and encoding the
// fields back. Texts stay as the file's bytes (Windows-1252); callers convert.
//
// Rule for malformed bodies: a body is decoded completely before anything acts on it.
// A body shorter than its kind's layout, a short text whose length byte exceeds its
// field, or counted texts running past the body raise ECorpoInvalido with the problem;
// nothing outside the body is ever read. Bytes past the layout are ignored.
#pragma once

#include "Rtl.h"
#include "VectorTypes.h"

#include <cstdint>
#include <span>
#include <string>
#include <vector>

ZUN_EXCEPTION(ECorpoInvalido, Exception);

using TZunBytes = std::vector<std::uint8_t>;
using TZunCorpo = std::span<const std::uint8_t>;

// Sizes of the fixed layouts (for kinds 1, 3 and 5 the part before the texts).
namespace zunLayout {
constexpr std::size_t EscalaCenario = 12;
constexpr std::size_t DefObjetoV1 = 28;
constexpr std::size_t DefObjeto = 32;
constexpr std::size_t Objeto = 68;
constexpr std::size_t DefAtor = 22;
constexpr std::size_t Animacao = 18;
constexpr std::size_t Jogador = 76;
constexpr std::size_t Luz = 88;
constexpr std::size_t Ceu = 2;
constexpr std::size_t CaixaJogador = 24;
constexpr std::size_t TextoNomeDef = 17;  // short text of an object definition's name
constexpr std::size_t TextoNome = 15;     // every other short text
} // namespace zunLayout

struct TZunRegDefObjeto {
    std::int16_t Numero = 0;
    std::string Nome;
    std::int32_t LarguraQuadro = 0;
    float Velocidade = 0.0f;
    std::uint8_t Tipo = 0; // absent from the version-1 layout
    std::string Arquivo;   // counted text, all its bytes
};

// trObjeto and trAtor share this layout.
struct TZunRegObjeto {
    std::uint16_t Numero = 0;
    std::int16_t Definicao = 0;
    std::string Nome;
    TAffineVector Escala{0.0f};
    TAffineVector Direcao{0.0f};
    TAffineVector Topo{0.0f};
    TAffineVector Posicao{0.0f};
};

struct TZunRegAnimacao {
    std::string Nome;
    std::string Arquivo;
};

struct TZunRegDefAtor {
    std::int16_t Numero = 0;
    std::string Nome;
    std::string Arquivo;
    std::vector<TZunRegAnimacao> Animacoes;
    std::size_t TamanhoLido = 0; // bytes the layout covers; the rest of the body is unread
};

struct TZunRegJogador {
    std::string Nome;
    std::int16_t CodigoReservado = 0;
    std::uint8_t CameraExterna = 0;
    std::uint8_t VistaTraseira = 0;
    TAffineVector Posicao{0.0f};
    TAffineVector Direcao{0.0f};
    TAffineVector Topo{0.0f};
    float AlturaCamera = 0.0f;
    float Velocidade = 0.0f;
    float ValorReservado = 0.0f;
    float Gravidade = 0.0f;
    float Raio = 0.0f;
};

struct TZunRegLuz {
    std::uint8_t Indice = 0;
    std::uint8_t Estilo = 0; // 0 omni, 1 spot, 2 parallel; others change nothing
    float AnguloSpot = 0.0f;
    float ExpoenteSpot = 0.0f;
    float AtenuacaoConstante = 0.0f;
    float AtenuacaoLinear = 0.0f;
    float AtenuacaoQuadratica = 0.0f;
    TAffineVector Difusa{0.0f};
    TAffineVector Ambiente{0.0f};
    std::uint8_t Acesa = 0;
    TAffineVector Posicao{0.0f};
    TAffineVector Direcao{0.0f};
};

struct TZunRegCeu {
    std::uint8_t Tipo = 0;
    std::uint8_t Estrelas = 0;
};

std::string DecodificarCenario(TZunCorpo corpo);
TAffineVector DecodificarEscalaCenario(TZunCorpo corpo);
// versao1: the layout without the type byte (the reader only sees converted bodies).
TZunRegDefObjeto DecodificarDefObjeto(TZunCorpo corpo, bool versao1 = false);
TZunRegObjeto DecodificarObjeto(TZunCorpo corpo);
TZunRegDefAtor DecodificarDefAtor(TZunCorpo corpo);
TZunRegJogador DecodificarJogador(TZunCorpo corpo);
TZunRegLuz DecodificarLuz(TZunCorpo corpo);
TZunRegCeu DecodificarCeu(TZunCorpo corpo);
TAABB DecodificarCaixaJogador(TZunCorpo corpo);

// Encoders write the exact layout (padding and unused bytes zero); a text longer than its
// field or than a uint16 length raises ECorpoInvalido.
TZunBytes CodificarCenario(const std::string& arquivo);
TZunBytes CodificarEscalaCenario(const TAffineVector& escala);
TZunBytes CodificarDefObjeto(const TZunRegDefObjeto& r, bool versao1 = false);
TZunBytes CodificarObjeto(const TZunRegObjeto& r);
TZunBytes CodificarDefAtor(const TZunRegDefAtor& r);
TZunBytes CodificarJogador(const TZunRegJogador& r);
TZunBytes CodificarLuz(const TZunRegLuz& r);
TZunBytes CodificarCeu(const TZunRegCeu& r);
TZunBytes CodificarCaixaJogador(const TAABB& caixa);

// The name of a record kind ("trObjeto"), or empty for an unrecognised kind.
const char* NomeTipoRegistro(std::uint8_t tipo);
