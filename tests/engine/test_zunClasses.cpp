// Base types: notices, class references, lights by index, lateral vector, radius.
#include "GerenteGravador.h"

#include <gmock/gmock.h>

namespace {
// Stands in for the manager's class in the error message.
const TZunClasseRef kClasseGerente{"TZunGerente", nullptr, nullptr};
} // namespace

TEST(Avisos, WithoutAHandlerANoticeDoesNothing)
{
    // false leaves AoOcorrerAviso unset, so Avisar has nowhere to send the notice.
    GerenteGravador g(false);
    EXPECT_NO_THROW(g.Avisar(&kClasseGerente, "nada", 116));
    EXPECT_TRUE(g.Avisos.empty());
}

TEST(Avisos, AHandlerReceivesTheThreeArgumentsUnchanged)
{
    GerenteGravador g(false);
    TZunClasse classe = nullptr;
    std::string msg;
    std::uint32_t id = 0;
    g.SetAoOcorrerAviso([&](TZunClasse c, const std::string& m, std::uint32_t i) {
        classe = c, msg = m, id = i;
    });
    // The id is above the signed 32-bit range, which shows it passes through as unsigned without
    // change.
    g.Avisar(&kClasseGerente, "olá", 4000000000u);
    EXPECT_EQ(classe, &kClasseGerente);
    EXPECT_EQ(msg, "olá");
    EXPECT_EQ(id, 4000000000u);

    // An error with a handler is only a notice: no exception, the caller goes on.
    bool continuou = false;
    // With a handler, AvisarErro delivers its message and id like a notice and returns normally.
    g.AvisarErro(&kClasseGerente, ExceptionClassOf<EZunCenario>(), "falhou", 112);
    continuou = true;
    EXPECT_TRUE(continuou);
    EXPECT_EQ(msg, "falhou");
    EXPECT_EQ(id, 112u);
}

TEST(Avisos, WithoutAHandlerAnErrorRaisesTheClassItNames)
{
    GerenteGravador g(false);
    try {
        // Without a handler the error is thrown as the exception class passed in, and the message
        // names both the id and the class.
        g.AvisarErro(&kClasseGerente, ExceptionClassOf<Exception>(), "Tipo de objeto sendo adicionado inválido", 113);
        FAIL();
    } catch (const Exception& e) {
        EXPECT_STREQ(e.ClassName(), "Exception");
        EXPECT_EQ(e.Message(),
                  "Erro (113) na classe TZunGerente com a mensagem: Tipo de objeto sendo adicionado inválido");
    }
    // The thrown type follows the exception class passed in, not the sender's class.
    EXPECT_THROW(g.AvisarErro(&TZunMapaBase::Classe(), ExceptionClassOf<EZunCenario>(), "x", 112), EZunCenario);
    EXPECT_THROW(g.AvisarErro(&TZunMapaBase::Classe(), ExceptionClassOf<EZunErroMapa>(), "x", 108), EZunErroMapa);
}

TEST(Luzes, IndicesOutsideZeroToSevenReadNil)
{
    GerenteGravador g;
    // Indices 0 to 7 return the lights the manager built, in order.
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(g.GetLuzes(i), g.Luzes[i].get());
    // Negative, just past the end, large, and the smallest int all give null.
    for (int i : {-1, 8, 255, -2147483647 - 1})
        EXPECT_EQ(g.GetLuzes(i), nullptr) << i;
}

TEST(ClasseRef, BuildsAnyConcreteEngineClassFromItsReferenceAndAManager)
{
    GerenteGravador g;
    const TZunClasseRef& ref = LuzGravador::Classe();
    // Create builds the concrete class the reference names and hands it the manager.
    auto obj = ref.Create(&g);
    ASSERT_NE(dynamic_cast<LuzGravador*>(obj.get()), nullptr);
    EXPECT_EQ(obj->Gerente(), &g);
    EXPECT_STREQ(obj->ClasseDoObjeto().ClassName(), "LuzGravador");
    EXPECT_TRUE(ref.HerdaDe(TZunLuzBase::Classe()));
    EXPECT_TRUE(ref.HerdaDe(TZunClasseBase::Classe()));
    EXPECT_FALSE(TZunLuzBase::Classe().HerdaDe(ref));
    // The abstract base's reference cannot be instantiated, so Create throws.
    EXPECT_THROW(TZunLuzBase::Classe().Create(&g), Exception);
}

TEST(Jogador, LateralIsDirectionCrossUpNormalised)
{
    GerenteGravador g;
    auto& j = static_cast<JogadorGravador&>(*g.GetJogador());
    TAffineVector v;
    j.Direcao = {0, 0, 1};
    j.Topo = {0, 1, 0};
    // Direction +Z crossed with up +Y gives -X; scaling both inputs leaves the result unchanged
    // because it is normalised.
    j.ObterLateral(v);
    EXPECT_EQ(Texto(v), "(-1,0,0)");
    j.Direcao = {0, 0, 3};
    j.Topo = {0, 2, 0};
    j.ObterLateral(v);
    EXPECT_EQ(Texto(v), "(-1,0,0)");
    // Parallel vectors have no lateral: zero, never NaN.
    j.Topo = {0, 0, 1};
    // With direction and up both along +Z the cross product is zero, and the result stays zero
    // instead of being divided by its zero length.
    j.ObterLateral(v);
    EXPECT_EQ(Texto(v), "(0,0,0)");
}

TEST(ObjetoProxiado, RadiusGrowsWithScaleAndPoseGoesToTheNode)
{
    GerenteGravador g;
    ObjetoGravador o(&g);
    const float r1 = o.ObterRaio();
    EXPECT_GT(r1, 0.0f);
    o.DefinirEscala({2, 2, 2});
    // Doubling the scale doubles the radius.
    EXPECT_FLOAT_EQ(o.ObterRaio(), 2 * r1);

    o.DefinirPosicao({1, 2, 3});
    o.DefinirDirecao({1, 0, 0});
    o.DefinirTopo({0, 0, 1});
    TAffineVector p, d, t;
    o.ObterPosicao(p);
    o.ObterDirecao(d);
    o.ObterTopo(t);
    EXPECT_EQ(Texto(p), "(1,2,3)");
    EXPECT_EQ(Texto(d), "(1,0,0)");
    EXPECT_EQ(Texto(t), "(0,0,1)");
}

TEST(ObjetoMaterial, TagNumbersAreDrawnPerOwnerAndTagNames)
{
    GerenteGravador g;
    DefObjetoGravador a(&g), b(&g);
    // Two definitions on the same manager get different material ids.
    EXPECT_NE(a.IdMaterial(), b.IdMaterial());

    struct Dono : DefObjetoGravador {
        // With FIdMaterial 7, NomeMarcado appends "|#7" to the name; with no main material, the
        // main material name is empty.
        explicit Dono(TZunGerenteBase* ger) : DefObjetoGravador(ger) { FIdMaterial = 7; }
    } dono(&g);
    EXPECT_EQ(dono.NomeMarcado("pedra_sprite"), "pedra_sprite|#7");
    EXPECT_EQ(dono.NomeMaterialPrincipal(), "");
}
