/*
 * Implements the shared engine machinery: class references that walk their parent chain and build
 * instances through their factory, the manager's notice and error reporting, and the material
 * tagging every loading class relies on. Each material owner draws a number at construction. After
 * a load it appends "|#" and that number to the face groups and to the library materials the load
 * added. RemoverMateriais, also run by the destructor, then deletes from the shared library
 * exactly the names carrying that number. The rest are helpers acting on a placed instance's scene
 * node, the texture strip animation of object definitions and the player's lateral vector.
 */
#include "zunClasses.h"

#include "FreeForm.h"
#include "MaterialLibrary.h"
#include "SceneObject.h"

#include <glm/geometric.hpp>

#include <cmath>
#include <cstddef>

bool TZunClasseRef::HerdaDe(const TZunClasseRef& outra) const
{
    // A class counts as inheriting from itself; TZunAtor reaches TZunObjetoProxiado through
    // TZunAtorBase.
    for (const TZunClasseRef* c = this; c; c = c->Pai)
        if (c == &outra)
            return true;
    return false;
}

std::unique_ptr<TZunClasseBase> TZunClasseRef::Create(TZunGerenteBase* gerente) const
{
    // A missing factory, as on the two root references, or one that returns null for an abstract
    // class raises an exception instead of returning null.
    auto obj = Fabrica ? Fabrica(gerente) : nullptr;
    if (!obj)
        throw Exception(Format("A classe %s é abstrata e não pode ser criada", Nome));
    return obj;
}

const TZunClasseRef& TZunClasseBase::Classe()
{
    static const TZunClasseRef ref{"TZunClasseBase", nullptr, nullptr};
    return ref;
}

const TZunClasseRef& TZunGerenteBase::Classe()
{
    static const TZunClasseRef ref{"TZunGerenteBase", nullptr, nullptr};
    return ref;
}

void TZunGerenteBase::Avisar(TZunClasse classe, const std::string& msg, std::uint32_t idErro)
{
    if (FAoOcorrerAviso)
        FAoOcorrerAviso(classe, msg, idErro);
}

void TZunGerenteBase::AvisarErro(TZunClasse classe, const ExceptionClass& classeExcecao,
                                 const std::string& msg, std::uint32_t idErro)
{
    // With a handler set, the error only becomes a notice and nothing is raised; a null classe
    // prints as an empty class name.
    if (FAoOcorrerAviso) {
        FAoOcorrerAviso(classe, msg, idErro);
        return;
    }
    classeExcecao.Raise(Format("Erro (%d) na classe %s com a mensagem: %s", static_cast<int>(idErro),
                               classe ? classe->Nome : "", msg.c_str()));
}

// ---------------------------------------------------------------------------

namespace {
// Largest draw of the process-wide generator; two draws add up within 32 bits.
constexpr std::uint32_t kFaixaSorteio = 2147483647;
} // namespace

TZunObjetoMaterial::TZunObjetoMaterial(TZunGerenteBase* gerente) : TZunClasseBase(gerente)
{
    const std::uint32_t r1 = Random(kFaixaSorteio);
    const std::uint32_t r2 = Random(kFaixaSorteio);
    FIdMaterial = r1 + r2;
}

TZunObjetoMaterial::~TZunObjetoMaterial() { RemoverMateriais(); }

std::string TZunObjetoMaterial::NomeMarcado(const std::string& nome) const
{
    // With number 42, "pedra" becomes "pedra|#42".
    return nome + "|#" + std::to_string(FIdMaterial);
}

scene::LibMaterial* TZunObjetoMaterial::MaterialPrincipal()
{
    // Nothing is found before the first tagging, nor without a manager or library.
    if (FNomeMaterial.empty())
        return nullptr;
    scene::MaterialLibrary* lib = Gerente() ? Gerente()->GetMatLib() : nullptr;
    return lib ? lib->FindByName(FNomeMaterial) : nullptr;
}

void TZunObjetoMaterial::MarcarMateriais(int indiceInicial, scene::FreeForm* malha)
{
    // Face group names get the suffix so they keep matching the renamed library materials, and the
    // node is then told its structure changed. A negative start counts as 0, and only the first
    // material ever tagged becomes the main one.
    const std::string sufixo = "|#" + std::to_string(FIdMaterial);
    if (malha) {
        scene::MeshObjectList& objetos = malha->MeshObjects();
        for (int i = 0; i < objetos.Count(); ++i)
            for (scene::FaceGroup& grupo : objetos.Items(i)->FaceGroups)
                grupo.MaterialName += sufixo;
        malha->StructureChanged();
    }
    scene::MaterialLibrary* lib = Gerente() ? Gerente()->GetMatLib() : nullptr;
    if (!lib)
        return;
    for (int i = indiceInicial < 0 ? 0 : indiceInicial; i < lib->Count(); ++i) {
        scene::LibMaterial* m = lib->Items(i);
        m->SetName(m->Name() + sufixo);
        if (FNomeMaterial.empty())
            FNomeMaterial = m->Name();
    }
}

namespace {

// The owner number of a tagged name: the text after the first "|#", spaces around it
// ignored, read as a decimal integer (an optional sign, then digits), its low 32 bits.
// Nothing when there is no separator or the text is not such a number.
bool LerMarca(const std::string& nome, std::uint32_t& marca)
{
    const std::size_t sep = nome.find("|#");
    if (sep == std::string::npos)
        return false;
    // "pedra|# 42 " reads 42; "pedra|#-1" reads 1, which is negated in 64 bits and cut to
    // 4294967295; "pedra|#", "pedra|#+" and "pedra|#4x" read nothing.
    std::size_t i = sep + 2, fim = nome.size();
    while (i < fim && nome[i] == ' ')
        ++i;
    while (fim > i && nome[fim - 1] == ' ')
        --fim;
    bool negativo = false;
    if (i < fim && (nome[i] == '-' || nome[i] == '+'))
        negativo = nome[i++] == '-';
    if (i == fim)
        return false;
    std::uint64_t valor = 0;
    for (; i < fim; ++i) {
        const char c = nome[i];
        if (c < '0' || c > '9')
            return false;
        // Beyond 64 bits it is no integer the tag could have been written as.
        if (valor > (UINT64_MAX - static_cast<unsigned>(c - '0')) / 10)
            return false;
        valor = valor * 10 + static_cast<unsigned>(c - '0');
    }
    marca = static_cast<std::uint32_t>(negativo ? (~valor + 1) : valor);
    return true;
}

} // namespace

void TZunObjetoMaterial::RemoverMateriais()
{
    scene::MaterialLibrary* lib = Gerente() ? Gerente()->GetMatLib() : nullptr;
    if (!lib)
        return;
    // Downwards, so deleting leaves the indices still to visit in place.
    for (int i = lib->Count() - 1; i >= 0; --i) {
        std::uint32_t marca = 0;
        // Untagged names and other owners' tags are left alone.
        if (LerMarca(lib->Items(i)->Name(), marca) && marca == FIdMaterial)
            lib->Delete(i);
    }
}

// ---------------------------------------------------------------------------

bool TZunObjetoProxiado::IntersectaRaio(const TVector& inicio, const TVector& vetor, TVector* ponto,
                                        TVector* normal)
{
    // A node the scene no longer holds may be gone: never touch it.
    if (!PossuiObjetoCena())
        return false;
    TVector p, n;
    if (!GetObjetoCena()->RayCastIntersect(inicio, vetor, &p, &n))
        return false;
    // A degenerate pose (a zero scale) cannot be inverted; such a hit is no hit.
    if (!std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(p.z))
        return false;
    // The outputs are written only for an accepted hit.
    if (ponto)
        *ponto = p;
    if (normal)
        *normal = n;
    return true;
}

// These accessors go through GetObjetoCena, which in TZunAtor creates a proxy node when there is
// none.
void TZunObjetoProxiado::ObterDirecao(TAffineVector& v) { v = GetObjetoCena()->Direction(); }
void TZunObjetoProxiado::ObterPosicao(TAffineVector& v) { v = GetObjetoCena()->Position(); }
void TZunObjetoProxiado::ObterTopo(TAffineVector& v) { v = GetObjetoCena()->Up(); }

float TZunObjetoProxiado::ObterRaio()
{
    scene::BaseSceneObject* no = GetObjetoCena();
    // The unscaled extents are scaled per axis before the length is taken: extents (1,2,2) at
    // scale (2,1,1) give (2,2,2), about 3.46.
    return glm::length(no->AxisAlignedDimensionsUnscaled() * no->Scale());
}

void TZunObjetoProxiado::DefinirDirecao(const TAffineVector& v) { GetObjetoCena()->SetDirection(v); }
void TZunObjetoProxiado::DefinirEscala(const TAffineVector& v) { GetObjetoCena()->SetScale(v); }
void TZunObjetoProxiado::DefinirPosicao(const TAffineVector& v) { GetObjetoCena()->SetPosition(v); }
void TZunObjetoProxiado::DefinirTopo(const TAffineVector& v) { GetObjetoCena()->SetUp(v); }

void TZunObjetoProxiado::LiberarObjetoCena()
{
    if (PossuiObjetoCena())
        delete GetObjetoCena();
    SetObjetoCena(nullptr);
}

// ---------------------------------------------------------------------------

void TZunDefObjetoBase::GetEscala(TAffineVector& v) { v = GetObjetoCena()->Scale(); }
void TZunDefObjetoBase::SetEscala(const TAffineVector& v) { GetObjetoCena()->SetScale(v); }

void TZunDefObjetoBase::AnimarTextura(double deltaTime)
{
    scene::LibMaterial* material = MaterialPrincipal();
    if (!material)
        return;
    // At rate 10 the period is 0.1 s: a 0.25 s step moves one frame and leaves 0.15 s owed, so the
    // next call moves another frame even with a tiny step.
    FTempoAcumulado = static_cast<float>(FTempoAcumulado + deltaTime);
    // A rate of 0 gives an infinite period: the strip stands still.
    const double periodo = 1.0 / static_cast<double>(FVelocidade);
    if (periodo > FTempoAcumulado)
        return;
    // One frame per call, whatever time is owed.
    FTempoAcumulado = static_cast<float>(FTempoAcumulado - periodo);
    const int largura = material->GetMaterial().Texture.Width();
    // No picture, or one no wider than a frame, does not animate.
    if (largura <= 0 || largura <= FLarguraQuadro)
        return;
    // Only x changes, so the frames lie side by side. Frames 64 wide in a 256-wide picture give f
    // = 0.25, and from offset 0 the offsets run 0.25, 0.5 and 0.75; the next step reaches 1.0,
    // which exceeds 0.75 and wraps to 0.
    const float f = static_cast<float>(FLarguraQuadro) / static_cast<float>(largura);
    TAffineVector escala = material->TextureScale();
    escala.x = f;
    material->SetTextureScale(escala);
    TAffineVector deslocamento = material->TextureOffset();
    deslocamento.x = deslocamento.x + f;
    if (1.0f - f < deslocamento.x)
        deslocamento.x = 0.0f;
    material->SetTextureOffset(deslocamento);
    GetObjetoCena()->StructureChanged();
}

// ---------------------------------------------------------------------------

void TZunJogadorBase::ObterLateral(TAffineVector& v)
{
    const TAffineVector d = GetDirecao();
    const TAffineVector t = GetTopo();
    // Cross product: direction (0,0,1) and up (0,1,0) give (-1,0,0); parallel vectors give zero,
    // which is left as it is.
    v = TAffineVector(d.y * t.z - d.z * t.y, d.z * t.x - d.x * t.z, d.x * t.y - d.y * t.x);
    const float len = glm::length(v);
    if (len > 0.0f)
        v /= len;
}
