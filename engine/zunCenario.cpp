/*
 * Implements the level: a single mesh node, created through the manager on first use. Carregar
 * fills it from a file in the levels directory after dropping the previous load's materials, turns
 * it from z-up to y-up, indexes it in an octree and tags the new materials. The collision queries
 * return false while the manager has collision off. Otherwise they ask the level's octree, which
 * takes part only after a load, and the sphere and box queries then walk the manager's objects
 * through ReiniciarIteracao and ProximoObjeto, sharing whatever iteration state the manager keeps.
 */
#include "zunCenario.h"

#include "FreeForm.h"
#include "MaterialLibrary.h"

#include <filesystem>
#include <system_error>

namespace fs = std::filesystem;

namespace {
// A level file's z axis is up: the node's direction and up turn it into the world's y.
const TAffineVector kDirecaoNivel{0.0f, 1.0f, 0.0f};
const TAffineVector kTopoNivel{0.0f, 0.0f, 1.0f};
constexpr int kProfundidadeOctree = 3;

bool ArquivoExiste(const std::string& nome)
{
    std::error_code ec;
    return fs::is_regular_file(fs::path(nome), ec);
}
} // namespace

TZunCenario::~TZunCenario()
{
    // The scene may already have freed the node along with itself.
    if (FMalha && Gerente()->PertenceACena(FMalha))
        delete FMalha;
    FMalha = nullptr;
}

void TZunCenario::GetEscala(TAffineVector& v) { v = GetMalha()->Scale(); }

void TZunCenario::SetEscala(const TAffineVector& v) { GetMalha()->SetScale(v); }

// Created once through the manager; the name and draw style are set only at creation.
scene::FreeForm* TZunCenario::GetMalha()
{
    if (!FMalha) {
        FMalha = Gerente()->CriarFreeFormCenario();
        FMalha->SetName("zunFormCenario");
        // A level is drawn straight from its arrays, not from a compiled copy.
        FMalha->SetObjectStyle(scene::osDirectDraw);
    }
    return FMalha;
}

// With no mesh yet, the pointer itself is adopted; with one, the given mesh's contents are copied
// in and the pointer is not kept, and a null argument changes nothing.
void TZunCenario::SetMalha(scene::FreeForm* malha)
{
    if (!FMalha)
        FMalha = malha;
    else if (malha)
        FMalha->Assign(*malha);
}

void TZunCenario::Carregar(const std::string& arquivo)
{
    TZunGerenteBase* gerente = Gerente();
    FArquivo = arquivo;
    // The 115 notice comes before any check; an empty name is only a notice (111), while a missing
    // file is an error (112) that raises EZunCenario when no handler is set.
    gerente->Avisar(&Classe(), "Carregando arquivo de cenário " + arquivo, 115);
    if (arquivo.empty()) {
        gerente->Avisar(&Classe(), "Nome do arquivo do cenário está em branco", 111);
        return;
    }
    if (!gerente->GetDirCenarios().empty()) {
        std::error_code ec;
        fs::current_path(fs::path(gerente->GetDirCenarios()), ec);
    }
    if (!ArquivoExiste(arquivo)) {
        gerente->AvisarErro(&Classe(), ExceptionClassOf<EZunCenario>(),
                            "Erro ao carregar cenario " + arquivo + ". Arquivo nao exise", 112);
        return;
    }

    // The previous load's tagged materials go first, so the count taken next marks where this
    // load's materials begin.
    RemoverMateriais();
    scene::MaterialLibrary* matLib = gerente->GetMatLib();
    const int inicio = matLib ? matLib->Count() : 0;

    scene::FreeForm* malha = GetMalha();
    malha->SetMaterialLibrary(matLib);
    malha->SetLightmapLibrary(gerente->GetLightmapLib());
    malha->SetUseMeshMaterials(true);
    malha->SetAutoCentering(0);
    malha->SetNormalsOrientation(scene::MeshNormalsOrientation::mnoDefault);
    malha->LoadFromFile(arquivo);
    malha->SetDirection(kDirecaoNivel);
    malha->SetUp(kTopoNivel);
    malha->SetVisibilityCulling(scene::VisibilityCulling::vcObjectBased);
    malha->BuildOctree(kProfundidadeOctree);
    MarcarMateriais(inicio, malha);

    gerente->Avisar(&Classe(), "Arquivo de cenário carregado.", 115);
    gerente->Avisar(&Classe(), "     >MeshObjects: " + std::to_string(malha->MeshObjectCount()), 115);
    gerente->Avisar(&Classe(), "     >Tris: " + std::to_string(malha->TriangleCount()), 115);
}

void TZunCenario::Descarregar()
{
    scene::FreeForm* malha = GetMalha();
    // Clearing the file name and the octree takes the level out of every collision query; its
    // tagged materials stay in the library until the next Carregar or the destructor removes them.
    malha->ClearMeshObjects();
    malha->DisposeOctree();
    FArquivo.clear();
}

bool TZunCenario::NivelParticipa() const { return !FArquivo.empty() && FMalha && FMalha->HasOctree(); }

bool TZunCenario::IntersectaRaio(const TVector& inicio, const TVector& vetor, TVector* ponto)
{
    // Rays are tested against the level only, never against placed objects.
    if (!Gerente()->GetRealizarColisao())
        return false;
    return NivelParticipa() && FMalha->OctreeRayCastIntersect(inicio, vetor, ponto, nullptr);
}

bool TZunCenario::IntersectaEsfera(const TVector& inicio, const TVector& vetor, float distancia, float raio,
                                   TVector* ponto)
{
    TZunGerenteBase* gerente = Gerente();
    if (!gerente->GetRealizarColisao())
        return false;
    if (NivelParticipa() && FMalha->OctreeSphereSweepIntersect(inicio, vetor, distancia, raio, ponto, nullptr))
        return true;

    // Objects are tested only at the end of the sweep: from (0,0,0) along (1,0,0) for 5 the end is
    // (5,0,0), and an object at (7,0,0) with radius 1 against raio 2 gives 4 < 4 + 1, a hit. ponto
    // is filled only by the level's test.
    const TAffineVector fim = TAffineVector(inicio) * 1.0f + TAffineVector(vetor) * distancia;
    gerente->ReiniciarIteracao();
    while (TZunObjetoBase* objeto = gerente->ProximoObjeto()) {
        TAffineVector centro;
        objeto->ObterPosicao(centro);
        const TAffineVector d = centro - fim;
        const float d2 = d.x * d.x + d.y * d.y + d.z * d.z;
        const float r = objeto->ObterRaio();
        // The sum of the squares, not the square of the sum: close spheres may pass.
        if (d2 < raio * raio + r * r)
            return true;
    }
    return false;
}

bool TZunCenario::IntersectaCaixa(const TVector& /*posicao*/, const TAABB& caixa, const TMatrix& matrizObj,
                                  const TMatrix& matrizObjInv, TAffineVectorList* triangulos)
{
    TZunGerenteBase* gerente = Gerente();
    if (!gerente->GetRealizarColisao())
        return false;
    if (NivelParticipa() && FMalha->OctreeTriangleIntersectAABB(caixa, matrizObj, matrizObjInv, triangulos))
        return true;

    gerente->ReiniciarIteracao();
    while (TZunObjetoBase* objeto = gerente->ProximoObjeto()) {
        if (objeto->IntersectaCaixa(caixa, matrizObj, matrizObjInv, triangulos)) {
            // An object comes with no triangles: the player's move test tells them apart.
            if (triangulos)
                triangulos->clear();
            return true;
        }
    }
    return false;
}
