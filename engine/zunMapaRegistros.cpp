/*
 * Turns map-record bodies into field structs and back, with one Decodificar and one Codificar
 * function per record kind, built on the fixed offsets and sizes of zunLayout. Each decoder wraps
 * the body in a Leitor and calls Exigir with the kind's fixed size before reading any field, so a
 * short body raises ECorpoInvalido before anything is returned. Counted texts and animation lists
 * are checked again as they are reached. Each encoder fills a zeroed Escritor of the fixed size,
 * grows it only when appending texts, and then moves its bytes out with Resultado. Numbers are
 * little-endian, and floats travel as their raw 32-bit patterns.
 */
#include "zunMapaRegistros.h"

#include <cstring>

namespace {

// Bounds-checked little-endian reads at fixed offsets of one body.
class Leitor {
public:
    // Holds a span that does not own its bytes, so the body must outlive the Leitor and every call
    // made on it.
    explicit Leitor(TZunCorpo corpo) : FCorpo(corpo) {}

    // Checks only the total length; decoders call it once before reading, so their fixed-offset
    // reads that follow cannot fail one by one.
    void Exigir(std::size_t tamanho) const
    {
        if (FCorpo.size() < tamanho)
            throw ECorpoInvalido(Format("corpo de %zu bytes, menor que os %zu do registro", FCorpo.size(),
                                        tamanho));
    }
    std::uint8_t U8(std::size_t off) const { return Byte(off); }
    std::uint16_t U16(std::size_t off) const
    {
        // Low byte first, so bytes 0x34, 0x12 give 0x1234. Each byte goes through Byte, so a read
        // that straddles the end throws instead of reading past it.
        return static_cast<std::uint16_t>(Byte(off) | Byte(off + 1) << 8);
    }
    std::int16_t I16(std::size_t off) const { return static_cast<std::int16_t>(U16(off)); }
    std::uint32_t U32(std::size_t off) const
    {
        // Two 16-bit halves, low half first: bytes 78 56 34 12 give 0x12345678.
        return static_cast<std::uint32_t>(U16(off)) | static_cast<std::uint32_t>(U16(off + 2)) << 16;
    }
    std::int32_t I32(std::size_t off) const { return static_cast<std::int32_t>(U32(off)); }
    float F32(std::size_t off) const
    {
        // The bit pattern is copied into a float, not converted as an integer value, so 0x3F800000
        // yields 1.0f.
        const std::uint32_t bits = U32(off);
        float f;
        std::memcpy(&f, &bits, sizeof f);
        return f;
    }
    // Reads x, y and z at off, off+4 and off+8, twelve bytes in all.
    TAffineVector Vetor(std::size_t off) const { return {F32(off), F32(off + 4), F32(off + 8)}; }

    // A short text[capacidade]: a length byte, then capacidade bytes of which the first are the text.
    std::string TextoCurto(std::size_t off, std::size_t capacidade) const
    {
        // Requires the whole field, the length byte plus capacidade, even when the text is
        // shorter. With capacidade 15 at offset 4, the body must reach 20 bytes.
        Exigir(off + 1 + capacidade);
        const std::size_t n = U8(off);
        // A length byte above the capacity would reach into the next field, so it is rejected.
        // Bytes after the text inside the field are ignored.
        if (n > capacidade)
            throw ECorpoInvalido(Format("texto de %zu caracteres na posição %zu do corpo, num campo de %zu",
                                        n, off, capacidade));
        return Bytes(off + 1, n);
    }
    // A counted text of exactly n bytes.
    std::string TextoContado(std::size_t off, std::size_t n) const
    {
        // The two comparisons never form off + n, so that sum cannot overflow. off may equal the
        // size when n is zero, which gives an empty text.
        if (off > FCorpo.size() || FCorpo.size() - off < n)
            throw ECorpoInvalido(Format("texto de %zu bytes na posição %zu passa do fim do corpo de %zu bytes",
                                        n, off, FCorpo.size()));
        return Bytes(off, n);
    }

private:
    // The single checked gate for every numeric read.
    std::uint8_t Byte(std::size_t off) const
    {
        if (off >= FCorpo.size())
            throw ECorpoInvalido(Format("leitura na posição %zu passa do fim do corpo de %zu bytes", off,
                                        FCorpo.size()));
        return FCorpo[off];
    }
    std::string Bytes(std::size_t off, std::size_t n) const
    {
        // Has no bounds check of its own, because TextoCurto and TextoContado check the range
        // before calling it.
        return {reinterpret_cast<const char*>(FCorpo.data()) + off, n};
    }

    TZunCorpo FCorpo;
};

class Escritor {
public:
    // Starts zero-filled at the fixed layout size, which is how padding and unwritten fields end
    // up zero.
    explicit Escritor(std::size_t tamanho) : FBytes(tamanho, 0) {}

    // Uses at(), so writing past the current size throws std::out_of_range instead of growing the
    // buffer. Only Texto grows it.
    void U8(std::size_t off, std::uint8_t v) { FBytes.at(off) = v; }
    void U16(std::size_t off, std::uint16_t v)
    {
        U8(off, static_cast<std::uint8_t>(v));
        U8(off + 1, static_cast<std::uint8_t>(v >> 8));
    }
    void I16(std::size_t off, std::int16_t v) { U16(off, static_cast<std::uint16_t>(v)); }
    void U32(std::size_t off, std::uint32_t v)
    {
        U16(off, static_cast<std::uint16_t>(v));
        U16(off + 2, static_cast<std::uint16_t>(v >> 16));
    }
    void I32(std::size_t off, std::int32_t v) { U32(off, static_cast<std::uint32_t>(v)); }
    void F32(std::size_t off, float f)
    {
        std::uint32_t bits;
        std::memcpy(&bits, &f, sizeof bits);
        U32(off, bits);
    }
    void Vetor(std::size_t off, const TAffineVector& v)
    {
        F32(off, v.x);
        F32(off + 4, v.y);
        F32(off + 8, v.z);
    }
    void TextoCurto(std::size_t off, std::size_t capacidade, const std::string& texto)
    {
        // Checked before anything is written, so an oversized text leaves no partial field behind.
        if (texto.size() > capacidade)
            throw ECorpoInvalido(Format("texto de %zu bytes; o campo cabe %zu", texto.size(), capacidade));
        U8(off, static_cast<std::uint8_t>(texto.size()));
        // The text lands right after the length byte, and the remaining capacity bytes keep their
        // zeros.
        Texto(off + 1, texto);
    }
    void Texto(std::size_t off, const std::string& texto)
    {
        // Grows the buffer to fit, so appended texts need no preallocated room. A write inside the
        // existing size just overwrites.
        if (off + texto.size() > FBytes.size())
            FBytes.resize(off + texto.size());
        std::memcpy(FBytes.data() + off, texto.data(), texto.size());
    }
    // Moves the bytes out of the writer, so call it once, after the last write.
    TZunBytes&& Resultado() { return std::move(FBytes); }

private:
    TZunBytes FBytes;
};

std::uint16_t TamanhoU16(const std::string& texto)
{
    // Length fields of counted texts are 16-bit, so 65535 bytes is the longest text that fits.
    if (texto.size() > 0xFFFF)
        throw ECorpoInvalido(Format("o texto tem %zu bytes; o máximo é 65535", texto.size()));
    return static_cast<std::uint16_t>(texto.size());
}

} // namespace

std::string DecodificarCenario(TZunCorpo corpo)
{
    // The whole body is the file name, and an empty body gives an empty text.
    return Leitor(corpo).TextoContado(0, corpo.size());
}

TAffineVector DecodificarEscalaCenario(TZunCorpo corpo)
{
    Leitor l(corpo);
    l.Exigir(zunLayout::EscalaCenario);
    return l.Vetor(0);
}

TZunRegDefObjeto DecodificarDefObjeto(TZunCorpo corpo, bool versao1)
{
    // Version 1 ends its fixed part at 28 with no type byte, while the current layout ends at 32
    // with bytes 29 to 31 unread. The file name fills whatever follows the fixed part.
    const std::size_t fixo = versao1 ? zunLayout::DefObjetoV1 : zunLayout::DefObjeto;
    Leitor l(corpo);
    l.Exigir(fixo);
    TZunRegDefObjeto r;
    r.Numero = l.I16(0);
    r.Nome = l.TextoCurto(2, zunLayout::TextoNomeDef);
    r.LarguraQuadro = l.I32(20);
    r.Velocidade = l.F32(24);
    // Tipo is read only in the current layout; version-1 bodies report 0.
    r.Tipo = versao1 ? 0 : l.U8(28);
    // corpo.size() - fixo cannot underflow, because Exigir has already proved that the body
    // reaches fixo.
    r.Arquivo = l.TextoContado(fixo, corpo.size() - fixo);
    return r;
}

TZunRegObjeto DecodificarObjeto(TZunCorpo corpo)
{
    Leitor l(corpo);
    l.Exigir(zunLayout::Objeto);
    TZunRegObjeto r;
    // Number at 0, definition at 2, name from 4 to 19, then four 12-byte vectors at 20, 32, 44 and
    // 56, ending at 68.
    r.Numero = l.U16(0);
    r.Definicao = l.I16(2);
    r.Nome = l.TextoCurto(4, zunLayout::TextoNome);
    r.Escala = l.Vetor(20);
    r.Direcao = l.Vetor(32);
    r.Topo = l.Vetor(44);
    r.Posicao = l.Vetor(56);
    return r;
}

TZunRegDefAtor DecodificarDefAtor(TZunCorpo corpo)
{
    Leitor l(corpo);
    l.Exigir(zunLayout::DefAtor);
    TZunRegDefAtor r;
    r.Numero = l.I16(0);
    r.Nome = l.TextoCurto(2, zunLayout::TextoNome);
    // The length of the model file name sits at 18 and the animation count at 20; byte 21 is not
    // read.
    const std::size_t n = l.U16(18);
    const std::size_t quantidade = l.U8(20);
    // The file name follows the fixed 22 bytes, so with n = 5 it spans bytes 22 to 26 and the
    // first animation starts at 27.
    r.Arquivo = l.TextoContado(zunLayout::DefAtor, n);
    std::size_t off = zunLayout::DefAtor + n;
    for (std::size_t i = 0; i < quantidade; ++i) {
        // Each animation needs its 18-byte head, a 15-character short text plus a 16-bit file
        // length, before its file name is read. The name's own length is then checked by
        // TextoContado.
        if (corpo.size() < off + zunLayout::Animacao)
            throw ECorpoInvalido(Format("a animação %zu de %zu passa do fim do corpo de %zu bytes", i + 1,
                                        quantidade, corpo.size()));
        TZunRegAnimacao a;
        a.Nome = l.TextoCurto(off, zunLayout::TextoNome);
        const std::size_t m = l.U16(off + 16);
        a.Arquivo = l.TextoContado(off + zunLayout::Animacao, m);
        r.Animacoes.push_back(std::move(a));
        // Advancing by head plus name puts off at the next animation: with m = 4 after an
        // animation at 27, the next one begins at 49.
        off += zunLayout::Animacao + m;
    }
    // Records where the parsed data ends, which only the loop knows; trailing bytes are left to
    // the caller.
    r.TamanhoLido = off;
    return r;
}

TZunRegJogador DecodificarJogador(TZunCorpo corpo)
{
    Leitor l(corpo);
    l.Exigir(zunLayout::Jogador);
    TZunRegJogador r;
    // Name from 0 to 15, code at 16, two flag bytes at 18 and 19, three vectors from 20, then five
    // floats from 56 to 75.
    r.Nome = l.TextoCurto(0, zunLayout::TextoNome);
    r.CodigoReservado = l.I16(16);
    r.CameraExterna = l.U8(18);
    r.VistaTraseira = l.U8(19);
    r.Posicao = l.Vetor(20);
    r.Direcao = l.Vetor(32);
    r.Topo = l.Vetor(44);
    r.AlturaCamera = l.F32(56);
    r.Velocidade = l.F32(60);
    r.ValorReservado = l.F32(64);
    r.Gravidade = l.F32(68);
    r.Raio = l.F32(72);
    return r;
}

TZunRegLuz DecodificarLuz(TZunCorpo corpo)
{
    Leitor l(corpo);
    l.Exigir(zunLayout::Luz);
    TZunRegLuz r;
    // Bytes 2 and 3, 49 to 51 and 76 to 87 lie between or after the fields and are never read; the
    // encoder leaves them zero.
    r.Indice = l.U8(0);
    r.Estilo = l.U8(1);
    r.AnguloSpot = l.F32(4);
    r.ExpoenteSpot = l.F32(8);
    r.AtenuacaoConstante = l.F32(12);
    r.AtenuacaoLinear = l.F32(16);
    r.AtenuacaoQuadratica = l.F32(20);
    r.Difusa = l.Vetor(24);
    r.Ambiente = l.Vetor(36);
    r.Acesa = l.U8(48);
    r.Posicao = l.Vetor(52);
    r.Direcao = l.Vetor(64);
    return r;
}

TZunRegCeu DecodificarCeu(TZunCorpo corpo)
{
    Leitor l(corpo);
    l.Exigir(zunLayout::Ceu);
    // These two bytes are the whole layout, and the braces fill the struct in field order.
    return {l.U8(0), l.U8(1)};
}

TAABB DecodificarCaixaJogador(TZunCorpo corpo)
{
    Leitor l(corpo);
    l.Exigir(zunLayout::CaixaJogador);
    // Minimum corner at 0, maximum corner at 12.
    return {l.Vetor(0), l.Vetor(12)};
}

TZunBytes CodificarCenario(const std::string& arquivo)
{
    // Copies the text byte for byte with no length prefix, the inverse of DecodificarCenario.
    return {arquivo.begin(), arquivo.end()};
}

TZunBytes CodificarEscalaCenario(const TAffineVector& escala)
{
    Escritor e(zunLayout::EscalaCenario);
    e.Vetor(0, escala);
    return e.Resultado();
}

TZunBytes CodificarDefObjeto(const TZunRegDefObjeto& r, bool versao1)
{
    const std::size_t fixo = versao1 ? zunLayout::DefObjetoV1 : zunLayout::DefObjeto;
    Escritor e(fixo);
    e.I16(0, r.Numero);
    e.TextoCurto(2, zunLayout::TextoNomeDef, r.Nome);
    e.I32(20, r.LarguraQuadro);
    e.F32(24, r.Velocidade);
    // Only the current layout has the type byte. In version 1 the file name starts at 28 and takes
    // that place.
    if (!versao1)
        e.U8(28, r.Tipo);
    // Appends the name after the fixed part, growing the buffer past fixo.
    e.Texto(fixo, r.Arquivo);
    return e.Resultado();
}

TZunBytes CodificarObjeto(const TZunRegObjeto& r)
{
    Escritor e(zunLayout::Objeto);
    e.U16(0, r.Numero);
    e.I16(2, r.Definicao);
    e.TextoCurto(4, zunLayout::TextoNome, r.Nome);
    e.Vetor(20, r.Escala);
    e.Vetor(32, r.Direcao);
    e.Vetor(44, r.Topo);
    e.Vetor(56, r.Posicao);
    return e.Resultado();
}

TZunBytes CodificarDefAtor(const TZunRegDefAtor& r)
{
    // The count is stored in a single byte at offset 20.
    if (r.Animacoes.size() > 255)
        throw ECorpoInvalido(Format("%zu animações; o máximo é 255", r.Animacoes.size()));
    Escritor e(zunLayout::DefAtor);
    e.I16(0, r.Numero);
    e.TextoCurto(2, zunLayout::TextoNome, r.Nome);
    // TamanhoU16 throws before the cast could truncate the length of a name longer than 65535
    // bytes.
    e.U16(18, TamanhoU16(r.Arquivo));
    e.U8(20, static_cast<std::uint8_t>(r.Animacoes.size()));
    e.Texto(zunLayout::DefAtor, r.Arquivo);
    std::size_t off = zunLayout::DefAtor + r.Arquivo.size();
    for (const TZunRegAnimacao& a : r.Animacoes) {
        // First writes 18 zero bytes to extend the buffer over the animation head, because U8 and
        // U16 use at() and would throw beyond the current end.
        e.Texto(off, std::string(zunLayout::Animacao, '\0'));
        e.TextoCurto(off, zunLayout::TextoNome, a.Nome);
        e.U16(off + 16, TamanhoU16(a.Arquivo));
        e.Texto(off + zunLayout::Animacao, a.Arquivo);
        // Mirrors the decoder's step: head plus file name, so the next animation follows directly.
        off += zunLayout::Animacao + a.Arquivo.size();
    }
    return e.Resultado();
}

TZunBytes CodificarJogador(const TZunRegJogador& r)
{
    Escritor e(zunLayout::Jogador);
    e.TextoCurto(0, zunLayout::TextoNome, r.Nome);
    e.I16(16, r.CodigoReservado);
    e.U8(18, r.CameraExterna);
    e.U8(19, r.VistaTraseira);
    e.Vetor(20, r.Posicao);
    e.Vetor(32, r.Direcao);
    e.Vetor(44, r.Topo);
    e.F32(56, r.AlturaCamera);
    e.F32(60, r.Velocidade);
    e.F32(64, r.ValorReservado);
    e.F32(68, r.Gravidade);
    e.F32(72, r.Raio);
    return e.Resultado();
}

TZunBytes CodificarLuz(const TZunRegLuz& r)
{
    Escritor e(zunLayout::Luz);
    e.U8(0, r.Indice);
    e.U8(1, r.Estilo);
    e.F32(4, r.AnguloSpot);
    e.F32(8, r.ExpoenteSpot);
    e.F32(12, r.AtenuacaoConstante);
    e.F32(16, r.AtenuacaoLinear);
    e.F32(20, r.AtenuacaoQuadratica);
    e.Vetor(24, r.Difusa);
    e.Vetor(36, r.Ambiente);
    e.U8(48, r.Acesa);
    e.Vetor(52, r.Posicao);
    e.Vetor(64, r.Direcao);
    return e.Resultado();
}

TZunBytes CodificarCeu(const TZunRegCeu& r)
{
    // Exactly two bytes: type, then stars.
    return {r.Tipo, r.Estrelas};
}

TZunBytes CodificarCaixaJogador(const TAABB& caixa)
{
    Escritor e(zunLayout::CaixaJogador);
    e.Vetor(0, caixa.min);
    e.Vetor(12, caixa.max);
    return e.Resultado();
}

const char* NomeTipoRegistro(std::uint8_t tipo)
{
    // Kinds 11 to 254 return an empty name.
    switch (tipo) {
    case 0: return "trCabecalho";
    case 1: return "trCenario";
    case 2: return "trEscalaCenario";
    case 3: return "trDefObjeto";
    case 4: return "trObjeto";
    case 5: return "trDefAtor";
    case 6: return "trAtor";
    case 7: return "trJogador";
    case 8: return "trLuz";
    case 9: return "trCeu";
    case 10: return "trCaixaJogador";
    case 255: return "trFim";
    default: return "";
    }
}
