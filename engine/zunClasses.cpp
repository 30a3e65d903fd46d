#include "zunClasses.h"

#include "SceneObject.h"

#include <glm/geometric.hpp>

bool TZunClasseRef::HerdaDe(const TZunClasseRef& outra) const
{
    for (const TZunClasseRef* c = this; c; c = c->Pai)
        if (c == &outra)
            return true;
    return false;
}

std::unique_ptr<TZunClasseBase> TZunClasseRef::Create(TZunGerenteBase* gerente) const
{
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

std::string TZunObjetoMaterial::NomeMarcado(const std::string& nome) const
{
    return nome + "|#" + std::to_string(FIdMaterial);
}

// ---------------------------------------------------------------------------

bool TZunObjetoProxiado::IntersectaRaio(const TVector& inicio, const TVector& vetor, TVector* ponto,
                                        TVector* normal)
{
    scene::BaseSceneObject* no = GetObjetoCena();
    return no && no->RayCastIntersect(inicio, vetor, ponto, normal);
}

void TZunObjetoProxiado::ObterDirecao(TAffineVector& v) { v = GetObjetoCena()->Direction(); }
void TZunObjetoProxiado::ObterPosicao(TAffineVector& v) { v = GetObjetoCena()->Position(); }
void TZunObjetoProxiado::ObterTopo(TAffineVector& v) { v = GetObjetoCena()->Up(); }

float TZunObjetoProxiado::ObterRaio()
{
    scene::BaseSceneObject* no = GetObjetoCena();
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
}

// ---------------------------------------------------------------------------

void TZunDefObjetoBase::GetEscala(TAffineVector& v) { v = GetObjetoCena()->Scale(); }
void TZunDefObjetoBase::SetEscala(const TAffineVector& v) { GetObjetoCena()->SetScale(v); }

void TZunDefObjetoBase::AnimarTextura(double /*deltaTime*/)
{
    // Texture strips animate through the shared material library, which the scene
    // layer does not hold yet; until it does there is no main material to move.
}

// ---------------------------------------------------------------------------

void TZunJogadorBase::ObterLateral(TAffineVector& v)
{
    const TAffineVector d = GetDirecao();
    const TAffineVector t = GetTopo();
    v = TAffineVector(d.y * t.z - d.z * t.y, d.z * t.x - d.x * t.z, d.x * t.y - d.y * t.x);
    const float len = glm::length(v);
    if (len > 0.0f)
        v /= len;
}
