/*
 * Loads mesh and sprite definitions into scene nodes, and places objects as proxy nodes that draw
 * a definition's node with a pose of their own. Each node is created by the manager on the first
 * GetObjetoCena. The destructor frees it only when the manager still counts it as part of the
 * scene. CarregarModelo switches the process directory to the manager's content folder and loads
 * the model by its given name, so the current directory changes as a side effect. Box collision
 * tests pass from a placed object to its definition after the box matrices are moved into the
 * proxy's frame.
 */
#include "zunObjetos.h"

#include "FreeForm.h"
#include "ImageFiles.h"
#include "MaterialLibrary.h"
#include "ProxyObject.h"
#include "Scene.h"
#include "Sprite.h"
#include "VectorGeometry.h"

#include <cmath>
#include <filesystem>
#include <system_error>

namespace {

// Octree depth passed to BuildOctree for every loaded mesh, which the box test later walks.
constexpr int kProfundidadeOctree = 3;
// Speed given to a definition whose record left its speed at zero.
constexpr float kVelocidadePadrao = 100.0f;
// A definition node of this name is never loaded into.
constexpr const char* kNoReservado = "666";

// Makes a content directory current when one is given; a failure is ignored.
void EntrarNoDiretorio(const std::string& dir)
{
    // With no directory, the current one is kept and the model name resolves against it.
    if (dir.empty())
        return;
    std::error_code ec;
    // The error_code overload keeps a missing folder from throwing, and loading then goes on from
    // wherever the process already is.
    std::filesystem::current_path(std::filesystem::path(dir), ec);
}

std::string Aspas(const std::string& s) { return "\"" + s + "\""; }

std::string TextoCarregando(const std::string& arquivo, const std::string& nome)
{
    return "Carregando arquivo " + Aspas(arquivo) + " para defObj " + Aspas(nome);
}

// Frees a node the manager still holds in the scene.
void LiberarNo(TZunGerenteBase* gerente, scene::BaseSceneObject*& no)
{
    // Ownership is decided by the manager: a node no longer in its scene is not deleted here. The
    // pointer is cleared either way, so a second call does nothing.
    if (no && gerente && gerente->PertenceACena(no))
        delete no;
    no = nullptr;
}

} // namespace

// ---------------------------------------------------------------------------
// Mesh definitions

TZunDefObjetoFreeForm::~TZunDefObjetoFreeForm() { LiberarNo(Gerente(), FMalha); }

scene::BaseSceneObject* TZunDefObjetoFreeForm::GetObjetoCena()
{
    // The node is created on first use, so merely asking for it brings it into being. Read FMalha
    // directly to avoid that.
    if (!FMalha)
        FMalha = Gerente()->CriarFreeFormDef();
    return FMalha;
}

// Stores the given node without freeing the old one; the destructor later frees whichever node is
// held then.
void TZunDefObjetoFreeForm::SetObjetoCena(scene::BaseSceneObject* valor) { FMalha = valor; }

void TZunDefObjetoFreeForm::CarregarModelo(const std::string& arquivo)
{
    TZunGerenteBase* gerente = Gerente();
    // The notice goes out and the file name is kept before any check, so even an empty name is
    // recorded.
    gerente->Avisar(&Classe(), TextoCarregando(arquivo, FNome), 119);
    FArquivo = arquivo;
    if (arquivo.empty())
        return;
    EntrarNoDiretorio(gerente->GetDirObjetos());
    scene::BaseSceneObject* no = GetObjetoCena();
    // A node bearing the reserved name is left untouched.
    if (no->Name() == kNoReservado)
        return;
    auto* malha = dynamic_cast<scene::FreeForm*>(no);
    if (!malha)
        return; // a stand-in node that holds no mesh has nothing to load into

    scene::MaterialLibrary* lib = gerente->GetMatLib();
    // The library size from before loading is handed to MarcarMateriais together with the mesh.
    const int inicio = lib ? lib->Count() : 0;
    malha->SetMaterialLibrary(lib);
    malha->SetUseMeshMaterials(true);
    malha->SetAutoCentering(scene::macCenterAll);
    malha->SetNormalsOrientation(scene::MeshNormalsOrientation::mnoDefault);
    malha->LoadFromFile(arquivo);
    // Extents are invalidated after the load so that size queries see the new geometry, and the
    // octree is built last, from the loaded triangles.
    malha->InvalidateExtents();
    malha->SetVisibilityCulling(scene::VisibilityCulling::vcNone);
    malha->BuildOctree(kProfundidadeOctree);
    MarcarMateriais(inicio, malha);

    // A frame width from the file wins. Only a zero is replaced, by the main material's texture
    // width, and only when such a material exists.
    if (scene::LibMaterial* principal = MaterialPrincipal(); principal && FLarguraQuadro == 0)
        FLarguraQuadro = principal->GetMaterial().Texture.Width();
    if (FVelocidade == 0.0f)
        FVelocidade = kVelocidadePadrao;

    gerente->Avisar(&Classe(), "     >MeshObjects: " + std::to_string(malha->MeshObjectCount()), 119);
    gerente->Avisar(&Classe(), "     >Tris: " + std::to_string(malha->TriangleCount()), 119);
}

bool TZunDefObjetoFreeForm::IntersectaCaixa(const TAABB& caixa, const TMatrix& matrizObj, const TMatrix& matrizObjInv,
                                            TAffineVectorList* triangulos)
{
    // A definition that loaded nothing has no octree, and no node need be made to say so.
    const auto* malha = dynamic_cast<const scene::FreeForm*>(FMalha);
    return malha && malha->OctreeTriangleIntersectAABB(caixa, matrizObj, matrizObjInv, triangulos);
}

// ---------------------------------------------------------------------------
// Sprite definitions

TZunDefObjetoSprite::~TZunDefObjetoSprite() { LiberarNo(Gerente(), FSprite); }

scene::BaseSceneObject* TZunDefObjetoSprite::GetObjetoCena()
{
    if (!FSprite)
        FSprite = Gerente()->CriarSpriteDef();
    return FSprite;
}

void TZunDefObjetoSprite::SetObjetoCena(scene::BaseSceneObject* valor) { FSprite = valor; }

void TZunDefObjetoSprite::CarregarModelo(const std::string& arquivo)
{
    TZunGerenteBase* gerente = Gerente();
    gerente->Avisar(&Classe(), TextoCarregando(arquivo, FNome), 118);
    FArquivo = arquivo;
    if (arquivo.empty())
        return;
    EntrarNoDiretorio(gerente->GetDirTexturas());
    scene::BaseSceneObject* no = GetObjetoCena();
    if (no->Name() == kNoReservado)
        return;
    scene::MaterialLibrary* lib = gerente->GetMatLib();
    // Without a library, the sprite keeps its node but gets no material, no width and no default
    // speed.
    if (!lib)
        return;

    // Tagged by hand: two sprites of one name still get materials of their own.
    const std::string nome = NomeMarcado(FNome + "_sprite");
    scene::LibMaterial* lm = lib->AddNew(nome);
    if (auto* sprite = dynamic_cast<scene::Sprite*>(no)) {
        sprite->GetMaterial().Library = lib;
        sprite->GetMaterial().LibMaterialName = nome;
        sprite->StructureChanged();
    }
    FNomeMaterial = nome;

    scene::Material& mat = lm->GetMaterial();
    mat.Texture.FileName = arquivo;
    // The picture is read relative to the texture directory entered above.
    mat.Texture.Picture = scene::LoadImageFile(arquivo);
    mat.Texture.Enabled = true;
    mat.Texture.Alpha = scene::ImageAlpha::tiaDefault;
    mat.Texture.Filtering = scene::FilteringQuality::tfIsotropic;
    mat.Blending = scene::BlendingMode::bmTransparency;
    lm->NotifyChange();

    // The width comes from the loaded picture, as the mesh takes it from its main material.
    if (FLarguraQuadro == 0)
        FLarguraQuadro = mat.Texture.Width();
    if (FVelocidade == 0.0f)
        FVelocidade = kVelocidadePadrao;
}

bool TZunDefObjetoSprite::IntersectaCaixa(const TAABB& caixa, const TMatrix& matrizObj, const TMatrix& matrizObjInv,
                                          TAffineVectorList* /*triangulos*/)
{
    const auto* sprite = dynamic_cast<const scene::Sprite*>(FSprite);
    // Sprites leave the triangle list alone and return only a yes or no.
    return sprite && sprite->BoxIntersect(caixa, matrizObj, matrizObjInv);
}

// ---------------------------------------------------------------------------
// Placed objects

TZunObjeto::~TZunObjeto() { LiberarObjetoCena(); }

scene::BaseSceneObject* TZunObjeto::GetObjetoCena()
{
    // A placed object gets a proxy node from the manager on first use.
    if (!FObjetoCena)
        FObjetoCena = Gerente()->CriarProxy();
    return FObjetoCena;
}

void TZunObjeto::SetObjetoCena(scene::BaseSceneObject* valor) { FObjetoCena = valor; }

// Needs both a node and the manager's confirmation that the node is in its scene.
bool TZunObjeto::PossuiObjetoCena() { return FObjetoCena && Gerente()->PertenceACena(FObjetoCena); }

void TZunObjeto::SetDefinicao(TZunDefObjetoBase* definicao)
{
    TZunGerenteBase* gerente = Gerente();
    // A null definition is reported and leaves the current definition and node as they were.
    if (!definicao) {
        gerente->AvisarErro(&Classe(), ExceptionClassOf<Exception>(),
                            Format("Erro ao carregar definição para o objeto \"%s\"; definição nula", FNome.c_str()),
                            117);
        return;
    }
    gerente->Avisar(&Classe(), "Carregando definição " + Aspas(definicao->FNome) + " para o objeto " + Aspas(FNome),
                    117);
    scene::BaseSceneObject* no = GetObjetoCena();
    if (auto* proxy = dynamic_cast<scene::ProxyObject*>(no)) {
        proxy->SetMasterObject(definicao->GetObjetoCena());
        proxy->SetProxyOptions(scene::pooObjects);
    }
    // Each call pitches the node by a further 90 degrees, so assigning a definition twice turns it
    // 180 degrees from where it began.
    no->Pitch(90.0f);
    FNumeroDef = definicao->FNumero;
    FDefinicao = definicao;
}

void TZunObjeto::DefinirDefinicaoPorNome(const std::string& nome) { SetDefinicao(Gerente()->DefObjetoPorNome(nome)); }

void TZunObjeto::CarregarDefinicao(const std::string& nome, const std::string& arquivo, std::uint8_t tipo)
{
    // The manager does the assignment, and FNome changes only after it returns.
    Gerente()->AtribuirDefObjeto(this, arquivo, tipo);
    FNome = nome;
}

void TZunObjeto::Mover(std::uint8_t eixo, float distancia)
{
    scene::BaseSceneObject* no = GetObjetoCena();
    const TAffineVector d = no->Direction();
    const TAffineVector u = no->Up();
    // The side axis is Up × Direction: with up (0,1,0) and direction (0,0,1) it is (1,0,0).
    const TAffineVector l = geom::Cross(u, d);
    TAffineVector v(0.0f);
    // Codes come in pairs: 0 and 1 along the side axis, 3 and 4 forward and back, 6 and 8 up and
    // down. For example, code 4 with distance 2 and direction (0,0,1) moves the node by (0,0,-2).
    switch (eixo) {
    case 0: v = l; break;
    case 1: v = -l; break;
    case 3: v = d; break;
    case 4: v = -d; break;
    case 6: v = u; break;
    case 8: v = -u; break;
    case 2:
    case 5:
    case 7: return;
    default:
        v = d;
        // An unknown code is reported, yet the object is still moved along its direction.
        Gerente()->AvisarErro(&Classe(), ExceptionClassOf<Exception>(), "Eixo especificado é inválido", 115);
        break;
    }
    // A distance that is no number would leave the object nowhere.
    if (!std::isfinite(distancia))
        return;
    no->SetPosition(no->Position() + distancia * v);
}

void TZunObjeto::Rotacionar(std::uint8_t eixo, float angulo)
{
    scene::BaseSceneObject* no = GetObjetoCena();
    // An angle that is no number turns nothing (it would spoil the pose for good).
    const bool anguloValido = std::isfinite(angulo);
    // Codes 2, 5 and 7 turn the node about its own centre and never reach the hinge code below.
    switch (eixo) {
    case 2:
        if (anguloValido)
            no->Roll(angulo);
        return;
    case 5:
        if (anguloValido)
            no->Pitch(angulo);
        return;
    case 7:
        if (anguloValido)
            no->Turn(angulo);
        return;
    default: break;
    }

    const TAffineVector p = no->AbsolutePosition();
    const TAffineVector d = no->Direction();
    const TAffineVector l = geom::Cross(no->Up(), d);
    // The model's extents with no scale applied; an object without a definition has none.
    const TAffineVector h = FDefinicao ? no->AxisAlignedDimensionsUnscaled() : TAffineVector(0.0f);
    // The pivot, and the row of the local matrix the hinge runs along.
    struct Dobradica {
        TAffineVector pivo;
        int linha;
    };
    // Starts at the node's own position with no row, which is what an unknown code keeps.
    Dobradica dob{p, -1};
    switch (eixo) {
    // With h.x = 2, the node at the origin and side axis (1,0,0), code 0 puts the pivot at (2,0,0)
    // and hinges on row 2.
    case 0: dob = {p + h.x * l, 2}; break;
    case 1: dob = {p - h.x * l, 2}; break;
    case 3: dob = {p + h.z * d, 0}; break;
    case 4: dob = {p - h.z * d, 0}; break;
    case 6: dob = {p + h.z * d, 1}; break;
    case 8: dob = {p - h.z * d, 1}; break;
    default:
        // An unknown code is reported. With row -1 nothing turns, but the translate pair below
        // still runs.
        Gerente()->AvisarErro(&Classe(), ExceptionClassOf<Exception>(), "Eixo especificado é inválido", 114);
        break;
    }
    const TAffineVector q = dob.pivo;
    const int linha = dob.linha;
    const bool gira = anguloValido && linha >= 0;

    // A scene node named esf1, when present, is moved to the pivot.
    if (scene::Scene* cena = Gerente()->GetScene())
        if (scene::BaseSceneObject* marcador = cena->FindSceneObject("esf1"))
            marcador->SetPosition(q);

    // Shifting by -q puts the pivot at the origin, so the rotation applied to the matrix swings
    // the node about the hinge, and the matching Translate(q) puts it back.
    no->Translate(-q);
    const TAffineVector u = no->Up();
    TMatrix m = no->LocalMatrix();
    TMatrix giro = geom::Identity();
    if (gira) {
        TAffineVector eixoGiro = geom::Row(m, linha);
        // A zero scale leaves no row to turn about; the node's own axis runs the same way.
        if (geom::Dot(eixoGiro, eixoGiro) == 0.0f)
            eixoGiro = linha == 0 ? l : (linha == 1 ? u : d);
        // The angle arrives in degrees and is converted to radians for the matrix.
        giro = geom::AxisAngleMatrix(eixoGiro, geom::DegToRad(angulo));
        m = geom::Multiply(m, giro);
    }
    no->SetMatrix(m);
    // Rows scaled to nothing carry no axes: a flattened node's own are turned instead.
    const TAffineVector escala = no->Scale();
    if (gira && (escala.y == 0.0f || escala.z == 0.0f)) {
        no->SetDirection(geom::TransformVector(d, giro));
        no->SetUp(geom::TransformVector(u, giro));
    }
    no->Translate(q);
}

bool TZunObjeto::IntersectaCaixa(const TAABB& caixa, const TMatrix& matrizObj, const TMatrix& matrizObjInv,
                                 TAffineVectorList* triangulos)
{
    // Without a definition there is no geometry to hit.
    if (!FDefinicao)
        return false;
    scene::BaseSceneObject* no = GetObjetoCena();
    // The proxy draws its master in its own frame: the test is made there.
    const TMatrix m = geom::Multiply(matrizObj, no->InvAbsoluteMatrix());
    // Built in the reverse order so that it stays the inverse of m.
    const TMatrix mInv = geom::Multiply(no->AbsoluteMatrix(), matrizObjInv);
    return FDefinicao->IntersectaCaixa(caixa, m, mInv, triangulos);
}
