// Lights: their defaults, their properties on the light source, and the lamp the player
// carries on its camera.
#include "Mundo.h"

#include "zunLuzes.h"

using namespace mundo;

// Luz(i) casts the world's light i to TZunLuz; Camera() is the player's camera, under which light
// 0 hangs after the reset.
class Luzes : public Mundo {
protected:
    TZunLuz& Luz(int i) { return *static_cast<TZunLuz*>(G->GetLuzes(i)); }
    scene::Camera* Camera() { return Jogador().CameraJogador(); }
};

TEST_F(Luzes, ANewLightIsOffWhiteWithBlackAmbientUnderDummyMisc)
{
    // A light made on its own here: its source is appended to DummyMisc, so it is that node's last
    // child.
    TZunLuz luz(G.get());
    scene::LightSource* fonte = luz.GetFonteLuz();
    ASSERT_NE(fonte, nullptr);
    EXPECT_EQ(fonte->Parent(), DummyMisc());
    EXPECT_EQ(fonte->Index(), DummyMisc()->Count() - 1);
    EXPECT_FALSE(luz.GetAcesa());
    EXPECT_EQ(luz.GetDifusa(), TColorVector(1, 1, 1, 1));
    EXPECT_EQ(luz.GetAmbiente(), TColorVector(0, 0, 0, 1));
    EXPECT_THAT(luz.GetDirecao(), VetorPerto(TAffineVector(0, 0, 1)));
    EXPECT_THAT(luz.GetPosicao(), VetorPerto(TAffineVector(0, 0, 0)));
    EXPECT_EQ(luz.GetAtenuacaoConstante(), 1.0f);
    EXPECT_EQ(luz.GetAtenuacaoLinear(), 0.0f);
    EXPECT_EQ(luz.GetAtenuacaoQuadratica(), 0.0f);
    // A cut-off of 180 together with exponent 0 is the default spot setting.
    EXPECT_EQ(luz.GetAnguloSpot(), 180.0f);
    EXPECT_EQ(luz.GetExpoenteSpot(), 0.0f);
    EXPECT_EQ(luz.GetEstilo(), scene::lsSpot);
    EXPECT_FALSE(luz.GetPresaAoJogador());
}

TEST_F(Luzes, PropertiesGoToTheLightSource)
{
    // Light 3 is a free light after the reset; each setter writes straight through to its
    // LightSource.
    TZunLuz& luz = Luz(3);
    scene::LightSource* f = luz.GetFonteLuz();
    luz.SetAmbiente({0.1f, 0.2f, 0.3f, 1});
    luz.SetDifusa({0.4f, 0.5f, 0.6f, 1});
    luz.SetAtenuacaoConstante(2);
    luz.SetAtenuacaoLinear(0.5f);
    luz.SetAtenuacaoQuadratica(0.25f);
    luz.SetExpoenteSpot(8);
    luz.SetEstilo(scene::lsParallel);
    luz.SetAcesa(true);
    luz.SetPosicao({1, 2, 3});
    // The source stores this direction normalised: (0,-2,0) reads back as (0,-1,0).
    luz.SetDirecao({0, -2, 0});
    luz.SetTopo({1, 0, 0});
    EXPECT_EQ(f->Ambient(), TColorVector(0.1f, 0.2f, 0.3f, 1));
    EXPECT_EQ(f->Diffuse(), TColorVector(0.4f, 0.5f, 0.6f, 1));
    EXPECT_EQ(f->ConstAttenuation(), 2.0f);
    EXPECT_EQ(f->LinearAttenuation(), 0.5f);
    EXPECT_EQ(f->QuadraticAttenuation(), 0.25f);
    EXPECT_EQ(f->SpotExponent(), 8.0f);
    EXPECT_EQ(f->LightStyle(), scene::lsParallel);
    EXPECT_TRUE(f->Shining());
    EXPECT_THAT(f->Position(), VetorPerto(TAffineVector(1, 2, 3)));
    EXPECT_THAT(f->Direction(), VetorPerto(TAffineVector(0, -1, 0)));
    EXPECT_THAT(f->Up(), VetorPerto(TAffineVector(1, 0, 0)));
    EXPECT_THAT(luz.GetTopo(), VetorPerto(TAffineVector(1, 0, 0)));

    // Writing FonteLuz only swaps the reference.
    scene::LightSource outra;
    // SetFonteLuz only points the light at another source: the old source neither moves nor is
    // freed.
    luz.SetFonteLuz(&outra);
    EXPECT_EQ(luz.GetFonteLuz(), &outra);
    EXPECT_EQ(f->Parent(), DummyMisc());
    // outra dies at the end of this test while light 3 lives on in the world, so the original
    // source is put back first.
    luz.SetFonteLuz(f);
}

TEST_F(Luzes, SpotCutOffTakesOnlyZeroToNinetyOr180)
{
    TZunLuz& luz = Luz(2);
    struct Caso {
        float escrito, lido;
    };
    // Values from 0 to 90, and exactly 180, are stored; any other value is ignored and the
    // previous one stays, so 120 leaves 45 and -1 leaves 90.
    for (const Caso& c : {Caso{45, 45}, Caso{120, 45}, Caso{180, 180}, Caso{90, 90}, Caso{-1, 90}, Caso{0, 0}}) {
        luz.SetAnguloSpot(c.escrito);
        EXPECT_EQ(luz.GetAnguloSpot(), c.lido) << "wrote " << c.escrito;
    }
}

TEST_F(Luzes, AfterTheResetLightZeroIsTheLampAndTheOthersAreFreeAndOff)
{
    // After the reset light 0 is attached, lit and sits at the camera's local origin; lights 1 to
    // 7 are free and off under DummyMisc.
    TZunLuz& lampada = Luz(0);
    EXPECT_TRUE(lampada.GetPresaAoJogador());
    EXPECT_TRUE(lampada.GetAcesa());
    EXPECT_EQ(lampada.GetFonteLuz()->Parent(), Camera());
    EXPECT_THAT(lampada.GetPosicao(), VetorPerto(TAffineVector(0)));
    for (int i = 1; i < 8; ++i) {
        SCOPED_TRACE(i);
        EXPECT_FALSE(Luz(i).GetPresaAoJogador());
        EXPECT_FALSE(Luz(i).GetAcesa());
        EXPECT_EQ(Luz(i).GetFonteLuz()->Parent(), DummyMisc());
    }
    // It follows the player.
    Jogador().SetPosicao({4, 0, -3});
    Jogador().SetDirecao({1, 0, 0});
    EXPECT_THAT(lampada.GetFonteLuz()->AbsolutePosition(), VetorPerto(Camera()->AbsolutePosition()));
    EXPECT_THAT(lampada.GetFonteLuz()->AbsoluteDirection(), VetorPerto(TAffineVector(1, 0, 0)));
}

TEST_F(Luzes, DetachingLeavesTheLampWhereTheCameraIs)
{
    TZunLuz& lampada = Luz(0);
    // A camera height of 1.5 over a player at (5,1,2) puts the camera at (5, 2.5, 2).
    Jogador().SetAlturaCamera(1.5f);
    Jogador().SetPosicao({5, 1, 2});
    Jogador().SetDirecao({1, 0, 0});
    // The lamp is given a direction of its own, and its direction and up are read before detaching
    // for comparison.
    lampada.SetDirecao({0, -1, 1});
    const TAffineVector direcao = lampada.GetDirecao();
    const TAffineVector topo = lampada.GetTopo();
    const TAffineVector ondeEsta = Camera()->AbsolutePosition();
    ASSERT_THAT(ondeEsta, VetorPerto(TAffineVector(5, 2.5f, 2)));

    // Detaching moves the source under DummyMisc but keeps its place in the world: its position
    // becomes the camera's (5, 2.5, 2), its direction and up read as before, and it stays lit.
    lampada.SetPresaAoJogador(false);
    EXPECT_FALSE(lampada.GetPresaAoJogador());
    EXPECT_EQ(lampada.GetFonteLuz()->Parent(), DummyMisc());
    EXPECT_THAT(lampada.GetPosicao(), VetorPerto(ondeEsta));
    EXPECT_THAT(lampada.GetDirecao(), VetorPerto(direcao));
    EXPECT_THAT(lampada.GetTopo(), VetorPerto(topo));
    EXPECT_TRUE(lampada.GetAcesa());
    // It stays there when the player walks on.
    Jogador().SetPosicao({-20, 0, 0});
    EXPECT_THAT(lampada.GetFonteLuz()->AbsolutePosition(), VetorPerto(ondeEsta));
}

TEST_F(Luzes, DetachingAFreeLightChangesNothing)
{
    TZunLuz& luz = Luz(3);
    // Detaching a light that is already free is a no-op: same parent, same index among DummyMisc's
    // children and same position, wherever the player stands.
    luz.SetPosicao({1, 2, 3});
    const int indice = luz.GetFonteLuz()->Index();
    Jogador().SetPosicao({9, 9, 9});
    luz.SetPresaAoJogador(false);
    EXPECT_EQ(luz.GetFonteLuz()->Parent(), DummyMisc());
    EXPECT_EQ(luz.GetFonteLuz()->Index(), indice);
    EXPECT_THAT(luz.GetPosicao(), VetorPerto(TAffineVector(1, 2, 3)));
    EXPECT_FALSE(luz.GetPresaAoJogador());
}

TEST_F(Luzes, AttachingAgainPutsTheLampBackAtTheCameraOrigin)
{
    TZunLuz& lampada = Luz(0);
    // Attaching resets the lamp's local position to the camera's origin, dropping the (0,0,3)
    // offset.
    lampada.SetPosicao({0, 0, 3});
    lampada.SetPresaAoJogador(true);
    EXPECT_EQ(lampada.GetFonteLuz()->Parent(), Camera());
    EXPECT_THAT(lampada.GetPosicao(), VetorPerto(TAffineVector(0)));
}

TEST_F(Luzes, AMapRecordForLightZeroAfterTheResetIsRelativeToTheCamera)
{
    // The player stands at (10,0,0) facing +x, so the record's position (1,2,3) is read as an
    // offset from the camera.
    Jogador().SetPosicao({10, 0, 0});
    Jogador().SetDirecao({1, 0, 0});
    const std::string mapa = EscreverMapa(
        {{{"kind", "trLuz"}, {"Indice", 0}, {"Estilo", 1}, {"AnguloSpot", 30}, {"ExpoenteSpot", 1},
          {"AtenuacaoConstante", 1}, {"AtenuacaoLinear", 0}, {"AtenuacaoQuadratica", 0}, {"Difusa", {1, 0, 0}},
          {"Ambiente", {0, 0, 0}}, {"Acesa", 1}, {"Posicao", {1, 2, 3}}, {"Direcao", {0, 0, 1}}},
         {{"kind", "trFim"}}});
    G->CarregarMapa(mapa);
    scene::LightSource* fonte = Luz(0).GetFonteLuz();
    EXPECT_EQ(fonte->Parent(), Camera());
    EXPECT_THAT(Luz(0).GetPosicao(), VetorPerto(TAffineVector(1, 2, 3)));
    // Right of a body looking along +x is -z.
    EXPECT_THAT(fonte->AbsolutePosition(), VetorPerto(TAffineVector(13, 2, -1)));
}

TEST_F(Luzes, DestructionFreesOnlyASourceStillUnderTheManagersNodes)
{
    auto livre = std::make_unique<TZunLuz>(G.get());
    scene::LightSource* fonteLivre = livre->GetFonteLuz();
    auto presa = std::make_unique<TZunLuz>(G.get());
    // Attaching moves this source from DummyMisc to the camera before antes is counted, so only
    // livre's source is in that count.
    presa->SetPresaAoJogador(true);
    scene::LightSource* fontePresa = presa->GetFonteLuz();
    const int antes = DummyMisc()->Count();

    livre.reset();
    presa.reset();
    // Only the free light's source leaves DummyMisc, so the count drops by exactly one.
    EXPECT_EQ(DummyMisc()->Count(), antes - 1);
    EXPECT_EQ(DummyMisc()->IndexOfChild(fonteLivre), -1);
    // Under the camera the source is the body's to free.
    EXPECT_GE(Camera()->IndexOfChild(fontePresa), 0);
}
