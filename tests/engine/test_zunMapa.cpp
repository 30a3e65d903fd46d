// The map reader against files built from JSON: what it asks of the manager and of the
// instances, in which order, and how each record's values arrive.
#include "GerenteGravador.h"
#include "PastaTemporaria.h"
#include "zunMapa.h"

#include <gmock/gmock.h>

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using json = nlohmann::json;

namespace {

// Each call builds a fresh reader on the given manager, so everything the tests inspect lives in
// the manager.
void Carregar(TZunGerenteBase& g, const std::string& arquivo)
{
    TZunMapa mapa(&g);
    mapa.Carregar(arquivo);
}

// Wraps a record list under the records key, the form EscreverMapa turns into a map file.
json Mapa(json registros)
{
    return json{{"records", std::move(registros)}};
}

const json kFim = {{"kind", "trFim"}};

} // namespace

// Each test runs in a PastaTemporaria folder, where Tocar creates model files and EscreverMapa
// writes the map.
class LeitorMapa : public PastaTemporaria {};

TEST_F(LeitorMapa, EveryRecordKindReachesTheManagerInFileOrder)
{
    // The model files must exist in the map's folder, or each definition would get a missing-model
    // notice instead of a model load.
    for (const char* f : {"caixa.3ds", "pedra.3ds", "placa.bmp", "guarda.md2"})
        Tocar(f);
    const std::string arquivo = EscreverMapa(Mapa(json::array({
        {{"kind", "trCenario"}, {"version", 1}, {"Arquivo", "fase.bsp"}},
        {{"kind", "trEscalaCenario"}, {"Escala", {2, 2, 2}}},
        {{"kind", "trDefObjeto"}, {"Numero", 5}, {"Nome", "caixa"}, {"Tipo", 0}, {"Arquivo", "caixa.3ds"}},
        {{"kind", "trDefObjeto"}, {"version", 1}, {"Numero", 6}, {"Nome", "pedra"}, {"LarguraQuadro", 64},
         {"Velocidade", 10}, {"Arquivo", "pedra.3ds"}},
        {{"kind", "trDefObjeto"}, {"Numero", 7}, {"Nome", "placa"}, {"Tipo", 1}, {"Arquivo", "placa.bmp"}},
        {{"kind", "trObjeto"}, {"Numero", 1}, {"Definicao", 5}, {"Nome", "porta"}, {"Escala", {1, 2, 3}},
         {"Direcao", {1, 0, 0}}, {"Topo", {0, 1, 0}}, {"Posicao", {4, 5, 6}}},
        {{"kind", "trDefAtor"}, {"Numero", 3}, {"Nome", "guarda"}, {"Arquivo", "guarda.md2"},
         {"Animacoes", {{{"Nome", "andar"}, {"Arquivo", "andar.md2"}}, {{"Nome", "correr"}, {"Arquivo", "correr.md2"}}}}},
        {{"kind", "trAtor"}, {"Numero", 2}, {"Definicao", 3}, {"Nome", "vigia"}, {"Escala", {1, 1, 1}},
         {"Direcao", {0, 0, 1}}, {"Topo", {0, 1, 0}}, {"Posicao", {7, 8, 9}}},
        {{"kind", "trCaixaJogador"}, {"Minimo", {-2, -2, -2}}, {"Maximo", {2, 2, 2}}},
        {{"kind", "trJogador"}, {"Nome", "Zé"}, {"CodigoReservado", 9}, {"CameraExterna", 0}, {"VistaTraseira", 1},
         {"Posicao", {1, 2, 3}}, {"Direcao", {0, 0, 1}}, {"Topo", {0, 1, 0}}, {"AlturaCamera", 1.5},
         {"Velocidade", 33}, {"ValorReservado", 0.25}, {"Gravidade", 5}, {"Raio", 0.75}},
        {{"kind", "trCaixaJogador"}, {"Minimo", {-0.5, -1.5, -0.5}}, {"Maximo", {0.5, 1.5, 0.5}}},
        {{"kind", "trLuz"}, {"Indice", 2}, {"Estilo", 0}, {"AnguloSpot", 45}, {"ExpoenteSpot", 2},
         {"AtenuacaoConstante", 1}, {"AtenuacaoLinear", 0.5}, {"AtenuacaoQuadratica", 0.25},
         {"Difusa", {0.9, 0.8, 0.7}}, {"Ambiente", {0.1, 0.2, 0.3}}, {"Acesa", 1}, {"Posicao", {1, 5, 1}},
         {"Direcao", {0, -1, 0}}},
        {{"kind", "trCeu"}, {"Tipo", 2}, {"Estrelas", 1}},
        kFim,
    })));

    // The default manager has a handler, so notices show up as aviso lines in the same log as the
    // instance calls.
    GerenteGravador g;
    Carregar(g, arquivo);

    // The log fixes the call order: each definition is added with its type and its model loaded
    // before its name and number are set, the version-1 pedra record arrives as type 0 through the
    // converter's inserted bytes, an object or actor gets its definition before its name, and the
    // player's fields come in the reader's order, not the file's, ending with Inicializar; light
    // colours carry a fourth component 0 and style code 0 is logged as lsOmni.
    EXPECT_THAT(g.Log, ElementsAreArray(std::vector<std::string>{
        "aviso 116 TZunMapa Carregando mapa " + arquivo,
        "Cenario.Carregar(fase.bsp)",
        "Cenario.Escala=(2,2,2)",
        "AdicionarDefObjeto(0)",
        "DefObjeto.CarregarModelo(caixa.3ds) FNome=caixa FNumero=0",
        "AdicionarDefObjeto(0)",
        "DefObjeto.CarregarModelo(pedra.3ds) FNome=pedra FNumero=0",
        "AdicionarDefObjeto(1)",
        "DefObjeto.CarregarModelo(placa.bmp) FNome=placa FNumero=0",
        "AdicionarObjeto",
        "Objeto.Definicao=caixa FNome=porta",
        "AdicionarDefAtor",
        "DefAtor.CarregarModelo(guarda.md2)",
        "DefAtor.Nome=guarda",
        "DefAtor.Numero=3",
        "DefAtor.AdicionarAnimacao(andar,andar.md2)",
        "DefAtor.AdicionarAnimacao(correr,correr.md2)",
        "AdicionarAtor",
        "Ator.Definicao=guarda FNome=",
        "Jogador.CaixaColisao=(-2,-2,-2)-(2,2,2)",
        "Jogador.AlturaCamera=1.5",
        "Jogador.Direcao=(0,0,1)",
        "Jogador.CodigoReservado=9",
        "Jogador.Posicao=(1,2,3)",
        "Jogador.Topo=(0,1,0)",
        "Jogador.ValorReservado=0.25",
        "Jogador.Gravidade=5",
        "Jogador.Raio=0.75",
        "Jogador.CameraExterna=0",
        "Jogador.VistaTraseira=1",
        "Jogador.Nome=Zé",
        "Jogador.Velocidade=33",
        "Jogador.Inicializar",
        "Jogador.CaixaColisao=(-0.5,-1.5,-0.5)-(0.5,1.5,0.5)",
        "Luz2.Ambiente=(0.1,0.2,0.3,0)",
        "Luz2.Difusa=(0.9,0.8,0.7,0)",
        "Luz2.AtenuacaoConstante=1",
        "Luz2.AtenuacaoLinear=0.5",
        "Luz2.AtenuacaoQuadratica=0.25",
        "Luz2.AnguloSpot=45",
        "Luz2.ExpoenteSpot=2",
        "Luz2.Estilo=lsOmni",
        "Luz2.Acesa=1",
        "Luz2.Posicao=(1,5,1)",
        "Luz2.Direcao=(0,-1,0)",
        "TipoSkyDome=2",
        "OpcoesSkyDome=1",
        "aviso 116 TZunMapa Arquivo carregado",
        "aviso 116 TZunMapa      >DefAtores: 1",
        "aviso 116 TZunMapa      >DefObjetos: 3",
        "aviso 116 TZunMapa      >Atores: 1",
        "aviso 116 TZunMapa      >Objetos: 1",
    }));

    // Definition values are set after the model load, so a zero in the file stays zero.
    ASSERT_EQ(g.DefObjetos.size(), 3u);
    EXPECT_EQ(g.DefObjetos[0]->FNumero, 5);
    // Caixa's record gave no frame width or speed, so both stay zero.
    EXPECT_EQ(g.DefObjetos[0]->FLarguraQuadro, 0);
    EXPECT_EQ(g.DefObjetos[0]->FVelocidade, 0.0f);
    // Pedra's version-1 values come through the upgrade, which inserts its bytes after the fixed
    // part.
    EXPECT_EQ(g.DefObjetos[1]->FNumero, 6);
    EXPECT_EQ(g.DefObjetos[1]->FLarguraQuadro, 64);
    EXPECT_EQ(g.DefObjetos[1]->FVelocidade, 10.0f);
    EXPECT_EQ(g.DefObjetos[2]->FNome, "placa");

    // The object names definition 5 in the file, which is the first one added.
    const ObjetoGravador& obj = *g.Objetos.at(0);
    EXPECT_EQ(obj.FNome, "porta");
    EXPECT_EQ(obj.FNumero, 1);
    EXPECT_EQ(obj.Definicao, g.DefObjetos[0].get());
    EXPECT_EQ(Texto(obj.No.Scale()), "(1,2,3)");
    EXPECT_EQ(Texto(obj.No.Direction()), "(1,0,0)");
    EXPECT_EQ(Texto(obj.No.Up()), "(0,1,0)");
    EXPECT_EQ(Texto(obj.No.Position()), "(4,5,6)");

    const AtorGravador& ator = *g.Atores.at(0);
    // The actor's name is set after its definition, which is why the log showed it empty there.
    EXPECT_EQ(ator.FNome, "vigia");
    EXPECT_EQ(ator.FNumero, 2);
    EXPECT_EQ(Texto(ator.No.Position()), "(7,8,9)");

    // The box record after the player survives its Inicializar; the speed does not.
    EXPECT_EQ(Texto(g.Jogador->Caixa), "(-0.5,-1.5,-0.5)-(0.5,1.5,0.5)");
    EXPECT_EQ(g.Jogador->Velocidade, 10.0f);

    // The map's folder is now the current directory.
    EXPECT_EQ(std::filesystem::current_path(), std::filesystem::canonical(FPasta));
}

TEST_F(LeitorMapa, TotalsCountContentHeldBeforeTheLoad)
{
    GerenteGravador g;
    g.AdicionarDefObjeto(0);
    g.AdicionarObjeto();
    g.AdicionarObjeto();
    g.Log.clear();
    // A map with only the end record adds nothing, so the totals 1 and 2 are exactly what the
    // manager held before the load.
    const std::string arquivo = EscreverMapa(Mapa(json::array({kFim})));
    Carregar(g, arquivo);
    // Avisos holds the notice text without the aviso prefix the log puts on it.
    EXPECT_THAT(g.Avisos, ElementsAre("116 TZunMapa Carregando mapa " + arquivo, "116 TZunMapa Arquivo carregado",
                                      "116 TZunMapa      >DefAtores: 0", "116 TZunMapa      >DefObjetos: 1",
                                      "116 TZunMapa      >Atores: 0", "116 TZunMapa      >Objetos: 2"));
}

TEST_F(LeitorMapa, KindZeroAndUnknownKindsAreSkippedAndNothingAfterTheEndIsRead)
{
    const std::string arquivo = EscreverMapa({
        {"records", json::array({
            {{"kind", "trCabecalho"}, {"hex", "0a0b0c"}},
            {{"kind", 42}, {"version", 3}, {"hex", "ffffffff07"}},
            {{"kind", "trCeu"}, {"Tipo", 1}, {"Estrelas", 0}},
            {{"kind", "trFim"}, {"hex", "0102"}},
        })},
        // A record header promising a body far past the end: never looked at.
        {"trailing", "07000000ffffff7f0000000001"},
    });
    GerenteGravador g;
    Carregar(g, arquivo);
    // Only the sky record reaches the manager: trCabecalho and kind 42 leave no trace, and the
    // trailing bytes raise nothing because reading stops at trFim.
    EXPECT_THAT(g.Log, ElementsAre(::testing::HasSubstr("Carregando mapa"), "TipoSkyDome=1",
                                   "aviso 116 TZunMapa Arquivo carregado", ::testing::_, ::testing::_,
                                   ::testing::_, ::testing::_));
}

TEST_F(LeitorMapa, RecordValuesThatChangeNothing)
{
    // Sky code 3 and stars 0 leave what was set; light style 3 leaves the style; light 8 does not exist.
    const std::string arquivo = EscreverMapa(Mapa(json::array({
        {{"kind", "trCeu"}, {"Tipo", 3}, {"Estrelas", 0}},
        {{"kind", "trLuz"}, {"Indice", 1}, {"Estilo", 3}, {"Acesa", 0}, {"AnguloSpot", 30}},
        {{"kind", "trLuz"}, {"Indice", 8}, {"Estilo", 1}, {"Acesa", 1}},
        kFim,
    })));
    // Built without a handler, so a light index or code treated as an error would raise and end
    // the test.
    GerenteGravador g(false);
    // Presetting sky type and options shows that code 3 and stars 0 leave them as they were
    // instead of resetting them.
    g.TipoSky = tsdDia;
    g.OpcoesSky = ZunOpcao(osdEstrelas);
    Carregar(g, arquivo);
    EXPECT_EQ(g.TipoSky, tsdDia);
    EXPECT_EQ(g.OpcoesSky, ZunOpcao(osdEstrelas));
    // Style 3 leaves lsSpot in place, while the angle from the same record is still applied.
    EXPECT_EQ(g.Luzes[1]->Estilo, scene::lsSpot);
    EXPECT_EQ(g.Luzes[1]->Angulo, 30.0f);
    for (const auto& linha : g.Log)
        EXPECT_EQ(linha.find("Estilo"), std::string::npos) << linha;
    // Index 8 lands nowhere: none of lights 2 to 7 is switched on by it.
    for (int i = 2; i < 8; ++i)
        EXPECT_FALSE(g.Luzes[i]->Acesa);
}

TEST_F(LeitorMapa, LightStyleCodesMapToNamedStyles)
{
    const std::string arquivo = EscreverMapa(Mapa(json::array({
        {{"kind", "trLuz"}, {"Indice", 0}, {"Estilo", 0}},
        {{"kind", "trLuz"}, {"Indice", 1}, {"Estilo", 1}},
        {{"kind", "trLuz"}, {"Indice", 7}, {"Estilo", 2}},
        kFim,
    })));
    GerenteGravador g(false);
    // Starting all three at lsParallel makes codes 0 and 1 show as changes; 7 is the highest index
    // used here.
    g.Luzes[0]->Estilo = g.Luzes[1]->Estilo = g.Luzes[7]->Estilo = scene::lsParallel;
    Carregar(g, arquivo);
    EXPECT_EQ(g.Luzes[0]->Estilo, scene::lsOmni);
    EXPECT_EQ(g.Luzes[1]->Estilo, scene::lsSpot);
    EXPECT_EQ(g.Luzes[7]->Estilo, scene::lsParallel);
}

TEST_F(LeitorMapa, CountedTextsEndAtTheirFirstZeroAndTextsAreConvertedToUtf8)
{
    const std::string arquivo = EscreverMapa(Mapa(json::array({
        {{"kind", "trCenario"}, {"Arquivo", std::string("abc\0def", 7)}},
        {{"kind", "trDefObjeto"}, {"Numero", 1}, {"Nome", "ação"}, {"Arquivo", ""}},
        kFim,
    })));
    GerenteGravador g;
    Carregar(g, arquivo);
    EXPECT_EQ(g.Cenario->Arquivo, "abc");
    ASSERT_EQ(g.DefObjetos.size(), 1u);
    // The accented name comes back as UTF-8, and the empty model file raises notice 101 without
    // keeping the definition from being added.
    EXPECT_EQ(g.DefObjetos[0]->FNome, "ação");
    EXPECT_THAT(g.Avisos, ::testing::Contains("101 TZunMapa Arquivo modelo do DefObjeto ação está em branco"));
}

TEST_F(LeitorMapa, NamesInTheMapResolveInTheMapsFolderAndDirObjetosIsPrefixed)
{
    // The model lies under the map's own folder plus the DirObjetos prefix, not under the folder
    // the load starts from.
    Tocar("sub/modelos/caixa.3ds");
    const std::string arquivo = EscreverMapa(
        Mapa(json::array({{{"kind", "trDefObjeto"}, {"Numero", 1}, {"Nome", "caixa"}, {"Arquivo", "caixa.3ds"}},
                          kFim})),
        "sub/mapa.zun");
    // Loaded by a name relative to the folder above the map's.
    std::filesystem::current_path(FPasta);
    GerenteGravador g;
    g.SetDirObjetos("modelos/");
    // No notice 102 and a loaded model show the name resolved as sub/modelos/caixa.3ds once the
    // reader moved into the map's folder.
    Carregar(g, "sub/mapa.zun");
    EXPECT_THAT(g.Avisos, ::testing::Not(::testing::Contains(::testing::HasSubstr("102"))));
    ASSERT_EQ(g.DefObjetos.size(), 1u);
    EXPECT_TRUE(g.DefObjetos[0]->ModeloCarregado);
    EXPECT_EQ(std::filesystem::current_path(), std::filesystem::canonical(FPasta / "sub"));
    (void)arquivo;
}
