/*
 * Implements actor definitions and the placed actors that show them. A definition creates its
 * scene::Actor through the manager on first use. It loads a model, appends animations from further
 * files while keeping FArquivosAnimacao indexed like the actor's animations, and tags the
 * materials each load adds to the shared library. A placed actor gets a proxy node from the
 * manager on first use and points it at a definition's actor. Loading changes the process's
 * current directory to the actors directory, and CarregarModelo must come before
 * AdicionarAnimacao, since loading the model discards the node's animations.
 */
#include "zunAtores.h"

#include "Actor.h"
#include "MaterialLibrary.h"
#include "ProxyObject.h"

#include <filesystem>
#include <system_error>

namespace {

// Models authored with z up stand with their z axis along the world's y axis.
const TAffineVector kDirecaoModelo{0.0f, 1.0f, 0.0f};
const TAffineVector kTopoModelo{0.0f, 0.0f, -1.0f};

// Changes the process-wide current directory; an empty name or a failed change leaves it as it
// was, since the error_code swallows the failure.
void EntrarNoDiretorio(const std::string& dir)
{
    if (dir.empty())
        return;
    std::error_code ec;
    std::filesystem::current_path(std::filesystem::path(dir), ec);
}

bool ArquivoExiste(const std::string& arquivo)
{
    std::error_code ec;
    return !arquivo.empty() && std::filesystem::is_regular_file(std::filesystem::path(arquivo), ec);
}

} // namespace

// ---------------------------------------------------------------------------
// Actor definitions

TZunDefAtor::~TZunDefAtor()
{
    // The actor is deleted only while the manager still reports it as part of the scene; otherwise
    // it is just forgotten.
    if (FActor && Gerente()->PertenceACena(FActor))
        delete FActor;
    FActor = nullptr;
}

// Every other member reaches the actor through here, so the first access of any kind creates it.
scene::Actor* TZunDefAtor::GetActor()
{
    if (!FActor)
        FActor = Gerente()->CriarActor();
    return FActor;
}

int TZunDefAtor::QuantidadeAnimacoes() { return GetActor()->Animations().Count(); }

void TZunDefAtor::GetEscala(TAffineVector& v) { v = GetActor()->Scale(); }

void TZunDefAtor::SetEscala(const TAffineVector& v) { GetActor()->SetScale(v); }

std::string TZunDefAtor::GetNomeAnimacao(int indice)
{
    // Valid indices run from 0 to count - 1: with two animations, index 2 or -1 gives an empty
    // name.
    if (indice < 0 || indice > QuantidadeAnimacoes() - 1)
        return {};
    return GetActor()->Animations().Items(indice).Name;
}

std::string TZunDefAtor::GetArquivoAnimacao(int indice)
{
    if (indice < 0 || indice > static_cast<int>(FArquivosAnimacao.size()) - 1)
        return {};
    return FArquivosAnimacao[static_cast<std::size_t>(indice)];
}

void TZunDefAtor::SetNomeAnimacao(int indice, const std::string& nome)
{
    if (indice >= 0 && indice < QuantidadeAnimacoes())
        GetActor()->Animations().Items(indice).Name = nome;
}

void TZunDefAtor::SetArquivoAnimacao(int indice, const std::string& arquivo)
{
    if (indice >= 0 && indice < static_cast<int>(FArquivosAnimacao.size()))
        FArquivosAnimacao[static_cast<std::size_t>(indice)] = arquivo;
}

void TZunDefAtor::AdicionarAnimacao(const std::string& nome, const std::string& arquivo)
{
    TZunGerenteBase* gerente = Gerente();
    EntrarNoDiretorio(gerente->GetDirAtores());
    if (!ArquivoExiste(arquivo)) {
        gerente->AvisarErro(&Classe(), ExceptionClassOf<Exception>(),
                            "Arquivo da animção " + nome + " (" + gerente->GetDirAtores() + arquivo + ") não existe",
                            106);
        return;
    }
    scene::Actor* actor = GetActor();
    // n is the index of the file's first animation: for a model with 3 animations the new one
    // lands at 3, and FArquivosAnimacao grows to the new count with entry 3 holding the file and
    // the entries it did not have before left empty.
    const int n = actor->Animations().Count();
    actor->AddDataFromFile(arquivo);
    // Playing it would otherwise carry the actor away from its place.
    actor->MakeSkeletalTranslationStatic(n);
    actor->Animations().Items(n).Name = nome;
    FArquivosAnimacao.resize(static_cast<std::size_t>(actor->Animations().Count()));
    FArquivosAnimacao[static_cast<std::size_t>(n)] = arquivo;
}

void TZunDefAtor::CarregarModelo(const std::string& arquivo)
{
    TZunGerenteBase* gerente = Gerente();
    FArquivo = arquivo;
    EntrarNoDiretorio(gerente->GetDirAtores());
    scene::MaterialLibrary* lib = gerente->GetMatLib();
    // Counting the library first lets MarcarMateriais tag only what this load adds: with 10
    // materials before and 3 added, indices 10 to 12 are tagged.
    const int inicio = lib ? lib->Count() : 0;

    scene::Actor* actor = GetActor();
    actor->SetMaterialLibrary(lib);
    actor->SetUseMeshMaterials(true);
    actor->SetAutoCentering(scene::macCenterAll);
    actor->SetNormalsOrientation(scene::MeshNormalsOrientation::mnoDefault);
    actor->SetDirection(kDirecaoModelo);
    actor->SetUp(kTopoModelo);
    if (!arquivo.empty())
        actor->LoadFromFile(arquivo); // discards the node's animations first
    actor->InvalidateExtents();
    MarcarMateriais(inicio, actor);
}

void TZunDefAtor::ProximaAnimacao(std::string& nome, std::string& arquivo)
{
    // Once the cursor passes the last animation, both outputs come back empty and the cursor stays
    // put.
    if (FIndiceAnimacao < 0 || FIndiceAnimacao > QuantidadeAnimacoes() - 1) {
        nome.clear();
        arquivo.clear();
        return;
    }
    nome = GetActor()->Animations().Items(FIndiceAnimacao).Name;
    // A model may bring animations of its own, which no file entry stands for.
    arquivo = GetArquivoAnimacao(FIndiceAnimacao);
    ++FIndiceAnimacao;
}

// ---------------------------------------------------------------------------
// Placed actors

TZunAtor::~TZunAtor() { LiberarObjetoCena(); }

scene::BaseSceneObject* TZunAtor::GetObjetoCena()
{
    if (!FObjetoCena)
        FObjetoCena = Gerente()->CriarProxy();
    return FObjetoCena;
}

void TZunAtor::SetObjetoCena(scene::BaseSceneObject* valor) { FObjetoCena = valor; }

bool TZunAtor::PossuiObjetoCena() { return FObjetoCena && Gerente()->PertenceACena(FObjetoCena); }

void TZunAtor::SetDefinicao(TZunDefAtorBase* definicao)
{
    if (!definicao)
        return;
    scene::BaseSceneObject* no = GetObjetoCena();
    scene::Actor* mestre = definicao->GetActor();
    // Only a proxy node takes the actor as its master; any other node just gets the orientation.
    if (auto* proxy = dynamic_cast<scene::ProxyObject*>(no)) {
        proxy->SetMasterObject(mestre);
        proxy->SetProxyOptions(scene::pooObjects);
    }
    if (mestre) {
        // Up first, then direction, as the master stands.
        no->SetUp(mestre->Up());
        no->SetDirection(mestre->Direction());
    }
    FNumeroDef = definicao->GetNumero();
    FDefinicao = definicao;
}
