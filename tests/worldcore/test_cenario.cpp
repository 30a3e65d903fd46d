// The scenario: loading a level file into the one mesh node, its placement, its materials,
// and the three queries with their fall-back to the placed objects.
#include "Mundo.h"

#include "VectorGeometry.h"

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::SizeIs;
using ::testing::UnorderedElementsAre;
using namespace mundo;

namespace {

// A straight-down direction, with w = 0 as a direction.
const TVector kPraBaixo(0.0f, -1.0f, 0.0f, 0.0f);

// Points in this file are passed with w = 0.
TVector Ponto(float x, float y, float z) { return TVector(x, y, z, 0.0f); }

// A box of half size 1 around a point, as the player passes it.
struct Caixa {
    TAABB caixa{TAffineVector(-1.0f), TAffineVector(1.0f)};
    TMatrix matriz;
    TMatrix inversa;
    // The box stays -1..1 in its own frame; the matrix carries it to the centre and the inverse
    // brings world data back.
    explicit Caixa(const TAffineVector& centro)
        : matriz(geom::TranslationMatrix(centro)), inversa(geom::Invert(geom::TranslationMatrix(centro)))
    {
    }
};

// Lists names in library order, so ElementsAre checks the order as well as the members.
std::vector<std::string> Nomes(const scene::MaterialLibrary& lib)
{
    std::vector<std::string> nomes;
    for (int i = 0; i < lib.Count(); ++i)
        nomes.push_back(lib.Items(i)->Name());
    return nomes;
}

} // namespace

class Cenarios : public Mundo {
protected:
    void SetUp() override
    {
        Mundo::SetUp();
        // The base level has one triangle, the texture "textures/base/chao" and one lightmap used
        // by its face.
        Escrever("nivel.bsp", Nivel({kTrianguloBase}, "textures/base/chao", 1));
        // Bare file names such as "nivel.bsp" resolve against the scratch folder.
        std::filesystem::current_path(FPasta);
    }
    // Loads the base level and forgets the notices so far.
    void CarregarBase()
    {
        Cenario().Carregar("nivel.bsp");
        Avisos.clear();
    }
    // The "|#<id>" suffix the scenario adds to the names of materials it owns; untagged ones such
    // as "solto" are never removed by it.
    std::string Marca() { return "|#" + std::to_string(Cenario().IdMaterial()); }
};

TEST_F(Cenarios, LoadReportsProgressAndSetsUpTheNode)
{
    Avisos.clear();
    Cenario().Carregar("nivel.bsp");
    // All four load notices use id 115, the last two giving the mesh and triangle counts.
    EXPECT_THAT(Avisos, ElementsAre("115 TZunCenario Carregando arquivo de cenário nivel.bsp",
                                    "115 TZunCenario Arquivo de cenário carregado.",
                                    "115 TZunCenario      >MeshObjects: 1", "115 TZunCenario      >Tris: 1"));
    scene::FreeForm* malha = Cenario().GetMalha();
    EXPECT_EQ(malha->Name(), "zunFormCenario");
    EXPECT_EQ(malha->ObjectStyle(), scene::osDirectDraw);
    EXPECT_EQ(malha->GetMaterialLibrary(), G->GetMatLib());
    EXPECT_EQ(malha->GetLightmapLibrary(), G->GetLightmapLib());
    EXPECT_TRUE(malha->UseMeshMaterials());
    EXPECT_EQ(malha->AutoCentering(), 0);
    EXPECT_EQ(malha->GetVisibilityCulling(), scene::VisibilityCulling::vcObjectBased);
    // Direction +y with up +z is the turn that, with the node's scale, maps file (x, y, z) to
    // world (-x, z, y).
    EXPECT_THAT(malha->Direction(), VetorPerto(TAffineVector(0, 1, 0)));
    EXPECT_THAT(malha->Up(), VetorPerto(TAffineVector(0, 0, 1)));
    EXPECT_TRUE(malha->HasOctree());
    EXPECT_EQ(Cenario().GetArquivo(), "nivel.bsp");
    EXPECT_EQ(Raiz()->IndexOfChild(malha) >= 0, true);
}

TEST_F(Cenarios, FilePointLandsAtMinusXZYTimesTheScale)
{
    G->SetRealizarColisao(true);
    struct Caso {
        TAffineVector escala;
        TAffineVector canto;  // the file's (1, 2, 3) in the world
        TAffineVector dentro; // a world point of the triangle, for the ray
    };
    for (const Caso& c : {Caso{TAffineVector(1), TAffineVector(-1, 3, 2), TAffineVector(-2, 3, 3)},
                          Caso{TAffineVector(2), TAffineVector(-2, 6, 4), TAffineVector(-4, 6, 6)}}) {
        SCOPED_TRACE(c.escala.x);
        CarregarBase();
        Cenario().SetEscala(c.escala);
        scene::FreeForm* malha = Cenario().GetMalha();
        // The mesh keeps file coordinates; only the node's matrix places them.
        const TAffineVector& v = malha->MeshObjects().Items(0)->Vertices.at(0);
        ASSERT_THAT(v, VetorPerto(TAffineVector(1, 2, 3)));
        // At scale 1, (1, 2, 3) → (-1, 3, 2); at scale 2 it becomes (-2, 6, 4).
        EXPECT_THAT(geom::TransformPoint(v, malha->AbsoluteMatrix()), VetorPerto(c.canto));

        TVector ponto(0.0f);
        // At scale 2 the triangle lies at y = 6 with corners (-2, 6, 4), (-10, 6, 4) and (-2, 6,
        // 12), so (-4, 6, 6) lies inside it.
        ASSERT_TRUE(Cenario().IntersectaRaio(Ponto(c.dentro.x, 50, c.dentro.z), kPraBaixo, &ponto));
        EXPECT_THAT(TAffineVector(ponto), VetorPerto(c.dentro));
        // Just outside the triangle's long edge the ray goes by.
        EXPECT_FALSE(Cenario().IntersectaRaio(Ponto(c.canto.x + 0.5f, 50, c.canto.z), kPraBaixo, nullptr));
    }
}

TEST_F(Cenarios, MapFileLoadsTheLevelFromDirCenarios)
{
    Escrever("niveis/outro.bsp", Nivel({kTrianguloBase}, "textures/base/muro"));
    G->SetDirCenarios(Caminho("niveis") + "/");
    // The map names the level and a scale of 2; the level is found under DirCenarios, which is
    // given with a trailing slash.
    const std::string mapa = EscreverMapa({{{"kind", "trCenario"}, {"Arquivo", "outro.bsp"}},
                                           {{"kind", "trEscalaCenario"}, {"Escala", {2, 2, 2}}},
                                           {{"kind", "trFim"}}},
                                          "mapas/fase.zun");
    G->CarregarMapa(mapa);
    EXPECT_THAT(Avisos, ::testing::Contains("115 TZunCenario      >Tris: 1"));
    G->SetRealizarColisao(true);
    TVector ponto(0.0f);
    // The hit at y = 6 shows the map's scale of 2 was applied.
    ASSERT_TRUE(Cenario().IntersectaRaio(Ponto(-4, 50, 6), kPraBaixo, &ponto));
    EXPECT_THAT(TAffineVector(ponto), VetorPerto(TAffineVector(-4, 6, 6)));
}

TEST_F(Cenarios, CollisionOffAnswersFalseAtOnceAndLeavesTheCursorAlone)
{
    CarregarBase();
    ObjetoFalso* a = NovoObjeto(TAffineVector(-2, 3, 3), 5.0f);
    ObjetoFalso* b = NovoObjeto(TAffineVector(-2, 3, 3), 5.0f);
    a->Acerta = b->Acerta = true;
    G->SetRealizarColisao(false);

    // A walk over the objects is started and advanced once to see whether the queries disturb it.
    G->ReiniciarIteracao();
    ASSERT_EQ(G->ProximoObjeto(), a);
    const TVector sentinela(7, 7, 7, 7);
    TVector ponto = sentinela;
    TAffineVectorList tris;
    const Caixa c(TAffineVector(-2, 3, 3));
    EXPECT_FALSE(Cenario().IntersectaRaio(Ponto(-2, 50, 3), kPraBaixo, &ponto));
    EXPECT_FALSE(Cenario().IntersectaEsfera(Ponto(-2, 50, 3), kPraBaixo, 100, 1, &ponto));
    EXPECT_FALSE(Cenario().IntersectaCaixa(Ponto(-2, 3, 3), c.caixa, c.matriz, c.inversa, &tris));
    EXPECT_EQ(ponto, sentinela);
    EXPECT_THAT(tris, IsEmpty());
    // With collision off, no object is ever asked and no output is written.
    EXPECT_EQ(a->ConsultasCaixa + b->ConsultasCaixa, 0);
    // The walk in progress goes on where it was.
    EXPECT_EQ(G->ProximoObjeto(), b);
}

TEST_F(Cenarios, EmptyNameReports115Then111AndOnlyObjectsAnswer)
{
    CarregarBase();
    G->SetRealizarColisao(true);
    ObjetoFalso* obj = NovoObjeto(TAffineVector(100, 100, 100), 1.0f);
    // An empty name reports 115 and then 111, and it clears the file name.
    Cenario().Carregar("");
    EXPECT_THAT(Avisos, ElementsAre("115 TZunCenario Carregando arquivo de cenário ",
                                    "111 TZunCenario Nome do arquivo do cenário está em branco"));
    EXPECT_EQ(Cenario().GetArquivo(), "");
    // Still drawn, no longer consulted.
    EXPECT_EQ(Cenario().GetMalha()->TriangleCount(), 1u);
    EXPECT_FALSE(Cenario().IntersectaRaio(Ponto(-2, 50, 3), kPraBaixo, nullptr));

    const Caixa c(TAffineVector(-2, 3, 3));
    TAffineVectorList tris;
    // The box overlaps the level's triangle, yet only the object is asked, exactly once.
    EXPECT_FALSE(Cenario().IntersectaCaixa(Ponto(0, 0, 0), c.caixa, c.matriz, c.inversa, &tris));
    EXPECT_EQ(obj->ConsultasCaixa, 1);
    obj->Acerta = true;
    // The object's hit is passed on, but the stray triangle it added is emptied out of the list.
    EXPECT_TRUE(Cenario().IntersectaCaixa(Ponto(0, 0, 0), c.caixa, c.matriz, c.inversa, &tris));
    EXPECT_THAT(tris, IsEmpty());
}

TEST_F(Cenarios, MissingFileReports112AndKeepsThePreviousLevel)
{
    CarregarBase();
    G->SetRealizarColisao(true);
    Cenario().Carregar("falta.bsp");
    EXPECT_THAT(Avisos, ElementsAre("115 TZunCenario Carregando arquivo de cenário falta.bsp",
                                    "112 TZunCenario Erro ao carregar cenario falta.bsp. Arquivo nao exise"));
    // The new name is kept even though loading failed, while the old triangle and its material
    // still answer.
    EXPECT_EQ(Cenario().GetArquivo(), "falta.bsp");
    EXPECT_EQ(Cenario().GetMalha()->TriangleCount(), 1u);
    EXPECT_TRUE(Cenario().IntersectaRaio(Ponto(-2, 50, 3), kPraBaixo, nullptr));
    EXPECT_THAT(Nomes(*G->GetMatLib()), ElementsAre("textures/base/chao" + Marca()));

    // Without a handler the error raises, and the level still stays.
    SemAvisos();
    try {
        Cenario().Carregar("sumiu.bsp");
        FAIL() << "no exception";
    } catch (const EZunCenario& e) {
        EXPECT_STREQ(e.what(),
                     "Erro (112) na classe TZunCenario com a mensagem: Erro ao carregar cenario sumiu.bsp. Arquivo nao exise");
    }
    EXPECT_TRUE(Cenario().IntersectaRaio(Ponto(-2, 50, 3), kPraBaixo, nullptr));
}

TEST_F(Cenarios, SecondLoadRemovesTheFirstLevelsMaterialsButKeepsLightmaps)
{
    Escrever("segundo.bsp", Nivel({kTrianguloBase}, "textures/base/muro", 1));
    // An untagged material that the scenario must leave in place.
    G->GetMatLib()->AddNew("solto");
    CarregarBase();
    EXPECT_THAT(Nomes(*G->GetMatLib()), ElementsAre("solto", "textures/base/chao" + Marca()));
    EXPECT_EQ(Cenario().GetMalha()->MeshObjects().Items(0)->FaceGroups.at(0).MaterialName,
              "textures/base/chao" + Marca());
    EXPECT_EQ(G->GetLightmapLib()->Count(), 1);

    Cenario().Carregar("segundo.bsp");
    EXPECT_THAT(Nomes(*G->GetMatLib()), ElementsAre("solto", "textures/base/muro" + Marca()));
    // Lightmaps pile up across loads, going from 1 to 2, while tagged materials are replaced.
    EXPECT_EQ(G->GetLightmapLib()->Count(), 2);
}

TEST_F(Cenarios, BoxQueryTellsLevelHitsFromObjectHits)
{
    CarregarBase();
    G->SetRealizarColisao(true);
    ObjetoFalso* obj = NovoObjeto(TAffineVector(100, 100, 100), 1.0f);

    // Level hit: the level's triangle, in the box's frame; objects are not asked.
    obj->Acerta = true;
    const Caixa noNivel(TAffineVector(-2, 3, 3));
    TAffineVectorList tris;
    // The box is centred on the triangle at (-2, 3, 3), with the object set to hit, to show that a
    // level hit takes precedence over objects.
    ASSERT_TRUE(Cenario().IntersectaCaixa(Ponto(0, 0, 0), noNivel.caixa, noNivel.matriz, noNivel.inversa, &tris));
    ASSERT_THAT(tris, SizeIs(3));
    std::vector<TAffineVector> mundo;
    for (const TAffineVector& p : tris)
        mundo.push_back(geom::TransformPoint(p, noNivel.matriz));
    EXPECT_THAT(mundo, UnorderedElementsAre(VetorPerto(TAffineVector(-1, 3, 2)), VetorPerto(TAffineVector(-5, 3, 2)),
                                            VetorPerto(TAffineVector(-1, 3, 6))));
    EXPECT_EQ(obj->ConsultasCaixa, 0);

    // Away from the level: the object's answer, with an emptied list; then no hit.
    const Caixa fora(TAffineVector(50, 50, 50));
    for (bool acerta : {true, false}) {
        SCOPED_TRACE(acerta);
        obj->Acerta = acerta;
        tris.clear();
        // Far from the level, the object's answer is returned as is, and the list is emptied
        // either way.
        EXPECT_EQ(Cenario().IntersectaCaixa(Ponto(0, 0, 0), fora.caixa, fora.matriz, fora.inversa, &tris), acerta);
        EXPECT_THAT(tris, IsEmpty());
    }
    // No list to fill is fine either way.
    obj->Acerta = true;
    EXPECT_TRUE(Cenario().IntersectaCaixa(Ponto(0, 0, 0), fora.caixa, fora.matriz, fora.inversa, nullptr));
}

TEST_F(Cenarios, SphereAgainstObjectsAddsTheSquaresOfTheRadii)
{
    // No level is loaded here, so only the objects can answer.
    G->SetRealizarColisao(true);
    // From the origin along +x over 5: the end point is (5, 0, 0).
    struct Caso {
        float afastamento;
        bool acerta;
    };
    // Path end (5, 0, 0), with both radii 1: there is a hit when d² < 1² + 1² = 2, so 1.4² = 1.96
    // hits and 1.5² = 2.25 misses.
    for (const Caso& c : {Caso{1.4f, true}, Caso{1.5f, false}}) {
        SCOPED_TRACE(c.afastamento);
        G->Objetos().Clear();
        ObjetoFalso* obj = NovoObjeto(TAffineVector(5.0f + c.afastamento, 0, 0), 1.0f);
        // A cube size of 2/√3 gives a half size of 1/√3 and so a radius of 1.
        ASSERT_NEAR(obj->ObterRaio(), 1.0f, 1e-5f);
        const TVector sentinela(7, 7, 7, 7);
        TVector ponto = sentinela;
        EXPECT_EQ(Cenario().IntersectaEsfera(Ponto(0, 0, 0), TVector(1, 0, 0, 0), 5.0f, 1.0f, &ponto), c.acerta);
        // Object hits never write the point.
        EXPECT_EQ(ponto, sentinela);
    }
}

TEST_F(Cenarios, SphereHitsTheLevelBeforeAnyObject)
{
    CarregarBase();
    G->SetRealizarColisao(true);
    TVector ponto(0.0f);
    // Falling 10 from y = 10 with radius 0.5 reaches the floor at y = 3.
    EXPECT_TRUE(Cenario().IntersectaEsfera(Ponto(-2, 10, 3), kPraBaixo, 10.0f, 0.5f, &ponto));
    EXPECT_NEAR(ponto.y, 3.0f, 1e-3f);
    // Over 5 the sphere stops at y = 5, and its lowest point at 4.5 is still above the floor at 3.
    EXPECT_FALSE(Cenario().IntersectaEsfera(Ponto(-2, 10, 3), kPraBaixo, 5.0f, 0.5f, nullptr));
}

TEST_F(Cenarios, UnloadBeforeAnyLoadMakesAnEmptyNode)
{
    TZunCenario cenario(G.get());
    // A freshly built scenario has no node until something makes one.
    ASSERT_EQ(cenario.FMalha, nullptr);
    // Unloading with no node creates an empty "zunFormCenario" node without an octree.
    cenario.Descarregar();
    ASSERT_NE(cenario.FMalha, nullptr);
    EXPECT_EQ(cenario.FMalha->Name(), "zunFormCenario");
    EXPECT_EQ(cenario.FMalha->MeshObjectCount(), 0);
    EXPECT_FALSE(cenario.FMalha->HasOctree());
    EXPECT_EQ(cenario.GetArquivo(), "");
}

TEST_F(Cenarios, UnloadStopsTheLevelAnsweringAndKeepsItsMaterials)
{
    CarregarBase();
    G->SetRealizarColisao(true);
    Cenario().Descarregar();
    EXPECT_EQ(Cenario().GetArquivo(), "");
    EXPECT_EQ(Cenario().GetMalha()->MeshObjectCount(), 0);
    EXPECT_FALSE(Cenario().IntersectaRaio(Ponto(-2, 50, 3), kPraBaixo, nullptr));
    // Unloading keeps the tagged materials; only destruction frees them.
    EXPECT_THAT(Nomes(*G->GetMatLib()), ElementsAre("textures/base/chao" + Marca()));
}

TEST_F(Cenarios, DestructionFreesTheNodeAndTheTaggedMaterials)
{
    G->GetMatLib()->AddNew("solto");
    auto cenario = std::make_unique<TZunCenario>(G.get());
    cenario->Carregar("nivel.bsp");
    scene::FreeForm* malha = cenario->FMalha;
    ASSERT_GE(Raiz()->IndexOfChild(malha), 0);
    // The two materials are the untagged "solto" and the level's tagged "chao".
    ASSERT_EQ(G->GetMatLib()->Count(), 2);
    cenario.reset();
    // Destruction takes the node out of the scene root and removes only the tagged material.
    EXPECT_EQ(Raiz()->IndexOfChild(malha), -1);
    EXPECT_THAT(Nomes(*G->GetMatLib()), ElementsAre("solto"));
}

TEST_F(Cenarios, WritingMalhaCopiesIntoAnExistingNode)
{
    CarregarBase();
    scene::FreeForm* malha = Cenario().GetMalha();
    scene::FreeForm outra;
    // SetMalha copies the given mesh into the existing node instead of swapping pointers; copying
    // an empty FreeForm leaves no mesh objects.
    Cenario().SetMalha(&outra);
    EXPECT_EQ(Cenario().GetMalha(), malha);
    EXPECT_EQ(malha->MeshObjectCount(), 0);
    // A nil mesh leaves the node as it is.
    Cenario().SetMalha(nullptr);
    EXPECT_EQ(Cenario().GetMalha(), malha);
}
