// Object definitions: mesh and sprite models, their notices, defaults and materials.
#include "Mundo.h"

#include "Sprite.h"

#include <gmock/gmock.h>

using ::testing::ElementsAre;

namespace mundo {
namespace {

using Definicoes = MundoTest;

TEST_F(Definicoes, AMeshIsLoadedCentredWithItsOctreeTaggedMaterialAndCounts)
{
    // The picture is 32 wide, which is where the expected frame width of 32 comes from.
    pasta.Escrever("wood.bmp", Bmp(32, 8));
    pasta.Caixa("cubo.3ds", {2, 2, 2}, {4, 6, 8}, "wood", "wood.bmp");
    // Loading sets the current directory to the objects directory, as the check below expects.
    std::filesystem::current_path("/");

    TZunDefObjetoBase* def = DefMalha("cubo", "cubo.3ds");

    const std::string texto = "Carregando arquivo \"cubo.3ds\" para defObj \"cubo\"";
    // Six faces of four triangles each give 24 triangles. All three notices carry id 119, the mesh
    // definition's number.
    EXPECT_THAT(avisos, ElementsAre(Aviso{"TZunDefObjetoFreeForm", texto, 119},
                                    Aviso{"TZunDefObjetoFreeForm", "     >MeshObjects: 1", 119},
                                    Aviso{"TZunDefObjetoFreeForm", "     >Tris: 24", 119}));
    EXPECT_EQ(def->FArquivo, "cubo.3ds");
    EXPECT_FALSE(def->EhSprite());
    // Both values start at zero and receive defaults on load: a rate of 100 and the main
    // material's picture width.
    EXPECT_EQ(def->FVelocidade, 100.0f);
    EXPECT_EQ(def->FLarguraQuadro, 32); // the main material's picture
    EXPECT_TRUE(std::filesystem::equivalent(std::filesystem::current_path(), pasta.Dir()));

    auto* malha = dynamic_cast<scene::FreeForm*>(def->GetObjetoCena());
    ASSERT_NE(malha, nullptr);
    EXPECT_EQ(malha->Parent(), Container("DummyDefObjs"));
    EXPECT_EQ(malha->GetMaterialLibrary(), &Lib());
    EXPECT_TRUE(malha->HasOctree());
    EXPECT_EQ(malha->GetVisibilityCulling(), scene::VisibilityCulling::vcNone);
    const TAABB caixa = malha->AxisAlignedBoundingBoxUnscaled();
    // The box spans 2..4, 2..6 and 2..8, which is 2 by 4 by 6. Centred, it becomes -1..1, -2..2
    // and -3..3.
    ExpectPerto(caixa.min, {-1, -2, -3});
    ExpectPerto(caixa.max, {1, 2, 3});
    EXPECT_THAT(NomesDaLib(), ElementsAre("wood|#" + std::to_string(def->IdMaterial())));
}

// One row per definition type: the number passed to AdicionarDefObjeto, the class named in its
// notices, that class's notice id, and a file of the kind it loads.
struct Tipo {
    std::uint8_t tipo;
    const char* classe;
    std::uint32_t id;
    const char* arquivo;
};
// Prints only the class, so a failing case names its type.
void PrintTo(const Tipo& t, std::ostream* os) { *os << t.classe; }

const Tipo kTipos[] = {{0, "TZunDefObjetoFreeForm", 119, "cubo.3ds"}, {1, "TZunDefObjetoSprite", 118, "pedra.bmp"}};

class PorTipo : public MundoTest, public ::testing::WithParamInterface<Tipo> {
protected:
    // Both fixtures are written, and objects and textures both point at the scratch folder, so
    // either type finds its file by bare name.
    void SetUp() override
    {
        pasta.Escrever("pedra.bmp", Bmp(16, 4));
        pasta.Caixa("cubo.3ds", {-1, -1, -1}, {1, 1, 1});
        g.SetDirObjetos(pasta.Dir());
        g.SetDirTexturas(pasta.Dir());
    }
    TZunDefObjetoBase* Nova(const std::string& nome)
    {
        TZunDefObjetoBase* def = g.AdicionarDefObjeto(GetParam().tipo);
        def->FNome = nome;
        return def;
    }
};

// An empty name still posts the loading notice and overwrites FArquivo. Since no node is made, the
// rate is not given its default and stays 0.
TEST_P(PorTipo, AnEmptyFileNameGivesOneNoticeAndMakesNoNode)
{
    TZunDefObjetoBase* def = Nova("vazio");
    def->FArquivo = "antigo.3ds";
    def->CarregarModelo("");
    EXPECT_THAT(avisos, ElementsAre(Aviso{GetParam().classe, "Carregando arquivo \"\" para defObj \"vazio\"",
                                          GetParam().id}));
    EXPECT_EQ(def->FArquivo, "");
    EXPECT_EQ(Container("DummyDefObjs")->Count(), 0);
    EXPECT_EQ(def->FVelocidade, 0.0f);
}

// A preset node named "666" is kept as it is. The file name is recorded, but nothing is loaded: no
// materials, no defaults and no mesh objects.
TEST_P(PorTipo, ANodeNamed666IsNeverLoadedInto)
{
    TZunDefObjetoBase* def = Nova("diabo");
    scene::BaseSceneObject* no = GetParam().tipo == 0 ? static_cast<scene::BaseSceneObject*>(g.CriarFreeFormDef())
                                                      : g.CriarSpriteDef();
    no->SetName("666");
    def->SetObjetoCena(no);
    def->CarregarModelo(GetParam().arquivo);

    EXPECT_EQ(def->GetObjetoCena(), no);
    EXPECT_EQ(avisos.size(), 1u);
    EXPECT_EQ(def->FArquivo, GetParam().arquivo);
    EXPECT_EQ(Lib().Count(), 0);
    EXPECT_EQ(def->FVelocidade, 0.0f);
    EXPECT_EQ(def->FLarguraQuadro, 0);
    if (auto* malha = dynamic_cast<scene::FreeForm*>(no)) {
        EXPECT_EQ(malha->MeshObjectCount(), 0);
    }
}

// Nonzero values survive loading, whichever type does the loading.
TEST_P(PorTipo, RateAndFrameWidthOnlyReceiveDefaultsWhenZero)
{
    TZunDefObjetoBase* def = Nova("fixa");
    def->FVelocidade = 7.5f;
    def->FLarguraQuadro = 5;
    def->CarregarModelo(GetParam().arquivo);
    EXPECT_EQ(def->FVelocidade, 7.5f);
    EXPECT_EQ(def->FLarguraQuadro, 5);
    EXPECT_EQ(def->EhSprite(), GetParam().tipo == 1);
}

TEST_P(PorTipo, FreeingADefinitionFreesItsNodeAndItsMaterials)
{
    // An untagged name that belongs to no definition. The count of 2 below is this entry plus the
    // one tagged material of the definition.
    Lib().AddNew("alheio");
    TZunDefObjetoBase* def = Nova("livre");
    def->CarregarModelo(GetParam().arquivo);
    ASSERT_EQ(Container("DummyDefObjs")->Count(), 1);
    ASSERT_EQ(Lib().Count(), 2);
    g.DefObjetos().Delete(0);
    EXPECT_EQ(Container("DummyDefObjs")->Count(), 0);
    EXPECT_THAT(NomesDaLib(), ElementsAre("alheio"));
}

// Test names use the class from each row. gtest adds a '/', which Pasta replaces when naming the
// folder.
INSTANTIATE_TEST_SUITE_P(Definicoes, PorTipo, ::testing::ValuesIn(kTipos),
                         [](const ::testing::TestParamInfo<Tipo>& p) { return std::string(p.param.classe); });

TEST_F(Definicoes, ASpriteCarriesItsPictureInATaggedTransparentMaterial)
{
    pasta.Escrever("texturas/pedra.tga", TgaComAlfa(16, 8));
    g.SetDirTexturas(pasta.Caminho("texturas") + "/");
    TZunDefObjetoBase* def = g.AdicionarDefObjeto(1);
    def->FNome = "pedra";
    def->CarregarModelo("pedra.tga");

    EXPECT_THAT(avisos, ElementsAre(Aviso{"TZunDefObjetoSprite",
                                          "Carregando arquivo \"pedra.tga\" para defObj \"pedra\"", 118}));
    // A sprite's material is its FNome plus "_sprite", followed by the definition's tag.
    const std::string nome = "pedra_sprite|#" + std::to_string(def->IdMaterial());
    EXPECT_THAT(NomesDaLib(), ElementsAre(nome));
    EXPECT_EQ(def->NomeMaterialPrincipal(), nome);

    auto* sprite = dynamic_cast<scene::Sprite*>(def->GetObjetoCena());
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(sprite->Parent(), Container("DummyDefObjs"));
    EXPECT_EQ(sprite->GetMaterial().Library, &Lib());
    EXPECT_EQ(sprite->GetMaterial().LibMaterialName, nome);

    const scene::Material& mat = Lib().Items(0)->GetMaterial();
    EXPECT_TRUE(mat.Texture.Enabled);
    EXPECT_EQ(mat.Blending, scene::BlendingMode::bmTransparency);
    EXPECT_EQ(mat.Texture.Alpha, scene::ImageAlpha::tiaDefault);
    EXPECT_EQ(mat.Texture.Filtering, scene::FilteringQuality::tfIsotropic);
    ASSERT_TRUE(mat.Texture.HasPicture());
    EXPECT_EQ(mat.Texture.Width(), 16);
    // Pixel (3,2) keeps the 0x80 alpha written by TgaComAlfa. The width of 16 also becomes the
    // frame width.
    EXPECT_EQ(mat.Texture.Picture->Pixel(3, 2).a, 0x80); // alpha as stored
    EXPECT_EQ(def->FLarguraQuadro, 16);
    EXPECT_EQ(def->FVelocidade, 100.0f);
}

// Two definitions sharing the name "pedra" get different tags, so each finds its own material.
// Deleting the first leaves only the second's.
TEST_F(Definicoes, TwoSpritesOfOneNameGetMaterialsOfTheirOwn)
{
    pasta.Escrever("pedra.bmp", Bmp(8, 8));
    g.SetDirTexturas(pasta.Dir());
    TZunDefObjetoBase* defs[2];
    for (TZunDefObjetoBase*& d : defs) {
        d = g.AdicionarDefObjeto(1);
        d->FNome = "pedra";
        d->CarregarModelo("pedra.bmp");
    }
    ASSERT_EQ(Lib().Count(), 2);
    EXPECT_NE(Lib().Items(0)->Name(), Lib().Items(1)->Name());
    for (int i = 0; i < 2; ++i)
        EXPECT_EQ(dynamic_cast<scene::Sprite*>(defs[i]->GetObjetoCena())->GetMaterial().LibMaterialName,
                  Lib().Items(i)->Name());

    const std::string segundo = Lib().Items(1)->Name();
    g.DefObjetos().Delete(0);
    EXPECT_THAT(NomesDaLib(), ElementsAre(segundo));
}

TEST_F(Definicoes, AnUnreadablePictureRaisesAfterTheFirstNotice)
{
    // "BM" followed by text is not a readable bitmap.
    pasta.Escrever("quebrada.bmp", std::string("BM não é figura"));
    g.SetDirTexturas(pasta.Dir());
    TZunDefObjetoBase* def = g.AdicionarDefObjeto(1);
    def->FNome = "quebrada";
    EXPECT_ANY_THROW(def->CarregarModelo("quebrada.bmp"));
    // The loading notice is posted and the file name stored before the picture is read, so both
    // remain after the throw.
    EXPECT_EQ(avisos.size(), 1u);
    EXPECT_EQ(def->FArquivo, "quebrada.bmp");
}

} // namespace
} // namespace mundo
