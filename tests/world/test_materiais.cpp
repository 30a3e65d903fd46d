// Material tags in the shared library, their removal, and the texture-strip animation.
#include "Mundo.h"

#include "Sprite.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <memory>

using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace mundo {
namespace {

// A mesh definition with a chosen tag number.
struct DonoNumerado : TZunDefObjetoFreeForm {
    // Overwrites the tag number after the base constructor has set it, so each test chooses the
    // number it matches against.
    DonoNumerado(TZunGerenteBase* g, std::uint32_t id) : TZunDefObjetoFreeForm(g) { FIdMaterial = id; }
};

// The suffix that tagging appends: "|#" and the owner's number in decimal.
std::string Marca(const TZunObjetoMaterial* dono) { return "|#" + std::to_string(dono->IdMaterial()); }

using Materiais = MundoTest;

TEST_F(Materiais, TwoOwnersOfAMaterialCalledWoodEachRemoveOnlyTheirOwn)
{
    pasta.Caixa("a.3ds", {-1, -1, -1}, {1, 1, 1}, "wood");
    pasta.Caixa("b.3ds", {-2, -2, -2}, {2, 2, 2}, "wood");
    // The same material name in two files gets a different tag per definition.
    TZunDefObjetoBase* a = DefMalha("a", "a.3ds");
    TZunDefObjetoBase* b = DefMalha("b", "b.3ds");
    ASSERT_NE(a->IdMaterial(), b->IdMaterial());
    const std::string madeiraB = "wood" + Marca(b);
    EXPECT_THAT(NomesDaLib(), ElementsAre("wood" + Marca(a), madeiraB));

    // The mesh finds its material under the tagged name.
    const auto* malhaA = dynamic_cast<scene::FreeForm*>(a->GetObjetoCena());
    ASSERT_NE(malhaA, nullptr);
    ASSERT_GT(malhaA->MeshObjectCount(), 0);
    for (const scene::FaceGroup& grupo : malhaA->MeshObjects().Items(0)->FaceGroups)
        EXPECT_EQ(grupo.MaterialName, "wood" + Marca(a));
    EXPECT_EQ(a->NomeMaterialPrincipal(), "wood" + Marca(a));
    ASSERT_NE(a->MaterialPrincipal(), nullptr);
    EXPECT_EQ(a->MaterialPrincipal()->Name(), "wood" + Marca(a));

    // Only a's entry goes, and b's main material is now the library's first item.
    g.DefObjetos().Delete(0); // frees a
    EXPECT_THAT(NomesDaLib(), ElementsAre(madeiraB));
    EXPECT_EQ(b->MaterialPrincipal(), Lib().Items(0));
}

TEST_F(Materiais, OnlyNamesWhoseFirstTagReadsAsTheOwnersNumberAreRemoved)
{
    struct Caso {
        const char* nome;
        bool removido;
    };
    // The number after the first "|#" is read as decimal with surrounding spaces allowed, and only
    // its low 32 bits are compared. 4294967419 is 4294967296 plus 123, so it counts as 123, while
    // a value too large for any integer matches nothing.
    const Caso casos[] = {
        {"pedra", false},                       // untagged
        {"wood|#123", true},
        {"|#123", true},
        {"wood|#  123   ", true},               // spaces around the number
        {"wood|#4294967419", true},             // 2^32 + 123: the low 32 bits count
        {"wood|#124", false},
        {"wood|#1230", false},
        {"wood|#", false},                      // nothing after the separator
        {"wood|#12a", false},                   // not a number
        {"wood|#0x7B", false},                  // decimal only
        {"a|#b|#123", false},                   // the first separator decides
        {"wood|#99999999999999999999999", false}, // no integer at all
        {"wood#123", false},
    };
    for (const Caso& c : casos)
        Lib().AddNew(c.nome);

    // Destroying the owner is enough to remove its names, with no explicit call.
    auto dono = std::make_unique<DonoNumerado>(&g, 123u);
    dono.reset();

    std::vector<std::string> esperados;
    for (const Caso& c : casos)
        if (!c.removido)
            esperados.push_back(c.nome);
    EXPECT_EQ(NomesDaLib(), esperados);

    // Another owner's removal leaves them all alone.
    DonoNumerado(&g, 124u).RemoverMateriais();
    esperados.erase(std::remove(esperados.begin(), esperados.end(), "wood|#124"), esperados.end());
    EXPECT_EQ(NomesDaLib(), esperados);
}

TEST_F(Materiais, TaggingFromTheLibrarysCountStillSuffixesEveryFaceGroup)
{
    Lib().AddNew("pedra");
    Lib().AddNew("wood");
    TZunDefObjetoBase* dono = g.AdicionarDefObjeto(0);
    auto* malha = dynamic_cast<scene::FreeForm*>(dono->GetObjetoCena());
    ASSERT_NE(malha, nullptr);
    scene::MeshObject* mo = malha->MeshObjects().AddNew("m");
    mo->AddFaceGroup("wood");
    mo->AddFaceGroup("");

    // Library entries are tagged only from the given index on, so starting at the count renames
    // none. Face groups are suffixed in every case, and an empty name becomes the bare tag. With
    // nothing tagged in the library, there is no main material.
    dono->MarcarMateriais(Lib().Count(), malha);
    EXPECT_THAT(NomesDaLib(), ElementsAre("pedra", "wood"));
    EXPECT_EQ(mo->FaceGroups[0].MaterialName, "wood" + Marca(dono));
    EXPECT_EQ(mo->FaceGroups[1].MaterialName, Marca(dono));
    EXPECT_EQ(dono->NomeMaterialPrincipal(), "");
    EXPECT_EQ(dono->MaterialPrincipal(), nullptr);

    // The main material is the first one tagged, and stays so on later loads.
    dono->MarcarMateriais(1, malha);
    EXPECT_THAT(NomesDaLib(), ElementsAre("pedra", "wood" + Marca(dono)));
    Lib().AddNew("metal");
    dono->MarcarMateriais(2, malha);
    EXPECT_EQ(dono->NomeMaterialPrincipal(), "wood" + Marca(dono));
    // Each of the three calls appended the tag once more to the face group.
    EXPECT_EQ(mo->FaceGroups[0].MaterialName, "wood" + Marca(dono) + Marca(dono) + Marca(dono));
}

TEST_F(Materiais, TaggedNamesWriteTheNumberUnsignedInDecimal)
{
    EXPECT_EQ(DonoNumerado(&g, 7u).NomeMarcado("pedra_sprite"), "pedra_sprite|#7");
    // Near the top of the 32-bit range, the number is still written unsigned.
    EXPECT_EQ(DonoNumerado(&g, 4294967294u).NomeMarcado("pedra_sprite"), "pedra_sprite|#4294967294");
    EXPECT_EQ(DonoNumerado(&g, 0u).NomeMarcado(""), "|#0");
}

// ---------------------------------------------------------------------------

class AnimacaoTextura : public MundoTest {
protected:
    // A sprite whose picture is 256 texels wide, in frames of 64.
    TZunDefObjetoBase* Tira(float velocidade, int larguraQuadro = 64)
    {
        // 256 texels in frames of 64 make four frames, so one frame's scale and offset step is
        // 64/256 = 0.25.
        pasta.Escrever("tira.bmp", Bmp(256, 4));
        g.SetDirTexturas(pasta.Dir());
        TZunDefObjetoBase* def = g.AdicionarDefObjeto(1);
        def->FNome = "tira";
        def->CarregarModelo("tira.bmp");
        def->FVelocidade = velocidade;
        def->FLarguraQuadro = larguraQuadro;
        return def;
    }
    static float Deslocamento(TZunDefObjetoBase* def) { return def->MaterialPrincipal()->TextureOffset().x; }
};

TEST_F(AnimacaoTextura, AdvancesAtMostOneFramePerCallAndCarriesTheRest)
{
    TZunDefObjetoBase* def = Tira(10.0f);
    scene::BaseSceneObject* no = def->GetObjetoCena();
    const auto versao = no->StructureVersion();

    // At rate 10 the period is 0.1. Of 0.35, one period is used for a single frame step to offset
    // 0.25, and 0.25 is carried.
    def->AnimarTextura(0.35);
    EXPECT_FLOAT_EQ(Deslocamento(def), 0.25f);
    EXPECT_NEAR(def->FTempoAcumulado, 0.25f, 1e-6f);
    EXPECT_FLOAT_EQ(def->MaterialPrincipal()->TextureScale().x, 0.25f);
    // The node's structure version rises, which shows the texture change was signalled to the
    // node.
    EXPECT_GT(no->StructureVersion(), versao);

    // With zero added time, the carried 0.25 steps twice, leaving 0.15 and then 0.05. At 0.05,
    // less than a period, the offset stays at 0.75.
    const float esperados[] = {0.5f, 0.75f, 0.75f};
    for (float esperado : esperados) {
        def->AnimarTextura(0.0);
        EXPECT_FLOAT_EQ(Deslocamento(def), esperado);
    }
    EXPECT_NEAR(def->FTempoAcumulado, 0.05f, 1e-6f);
    // Only the X components move.
    EXPECT_EQ(def->MaterialPrincipal()->TextureOffset().y, 0.0f);
    EXPECT_EQ(def->MaterialPrincipal()->TextureScale().y, 1.0f);
}

TEST_F(AnimacaoTextura, TheStripWrapsToTheFirstFrameAfterTheLast)
{
    // At rate 1 each call of 1.0 moves exactly one frame. After 0.75 the offset wraps back to 0.
    TZunDefObjetoBase* def = Tira(1.0f);
    std::vector<float> deslocamentos;
    for (int i = 0; i < 5; ++i) {
        def->AnimarTextura(1.0);
        deslocamentos.push_back(Deslocamento(def));
    }
    EXPECT_THAT(deslocamentos, ElementsAre(0.25f, 0.5f, 0.75f, 0.0f, 0.25f));
}

TEST_F(AnimacaoTextura, StandsStillWithoutRateWideStripOrMainMaterial)
{
    // Rate 0: the period is infinite.
    TZunDefObjetoBase* parada = Tira(0.0f);
    parada->AnimarTextura(1e6);
    EXPECT_EQ(Deslocamento(parada), 0.0f);
    EXPECT_EQ(parada->MaterialPrincipal()->TextureScale().x, 1.0f);

    // A frame as wide as the picture: the time is used up, the texture stays.
    TZunDefObjetoBase* larga = Tira(10.0f, 256);
    // With one frame spanning the whole picture, 0.1 of the 0.15 is consumed, 0.05 remains, and
    // the offset stays 0.
    larga->AnimarTextura(0.15);
    EXPECT_EQ(Deslocamento(larga), 0.0f);
    EXPECT_NEAR(larga->FTempoAcumulado, 0.05f, 1e-6f);

    // No main material: nothing at all, not even the clock.
    TZunDefObjetoBase* vazia = g.AdicionarDefObjeto(1);
    vazia->FVelocidade = 10.0f;
    vazia->AnimarTextura(1.0);
    EXPECT_EQ(vazia->FTempoAcumulado, 0.0f);
}

TEST_F(AnimacaoTextura, TheManagersFrameAnimatesEveryDefinition)
{
    TZunDefObjetoBase* def = Tira(10.0f);
    // With 0.1 in both time arguments, one period at rate 10 elapses, so the definition's strip
    // moves one frame.
    g.ProgressoCadencer(nullptr, 0.1, 0.1);
    EXPECT_FLOAT_EQ(Deslocamento(def), 0.25f);
}

} // namespace
} // namespace mundo
