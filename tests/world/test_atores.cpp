// Actor definitions with their animations, and placed actors.
#include "Mundo.h"

#include <gmock/gmock.h>

using ::testing::ElementsAre;

namespace mundo {
namespace {

// Two bones and one triangle; the file's skeleton pose comes as an animation of its own.
const char* const kModelo = R"(version 1
nodes
0 "root" -1
1 "arm" 0
end
skeleton
time 0
0 0 0 0 0 0 0
1 0 0 4 0 0 0
end
triangles
skin.bmp
0 0 0 0 0 0 1 0 0
0 2 0 0 0 0 1 1 0
1 0 0 4 0 0 1 0 1
end
)";

// The root walks along x over three frames.
const char* const kAndar = R"(version 1
nodes
0 "root" -1
1 "arm" 0
end
skeleton
time 0
0 0 0 0 0 0 0
1 0 0 4 0 0 0
time 1
0 1 0 0 0 0 0
1 0 0 4 0 0 0.5
time 2
0 2 0 0 0 0 0
1 0 0 4 0 0 1
end
)";

// A single-frame pose matching the model's skeleton except for the arm, whose first rotation value
// is 0.5 instead of 0.
const char* const kAcenar = R"(version 1
nodes
0 "root" -1
1 "arm" 0
end
skeleton
time 0
0 0 0 0 0 0 0
1 0 0 4 0.5 0 0
end
)";

// Every fixture is written into an "atores" subfolder, and the manager's actor directory points
// there, so definitions and animations name their files without a folder.
class Atores : public MundoTest {
protected:
    // Runs after the MundoTest constructor, so the manager is already started and notices are
    // already being recorded.
    void SetUp() override
    {
        // A still model, stored with z up: 2 wide, 2 deep, 4 tall.
        pasta.Caixa("atores/boneco.3ds", {-1, -1, 0}, {1, 1, 4}, "pele");
        pasta.Escrever("atores/modelo.smd", std::string(kModelo));
        pasta.Escrever("atores/andar.smd", std::string(kAndar));
        pasta.Escrever("atores/acenar.smd", std::string(kAcenar));
        // Ends with a separator, like Pasta::Dir, because the missing-file test builds the
        // expected path by appending a bare file name to it.
        dirAtores = pasta.Caminho("atores") + "/";
        g.SetDirAtores(dirAtores);
    }
    // Each call adds a new definition to the manager. Its model is the still box, so it starts
    // with no animations of its own.
    TZunDefAtorBase* Definicao()
    {
        TZunDefAtorBase* def = g.AdicionarDefAtor();
        def->SetNome("boneco");
        def->CarregarModelo("boneco.3ds");
        return def;
    }
    // Adds "andar" and then "acenar", which puts them at indices 0 and 1 in that order.
    TZunDefAtorBase* ComDuasAnimacoes()
    {
        TZunDefAtorBase* def = Definicao();
        def->AdicionarAnimacao("andar", "andar.smd");
        def->AdicionarAnimacao("acenar", "acenar.smd");
        return def;
    }
    // Calls ProximaAnimacao the given number of times and records every pair. The "?" seeds show
    // whether each call wrote its outputs: once the walk is exhausted, it must set them to empty
    // strings rather than leave them untouched.
    static std::vector<std::pair<std::string, std::string>> Percorrer(TZunDefAtorBase* def, int vezes)
    {
        std::vector<std::pair<std::string, std::string>> pares;
        for (int i = 0; i < vezes; ++i) {
            std::string nome = "?", arquivo = "?";
            def->ProximaAnimacao(nome, arquivo);
            pares.emplace_back(nome, arquivo);
        }
        return pares;
    }

    std::string dirAtores;
};

using Par = std::pair<std::string, std::string>;

// Moving to "/" shows that the model is found through DirAtores and not through the current
// directory.
TEST_F(Atores, TheModelStandsItsZAxisUpAndTagsItsMaterials)
{
    std::filesystem::current_path("/");
    TZunDefAtorBase* def = Definicao();
    scene::Actor* actor = def->GetActor();
    ASSERT_NE(actor, nullptr);
    EXPECT_EQ(actor->Parent(), Container("DummyDefAtores"));
    ExpectPerto(actor->Direction(), {0, 1, 0});
    // The box was stored with z up, so after loading the node faces +y and its up vector is -z.
    ExpectPerto(actor->Up(), {0, 0, -1});
    EXPECT_EQ(actor->GetMaterialLibrary(), &Lib());
    EXPECT_EQ(actor->MeshObjectCount(), 1);
    EXPECT_EQ(actor->Animations().Count(), 0);
    EXPECT_EQ(def->GetArquivo(), "boneco.3ds");
    // The library holds exactly one material: the box's "pele", renamed with this definition's
    // tag.
    EXPECT_THAT(NomesDaLib(), ElementsAre("pele|#" + std::to_string(def->IdMaterial())));
    EXPECT_EQ(actor->MeshObjects().Items(0)->FaceGroups.at(0).MaterialName, NomesDaLib().at(0));
    // Loading may still post notices from other classes, but none from TZunDefAtor, whose notices
    // report errors such as 106.
    EXPECT_TRUE(avisos.empty() || avisos.back().classe != "TZunDefAtor");
    // Centred on the vertices' barycentre.
    const std::optional<TAffineVector> centro = actor->MeshObjects().Barycenter();
    // The box spans (-1,-1,0) to (1,1,4), so its vertices' barycentre is (0,0,2). Finding it at
    // the origin shows the model was shifted by -2 along its z.
    ASSERT_TRUE(centro.has_value());
    ExpectPerto(*centro, {0, 0, 0});

    // Deleting the definition frees both its actor node and its tagged material.
    g.DefAtores().Delete(0);
    EXPECT_EQ(Container("DummyDefAtores")->Count(), 0);
    EXPECT_EQ(Lib().Count(), 0);
}

// Indices 2 and 5 lie past the two animations and -1 lies before them. The setters must ignore
// such indices, which is why the count is still 2 afterwards.
TEST_F(Atores, AnimationsAreNamedAndFiledByIndexAndOutOfRangeIndicesAreEmpty)
{
    TZunDefAtorBase* def = ComDuasAnimacoes();
    EXPECT_EQ(def->GetNomeAnimacao(0), "andar");
    EXPECT_EQ(def->GetNomeAnimacao(1), "acenar");
    EXPECT_EQ(def->GetArquivoAnimacao(1), "acenar.smd");
    for (int fora : {2, 5, -1}) {
        SCOPED_TRACE(fora);
        EXPECT_EQ(def->GetNomeAnimacao(fora), "");
        EXPECT_EQ(def->GetArquivoAnimacao(fora), "");
        def->SetNomeAnimacao(fora, "x");
        def->SetArquivoAnimacao(fora, "x.smd");
    }
    EXPECT_EQ(def->GetActor()->Animations().Count(), 2);
    def->SetNomeAnimacao(0, "correr");
    def->SetArquivoAnimacao(1, "outro.smd");
    EXPECT_EQ(def->GetNomeAnimacao(0), "correr");
    EXPECT_EQ(def->GetArquivoAnimacao(1), "outro.smd");
}

// In kAndar the root's x goes 0, 1, 2 over three frames. Every frame of the added animation must
// still hold the root at the position of its start frame.
TEST_F(Atores, AnAddedAnimationKeepsItsRootWhereItStarts)
{
    TZunDefAtorBase* def = ComDuasAnimacoes();
    const scene::Actor* actor = def->GetActor();
    const scene::ActorAnimation& andar = actor->Animations().Items(0);
    ASSERT_GT(andar.EndFrame, andar.StartFrame);
    const TAffineVector inicio = actor->Frames().at(static_cast<std::size_t>(andar.StartFrame)).Bones.at(0).Position;
    for (int f = andar.StartFrame; f <= andar.EndFrame; ++f)
        ExpectPerto(actor->Frames().at(static_cast<std::size_t>(f)).Bones.at(0).Position, inicio);
}

// The walk hands out each animation once. After the last one it gives empty pairs until
// ReiniciarAnimacoes starts it over.
TEST_F(Atores, TheAnimationWalkGoesOnceUntilRestarted)
{
    TZunDefAtorBase* def = ComDuasAnimacoes();
    EXPECT_THAT(Percorrer(def, 4),
                ElementsAre(Par{"andar", "andar.smd"}, Par{"acenar", "acenar.smd"}, Par{"", ""}, Par{"", ""}));
    def->ReiniciarAnimacoes();
    EXPECT_THAT(Percorrer(def, 1), ElementsAre(Par{"andar", "andar.smd"}));
}

TEST_F(Atores, LoadingTheModelAgainDropsTheNodesAnimationsButNotTheFileNames)
{
    TZunDefAtorBase* def = ComDuasAnimacoes();
    // Reloading clears the node's animations and the names they carried, but the file entries at
    // indices 0 and 1 survive.
    def->CarregarModelo("boneco.3ds");
    EXPECT_EQ(def->GetActor()->Animations().Count(), 0);
    EXPECT_EQ(def->GetNomeAnimacao(0), "");
    EXPECT_EQ(def->GetArquivoAnimacao(0), "andar.smd");
    EXPECT_EQ(def->GetArquivoAnimacao(1), "acenar.smd");
    EXPECT_THAT(Percorrer(def, 1), ElementsAre(Par{"", ""}));

    // An empty name loads nothing and keeps what the node holds.
    def->AdicionarAnimacao("andar", "andar.smd");
    // An empty name loads nothing and keeps the single animation added just above, yet the stored
    // file name still becomes empty.
    def->CarregarModelo("");
    EXPECT_EQ(def->GetActor()->Animations().Count(), 1);
    EXPECT_EQ(def->GetArquivo(), "");
}

TEST_F(Atores, AnimationFilesAreFoundUnderDirAtoresAndAMissingOneIsError106)
{
    TZunDefAtorBase* def = Definicao();
    // "/" has no andar.smd, so a successful add proves the file was resolved against DirAtores.
    std::filesystem::current_path("/");
    def->AdicionarAnimacao("andar", "andar.smd"); // relative to DirAtores, not to "/"
    EXPECT_EQ(def->GetActor()->Animations().Count(), 1);

    // The notice carries the full path, which is dirAtores followed by the file name.
    const std::string texto = "Arquivo da animção correr (" + dirAtores + "correr.smd) não existe";
    // Clearing first leaves only the notices posted by the failing add.
    avisos.clear();
    def->AdicionarAnimacao("correr", "correr.smd");
    EXPECT_THAT(avisos, ElementsAre(Aviso{"TZunDefAtor", texto, 106}));
    EXPECT_EQ(def->GetActor()->Animations().Count(), 1);
    EXPECT_EQ(def->GetArquivoAnimacao(0), "andar.smd");

    // With no handler the same error is raised as an Exception, whose message wraps the code, the
    // class and the notice text.
    SemAvisos();
    try {
        def->AdicionarAnimacao("correr", "correr.smd");
        ADD_FAILURE() << "no exception";
    } catch (const Exception& e) {
        EXPECT_STREQ(e.ClassName(), "Exception");
        EXPECT_EQ(e.Message(), "Erro (106) na classe TZunDefAtor com a mensagem: " + texto);
    }
    // Neither the notice nor the exception adds an animation.
    EXPECT_EQ(def->GetActor()->Animations().Count(), 1);
}

TEST_F(Atores, APlacedActorStandsAsItsDefinitionsNode)
{
    TZunDefAtorBase* def = Definicao();
    // The number set here is copied into the placed actor's FNumeroDef when the definition is
    // assigned.
    def->SetNumero(5);
    TZunAtorBase* ator = g.AdicionarAtor();
    ator->SetDefinicao(def);

    auto* proxy = dynamic_cast<scene::ProxyObject*>(ator->GetObjetoCena());
    ASSERT_NE(proxy, nullptr);
    EXPECT_EQ(proxy->Parent(), Container("DummyObjs"));
    EXPECT_EQ(proxy->MasterObject(), def->GetActor());
    EXPECT_EQ(proxy->ProxyOptions(), scene::pooObjects);
    ExpectPerto(proxy->Direction(), {0, 1, 0});
    ExpectPerto(proxy->Up(), {0, 0, -1});
    EXPECT_EQ(ator->FNumeroDef, 5);
    EXPECT_EQ(ator->GetDefinicao(), def);

    // Nil changes nothing, and says nothing.
    avisos.clear();
    // The position is set before the null assignment, so the check below shows that the null left
    // the proxy where it was.
    ator->DefinirPosicao({1, 2, 3});
    ator->SetDefinicao(nullptr);
    EXPECT_EQ(ator->GetDefinicao(), def);
    EXPECT_EQ(ator->FNumeroDef, 5);
    ExpectPerto(proxy->Position(), {1, 2, 3});
    EXPECT_TRUE(avisos.empty());

    // Its proxy goes with it; the shared model stays.
    g.Atores().Delete(0);
    EXPECT_EQ(Container("DummyObjs")->Count(), 0);
    EXPECT_EQ(Container("DummyDefAtores")->Count(), 1);
}

TEST_F(Atores, APlacedActorIsHitWhereItsProxyStands)
{
    TZunDefAtorBase* def = Definicao();
    TZunAtorBase* ator = g.AdicionarAtor();
    ator->SetDefinicao(def);
    ator->DefinirPosicao({0, 0, -10});
    TVector ponto;
    // Stood up, the model is 4 tall along the world's y axis and 2 deep along z.
    ASSERT_TRUE(ator->IntersectaRaio({0, 1.5f, 0, 1}, {0, 0, -1, 0}, &ponto, nullptr));
    ExpectPerto(TAffineVector(ponto), {0, 1.5f, -9});
}

// Per kModelo, the .smd model brings its skeleton pose as an animation. That animation occupies
// index 0, with a name the loader chooses and no file entry.
TEST_F(Atores, AnimationsAModelBringsItselfHaveNoFileEntry)
{
    TZunDefAtorBase* def = g.AdicionarDefAtor();
    def->CarregarModelo("modelo.smd");
    ASSERT_EQ(def->GetActor()->Animations().Count(), 1);
    def->AdicionarAnimacao("andar", "andar.smd");
    EXPECT_EQ(def->GetNomeAnimacao(1), "andar");
    EXPECT_EQ(def->GetArquivoAnimacao(0), "");
    // The walk yields the model's own animation with an empty file first, then "andar", then the
    // empty pair.
    EXPECT_THAT(Percorrer(def, 3), ElementsAre(Par{def->GetNomeAnimacao(0), ""}, Par{"andar", "andar.smd"},
                                               Par{"", ""}));
    // The material name comes from the triangle block's texture line, tagged like any other.
    EXPECT_THAT(NomesDaLib(), ElementsAre("skin.bmp|#" + std::to_string(def->IdMaterial())));
}

} // namespace
} // namespace mundo
