/*
 * Tests the moving-parts logic: the table PreencherObjs fills, the lookup of a part by name in
 * SelecionarParte, and PassoDeArrasto turning a part one step per mouse move within its limits.
 * ObjetoGravador is a placed object whose only behaviour is recording each Rotacionar call as axis
 * and angle. The lookup from Achar returns it only for the name in existente, so a test can make
 * the object missing by changing that string. Mover takes the old y first and passes the new y
 * first, the order PassoDeArrasto expects.
 */
#include "PartesMoveis.h"

#include "zunClasses.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace {

// A placed object that only records how it was turned.
class ObjetoGravador : public TZunObjetoBase {
public:
    // No owner is passed, and the other overrides return empty values, so only rotation is
    // observed.
    ObjetoGravador() : TZunObjetoBase(nullptr) {}
    std::vector<std::pair<int, float>> giros;

    scene::BaseSceneObject* GetObjetoCena() override { return nullptr; }
    void SetObjetoCena(scene::BaseSceneObject*) override {}
    bool PossuiObjetoCena() override { return false; }
    TZunDefObjetoBase* GetDefinicao() override { return nullptr; }
    void SetDefinicao(TZunDefObjetoBase*) override {}
    void DefinirDefinicaoPorNome(const std::string&) override {}
    void CarregarDefinicao(const std::string&, const std::string&, std::uint8_t) override {}
    void Mover(std::uint8_t, float) override {}
    void Rotacionar(std::uint8_t eixo, float angulo) override { giros.emplace_back(eixo, angulo); }
    bool IntersectaCaixa(const TAABB&, const TMatrix&, const TMatrix&, TAffineVectorList*) override { return false; }
};

class PartesMoveis : public ::testing::Test {
protected:
    PartesMoveis() { PreencherObjs(objs); }
    AcharObjeto Achar()
    {
        // It captures this, so the name is compared with existente when the lookup is called, not
        // when Achar was called.
        return [this](const std::string& nome) -> TZunObjetoBase* { return nome == existente ? &objeto : nullptr; };
    }
    // One mouse move of a drag, as the view reports it.
    void Mover(Objetos& e, int de, int para) { PassoDeArrasto(e, para, de, Achar()); }

    TabelaObjs objs;
    ObjetoGravador objeto;
    std::string existente = "pm1";
};

} // namespace

TEST_F(PartesMoveis, TableHoldsTheElevenPartsAndEmptyEntries)
{
    struct Linha {
        int i;
        const char* nome;
        int maximo, passo, eixo, sentido;
    };
    // Sample rows: pm1 and the pt parts turn on axis 0 in steps of 5 with sign 1; the pe parts
    // turn on axis 1 in steps of 10 with sign -1.
    const Linha esperadas[] = {{0, "pm1", 105, 5, 0, 1},   {1, "pe1", 110, 10, 1, -1}, {5, "pe5", 110, 10, 1, -1},
                               {8, "pe8", 110, 10, 1, -1}, {9, "pt1", 95, 5, 0, 1},    {10, "pt2", 100, 5, 0, 1}};
    for (const Linha& l : esperadas) {
        const Objetos& e = objs[static_cast<std::size_t>(l.i)];
        EXPECT_EQ(e.Nome, l.nome);
        EXPECT_EQ(e.Atual, 0);
        EXPECT_EQ(e.Minimo, 0);
        EXPECT_EQ(e.Maximo, l.maximo) << l.nome;
        EXPECT_EQ(e.Passo, l.passo) << l.nome;
        EXPECT_EQ(e.Eixo, l.eixo) << l.nome;
        EXPECT_EQ(e.Sentido, l.sentido) << l.nome;
        EXPECT_FALSE(e.Reservado);
    }
    // Entries past the eleventh stay blank.
    for (std::size_t i = 11; i < objs.size(); ++i) {
        EXPECT_TRUE(objs[i].Nome.empty());
        EXPECT_EQ(objs[i].Maximo, 0);
    }
}

TEST_F(PartesMoveis, SelectionIsCaseSensitiveAndTheLastEqualNameWins)
{
    EXPECT_EQ(SelecionarParte(objs, "pe3"), 3);
    EXPECT_EQ(SelecionarParte(objs, "PM1"), kNenhumaParte);
    EXPECT_EQ(SelecionarParte(objs, "helix"), kNenhumaParte);
    EXPECT_EQ(SelecionarParte(objs, ""), kNenhumaParte); // empty entries lie beyond NumObjs
    // With a duplicate name the later entry is returned, so the search keeps the last match
    // instead of stopping at the first.
    objs[7].Nome = "pm1";
    EXPECT_EQ(SelecionarParte(objs, "pm1"), 7);
    // Index 12 is past the searched range, so its name is ignored.
    objs[12].Nome = "pm1"; // beyond the searched entries
    EXPECT_EQ(SelecionarParte(objs, "pm1"), 7);
}

TEST_F(PartesMoveis, StepsUpToTheMaximumAndDownToTheMinimum)
{
    Objetos& pm1 = objs[0];
    // y grows downward, so 100 to 110 is a step down, and at Atual 0 the minimum blocks it.
    Mover(pm1, 100, 110); // down from 0: nothing
    EXPECT_EQ(pm1.Atual, 0);
    EXPECT_TRUE(objeto.giros.empty());
    for (int i = 0; i < 25; ++i)
        Mover(pm1, 100, 99); // one step per move, however short
    EXPECT_EQ(pm1.Atual, 105);
    // 105 in steps of 5 is 21 turns; the other 4 moves are blocked at the maximum.
    ASSERT_EQ(objeto.giros.size(), 21u);
    float total = 0;
    for (const auto& [eixo, angulo] : objeto.giros) {
        EXPECT_EQ(eixo, 0);
        EXPECT_FLOAT_EQ(angulo, 5.0f);
        total += angulo;
    }
    EXPECT_FLOAT_EQ(total, 105.0f);
    // The step size is fixed, so a 200-pixel move turns back only 5 degrees.
    Mover(pm1, 100, 300); // one step down, however far
    EXPECT_EQ(pm1.Atual, 100);
    EXPECT_FLOAT_EQ(objeto.giros.back().second, -5.0f);
}

TEST_F(PartesMoveis, DirectionMultiplierTurnsPe1TheOtherWay)
{
    existente = "pe1";
    Objetos& pe1 = objs[1];
    // Moving up turns pe1 by -10 because of its sign -1, then moving down gives +10, and Atual
    // ends back at 0.
    Mover(pe1, 50, 40);
    Mover(pe1, 40, 45);
    ASSERT_EQ(objeto.giros.size(), 2u);
    EXPECT_EQ(objeto.giros[0], (std::pair<int, float>(1, -10.0f)));
    EXPECT_EQ(objeto.giros[1], (std::pair<int, float>(1, 10.0f)));
    EXPECT_EQ(pe1.Atual, 0);
}

TEST_F(PartesMoveis, LimitsAreTestedBeforeTheStep)
{
    Objetos& pm1 = objs[0];
    // Limits are checked on the value before the step: from 3 a down step still runs and gives -2,
    // and from 104 an up step gives 109, past the maximum of 105.
    pm1.Atual = 3;
    Mover(pm1, 10, 20);
    EXPECT_EQ(pm1.Atual, -2);
    pm1.Atual = 104;
    Mover(pm1, 20, 10);
    EXPECT_EQ(pm1.Atual, 109);
}

TEST_F(PartesMoveis, HorizontalMoveOrMissingObjectTurnsNothing)
{
    // Equal y is no move; then, with existente changed, the lookup finds nothing, so neither a
    // turn nor a change of Atual happens.
    Mover(objs[0], 10, 10);
    existente = "outro";
    Mover(objs[0], 10, 5);
    EXPECT_EQ(objs[0].Atual, 0);
    EXPECT_TRUE(objeto.giros.empty());
}
