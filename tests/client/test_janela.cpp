// The whole window on a display (it holds a GL view): start-up on a built world, the
// settings file through the window, page switching with the frame clock, the status
// labels, the draggable parts through the view's handlers and the download indicator.
#include "Aplicacao.h"
#include "CadencerOcioso.h"
#include "ControlesVcl.h"
#include "CursorQt.h"
#include "Navegador.h"
#include "ServidorHttp.h"
#include "Unit1.h"
#include "VisorGL.h"

#include "zunGerente.h"
#include "zunObjetos.h"

#include "Actor.h"
#include "AssimpReaders.h"
#include "Cadencer.h"
#include "FreeForm.h"
#include "SceneObject.h"
#include "SceneViewer.h"

#include <gtest/gtest.h>

#include <QCursor>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QMouseEvent>
#include <QTemporaryDir>
#include <QTextDocument>

#include <cmath>
#include <memory>

namespace {

// A missing file gives an empty array without any failure, so the shutdown checks can compare
// bytes directly.
QByteArray Ler(const QString& caminho)
{
    QFile f(caminho);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void Escrever(const QString& caminho, const QByteArray& bytes)
{
    QFile f(caminho);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// Angle in degrees between two directions, e.g. (1,0,0) and (0,1,0) give dot 0 and 90; the dot is
// clamped because rounding can push it just past ±1, where acos gives NaN.
float AnguloEntre(const TAffineVector& a, const TAffineVector& b)
{
    const float c = glm::dot(glm::normalize(a), glm::normalize(b));
    return std::acos(std::clamp(c, -1.0f, 1.0f)) * 180.0f / 3.14159265f;
}

class Janela : public ::testing::Test {
protected:
    // Runs once before the suite: registers the Assimp mesh and actor readers, so the world's
    // models can load when a window opens.
    static void SetUpTestSuite()
    {
        scene::RegisterAssimpReaders(scene::MeshReaderRegistry::Instance(), scene::ActorReaderRegistry::Instance());
    }

    // The current directory is saved first, because every test changes it and the destructor
    // restores it.
    Janela() : FDirOriginal(QDir::currentPath())
    {
        // Errors the window would show are collected in erros for the tests to check; the lambda
        // captures this, so it is removed in the destructor.
        DefinirMostrarExcecao([this](const QString& m) { erros.push_back(m); });
        // The window reads mapa.bmp from its application folder, which here is the temporary dir
        // app.
        QFile::copy(QStringLiteral(ORVEL_PASTA_FIGURAS "/mapa.bmp"), app.filePath("mapa.bmp"));
        // The world is loaded relative to the current directory, so the built world folder is made
        // current.
        QDir::setCurrent(QStringLiteral(ORVEL_PASTA_MUNDO));
    }
    // The order matters: the window goes first, since shutdown writes orvel.ini and may still
    // report into erros; then the hook is removed, and then the directory is restored.
    ~Janela() override
    {
        f.reset();
        DefinirMostrarExcecao(nullptr);
        QDir::setCurrent(FDirOriginal);
    }

    // Creates the window on the app folder; calling it again destroys the previous window.
    TForm1& Abrir()
    {
        f = std::make_unique<TForm1>(app.path());
        return *f;
    }
    // Drives a skin button through its handlers directly, left button down then up at (1,1), with
    // no real mouse event.
    void Pressionar(vcl::TImage* b)
    {
        f->Bt1MouseDown(b, mbLeft, 0, 1, 1);
        f->Bt1MouseUp(b, mbLeft, 0, 1, 1);
    }
    // Sends a real press and release through Qt's event path; the release carries NoButton as the
    // held-button state.
    void Clicar(QWidget* w, QPoint p, Qt::MouseButton b = Qt::LeftButton)
    {
        QMouseEvent baixo(QEvent::MouseButtonPress, QPointF(p), QPointF(w->mapToGlobal(p)), b, b, Qt::NoModifier);
        QCoreApplication::sendEvent(w, &baixo);
        QMouseEvent cima(QEvent::MouseButtonRelease, QPointF(p), QPointF(w->mapToGlobal(p)), b, Qt::NoButton,
                         Qt::NoModifier);
        QCoreApplication::sendEvent(w, &cima);
    }
    // The lookup result is dereferenced at once, so the name must exist in the loaded world.
    scene::BaseSceneObject* No(const char* nome) { return f->Engine->ObjetoPorNome(nome)->GetObjetoCena(); }

    // A fresh, empty application folder for each test, which holds orvel.ini and mapa.bmp.
    QTemporaryDir app;
    // Resetting it runs the window's shutdown, so a test can check what shutdown wrote.
    std::unique_ptr<TForm1> f;
    QStringList erros;

private:
    QString FDirOriginal;
};

} // namespace

TEST_F(Janela, StartsUpOnTheWorldWithItsOutlineAndFirstPages)
{
    TForm1& j = Abrir();
    EXPECT_TRUE(erros.isEmpty()) << erros.join("; ").toStdString();
    // A good load writes these four lines, the last one empty; the next test shows a failed load
    // stops before Ok!.
    EXPECT_EQ(j.Memo1->Lines(), (QStringList{"Carregando dados do jogo...", "Aguarde!", "Ok!", ""}));
    EXPECT_EQ(j.Abook->PageIndex(), 0);
    EXPECT_EQ(j.Abook1->PageIndex(), 0);
    EXPECT_EQ(j.Abook1->NomePagina(1), QStringLiteral("Visor"));
    EXPECT_FALSE(j.CadencerAtivo());
    EXPECT_TRUE(j.Engine->GetCapturarTeclado());
    EXPECT_TRUE(j.Engine->GetCapturarSelecao());
    EXPECT_FALSE(j.Engine->GetRealizarColisao());
    EXPECT_FALSE(j.Engine->GetGravidadeLigada());
    // PosInicial, Objs and ObjSelecionado are read as globals, not through the window; a failed
    // load leaves them zeroed.
    EXPECT_EQ(PosInicial, TAffineVector(0.0f, 2.0f, 10.0f));
    EXPECT_EQ(Objs[0].Nome, "pm1");
    EXPECT_EQ(ObjSelecionado, kNenhumaParte);
    EXPECT_TRUE(j.Memo2->Lines().isEmpty());
    // With no orvel.ini these defaults fill the boxes.
    EXPECT_EQ(j.Url->text(), QStringLiteral("www.orvel.net.br"));
    EXPECT_EQ(j.Servidor->text(), QStringLiteral("127.0.0.1"));

    // Borderless, the skin's size, cut where the skin is magenta.
    EXPECT_TRUE(j.windowFlags().testFlag(Qt::FramelessWindowHint));
    EXPECT_EQ(j.size(), QSize(780, 460));
    const QRegion contorno = j.mask();
    EXPECT_TRUE(QRect(0, 0, 780, 460).contains(contorno.boundingRect()));
    EXPECT_FALSE(contorno.contains(QPoint(0, 0)));
    EXPECT_FALSE(contorno.contains(QPoint(779, 459)));
    EXPECT_TRUE(contorno.contains(QPoint(400, 200)));
    const QImage pele = j.Imp->Picture();
    // Alpha is forced to 0xFF before the compare, so a skin read with any alpha still matches
    // opaque magenta.
    for (QPoint p : {QPoint(0, 0), QPoint(50, 399), QPoint(400, 200), QPoint(190, 455)})
        EXPECT_EQ(contorno.contains(p), (pele.pixel(p) | 0xFF000000) != 0xFFFF00FF) << p.x() << "," << p.y();
}

TEST_F(Janela, MissingStartUpMapIsReportedAndTheWindowStillRuns)
{
    QTemporaryDir vazia;
    // An empty current directory means the world files are missing; exactly one error naming o-001
    // must be reported and the window must still open.
    QDir::setCurrent(vazia.path());
    TForm1& j = Abrir();
    ASSERT_EQ(erros.size(), 1);
    EXPECT_TRUE(erros[0].contains(QStringLiteral("o-001"))) << erros[0].toStdString();
    EXPECT_FALSE(j.Memo1->Lines().contains(QStringLiteral("Ok!")));
    EXPECT_EQ(PosInicial, TAffineVector(0.0f));
    EXPECT_TRUE(Objs[0].Nome.empty());
    EXPECT_TRUE(j.Engine->GetCapturarSelecao());
    EXPECT_FALSE(j.mask().isEmpty()); // the outline came before the map
    // Bz3 puts the player at the origin.
    j.Bz1MouseDown(j.Bz3, mbLeft, 0, 0, 0);
    TAffineVector p;
    j.Engine->ObterPosicaoJogador(p);
    EXPECT_EQ(p, TAffineVector(0.0f));
}

TEST_F(Janela, SettingsFileIsReadAtStartAndWrittenWithThreeLinesAtShutdown)
{
    // Line one is Zé in Windows-1252 with CR LF and line two ends in LF only; two extra lines
    // follow, and only the first three fill Nick, Servidor and Url.
    Escrever(app.filePath("orvel.ini"), "Z\xE9\r\n10.0.0.7\nusina.orvel\r\nextra\r\nmais\r\n");
    TForm1& j = Abrir();
    EXPECT_EQ(j.Nick->text(), QStringLiteral("Zé"));
    EXPECT_EQ(j.Servidor->text(), QStringLiteral("10.0.0.7"));
    EXPECT_EQ(j.Url->text(), QStringLiteral("usina.orvel"));
    EXPECT_TRUE(j.Memo2->Lines().isEmpty());
    // Url is emptied and Memo2 typed into; the file keeps Url as an empty line and does not save
    // the memo.
    j.Url->setText(QString());
    j.Memo2->SetLines({"typed", "lost"});
    // Destroying the window is what writes orvel.ini.
    f.reset();
    EXPECT_EQ(Ler(app.filePath("orvel.ini")), QByteArray("Z\xE9\r\n10.0.0.7\r\n\r\n"));
}

TEST_F(Janela, ShortSettingsFileLeavesTheOtherBoxesEmpty)
{
    // One line with no break: the missing lines read as empty, and the rewrite still has three CR
    // LF lines, two of them empty.
    Escrever(app.filePath("orvel.ini"), "so o nick");
    TForm1& j = Abrir();
    EXPECT_EQ(j.Nick->text(), QStringLiteral("so o nick"));
    EXPECT_EQ(j.Servidor->text(), QString());
    EXPECT_EQ(j.Url->text(), QString());
    f.reset();
    EXPECT_EQ(Ler(app.filePath("orvel.ini")), QByteArray("so o nick\r\n\r\n\r\n"));
}

TEST_F(Janela, ButtonsSwitchPagesAndTheFrameClockFollowsTheViewerPage)
{
    TForm1& j = Abrir();
    // Each step names a button by pointer to member, then the Abook1 page and clock state expected
    // after it.
    struct Passo {
        vcl::TImage* TForm1::*botao;
        int abook1;
        bool cadencer;
    };
    // Bt5 goes from page 0 or 2 to 1 and from 1 to 2, Bt6 goes to 0 and Bt7 to 2; the clock is on
    // only on page 1.
    const Passo passos[] = {
        {&TForm1::Bt5, 1, true},  {&TForm1::Bt5, 2, false}, {&TForm1::Bt5, 1, true},
        {&TForm1::Bt6, 0, false}, {&TForm1::Bt5, 1, true},  {&TForm1::Bt7, 2, false},
    };
    j.Url->setText(QStringLiteral("127.0.0.1:1")); // instructions fail fast, offline
    for (const Passo& p : passos) {
        Pressionar(j.*p.botao);
        EXPECT_EQ(j.Abook1->PageIndex(), p.abook1) << (j.*p.botao)->objectName().toStdString();
        EXPECT_EQ(j.CadencerAtivo(), p.cadencer) << (j.*p.botao)->objectName().toStdString();
    }
    // Bt1 and Bt3 move the other book, Abook, to pages 1 and 0.
    Pressionar(j.Bt1);
    EXPECT_EQ(j.Abook->PageIndex(), 1);
    Pressionar(j.Bt3);
    EXPECT_EQ(j.Abook->PageIndex(), 0);
    // Pressed look while held, released look after.
    j.Bt1MouseDown(j.Bt2, mbRight, 0, 0, 0);
    // The right button also changes the picture; the two looks are copied from the BtDw and BtUp
    // images.
    EXPECT_EQ(j.Bt2->Picture(), j.BtDw->Picture());
    j.Bt1MouseUp(j.Bt2, mbRight, 0, 0, 0);
    EXPECT_EQ(j.Bt2->Picture(), j.BtUp->Picture());
}

TEST_F(Janela, FramesRunOnlyWhileTheViewerIsShown)
{
    TForm1& j = Abrir();
    // The window is shown so the GL view really paints; both counters must grow by five while the
    // viewer page is up.
    j.show();
    Pressionar(j.Bt5);
    const long long antes = j.Ocioso()->Quadros();
    ASSERT_TRUE(EsperarAte([&] { return j.Ocioso()->Quadros() >= antes + 5 && j.VisorGL->Desenhados() >= 5; }));
    Pressionar(j.Bt5);
    const long long parado = j.Ocioso()->Quadros();
    // A condition that never holds makes EsperarAte wait its whole limit of 300, and the frame
    // count must not move meanwhile.
    EsperarAte([] { return false; }, 300);
    EXPECT_EQ(j.Ocioso()->Quadros(), parado);
    Pressionar(j.Bt5); // back to the viewer: frames again
    ASSERT_TRUE(EsperarAte([&] { return j.Ocioso()->Quadros() > parado + 2; }));
}

TEST_F(Janela, HoverCaptionsAndTheSkinClearingThem)
{
    TForm1& j = Abrir();
    // Bt3 and Bt4 set an empty caption.
    const std::pair<vcl::TImage* TForm1::*, const char*> casos[] = {
        {&TForm1::Bt1, "Configurações"}, {&TForm1::Bt2, "Pesquisa"}, {&TForm1::Bt3, ""},
        {&TForm1::Bt4, ""},               {&TForm1::Bt5, "Visor / Leitor"}, {&TForm1::Fim, "Encerrar o jogo"},
        {&TForm1::Bt6, "Mapa geral"},     {&TForm1::Bt7, "Instruções"},     {&TForm1::Stp, "Interrompe..."}};
    for (const auto& [botao, legenda] : casos) {
        // The caption is set to x first, so a handler that leaves the label unchanged is caught.
        j.Lab3->SetCaption(QStringLiteral("x"));
        j.Bt1MouseMove(j.*botao, 0, 1, 1);
        EXPECT_EQ(j.Lab3->Caption(), QString::fromUtf8(legenda));
    }
    // Moving over the skin image itself clears the caption.
    j.ImpMouseMove(j.Imp, 0, 5, 5);
    EXPECT_EQ(j.Lab3->Caption(), QString());
}

TEST_F(Janela, WorldMapShowsTheLocationsAndTheirClicks)
{
    TForm1& j = Abrir();
    // The location spots are not visible until the world map page is opened.
    EXPECT_FALSE(j.Pos1->isVisibleTo(&j));
    Pressionar(j.Bt6);
    EXPECT_TRUE(j.Pos1->isVisibleTo(&j));
    EXPECT_TRUE(j.Lb3->isVisibleTo(&j));
    // The map picture comes from the mapa.bmp copied into the app folder.
    EXPECT_EQ(j.Mapa->Picture().size(), QSize(582, 316));
    j.Pos1MouseMove(j.Pos4, 0, 1, 1);
    EXPECT_EQ(j.Lb3->Caption(), QStringLiteral("Fosso das almas"));
    j.Pos1MouseMove(j.Mapa, 0, 1, 1);
    EXPECT_EQ(j.Lb3->Caption(), QString());
    // Pos3 sent to Pos7MouseDown only logs that the control is missing; Pos1 sent to Pos1MouseDown
    // loads the scene on the viewer page with the clock on.
    j.Pos7MouseDown(j.Pos3, mbLeft, 0, 1, 1);
    EXPECT_EQ(j.Memo1->Lines().last(), QStringLiteral("Controle não implementado!"));
    j.Pos1MouseDown(j.Pos1, mbLeft, 0, 1, 1);
    EXPECT_EQ(j.Memo1->Lines().last(), QStringLiteral("Carregando cenário. Aguarde!"));
    EXPECT_EQ(j.Abook1->PageIndex(), 1);
    EXPECT_TRUE(j.CadencerAtivo());
}

TEST_F(Janela, MissingMapPictureRaisesAndLeavesThePage)
{
    TForm1& j = Abrir();
    Pressionar(j.Bt5);
    // With mapa.bmp gone, opening the map throws after the spots are already un-hidden, and the
    // page and clock stay as Bt5 left them.
    QFile::remove(app.filePath("mapa.bmp"));
    EXPECT_THROW(j.Bt1MouseDown(j.Bt6, mbLeft, 0, 1, 1), std::exception);
    EXPECT_FALSE(j.Pos1->isHidden());
    EXPECT_FALSE(j.Lb3->isHidden());
    EXPECT_EQ(j.Abook1->PageIndex(), 1);
    EXPECT_TRUE(j.CadencerAtivo());
}

TEST_F(Janela, FrameHandlerSpinsTheHelixAndShowsThePosition)
{
    TForm1& j = Abrir();
    scene::BaseSceneObject* helice = No("helix");
    const TAffineVector antes = helice->Direction();
    // With 0.016 as the second argument the helix turns 1.6 degrees, i.e. 100 degrees per unit of
    // that argument.
    j.Cadencer1Progress(j.Cadencer1, 0.016, 1.0);
    EXPECT_NEAR(AnguloEntre(antes, helice->Direction()), 1.6f, 0.01f);
    // The labels show the coordinates cut toward zero: -0.7 gives 0, -12.9 gives -12 and 3.99
    // gives 3.
    j.Engine->PosicionarJogador({-0.7f, -12.9f, 3.99f});
    j.Cadencer1Progress(j.Cadencer1, 0.0, 1.0);
    EXPECT_EQ(j.Label10->Caption(), QStringLiteral("X = : 0"));
    EXPECT_EQ(j.Label11->Caption(), QStringLiteral("Y = : -12"));
    EXPECT_EQ(j.Label12->Caption(), QStringLiteral("Z = : 3"));

    // Off the viewer page the label keeps its three-dot text; on page 1 it switches to the
    // four-dot form followed by a value.
    j.Timer2Timer(j.Timer2); // not on the viewer page
    EXPECT_EQ(j.Label9->Caption(), QStringLiteral("FPS...: "));
    j.Abook1->SetPageIndex(1);
    j.Timer2Timer(j.Timer2);
    EXPECT_TRUE(j.Label9->Caption().startsWith(QStringLiteral("FPS....: "))) << j.Label9->Caption().toStdString();
}

TEST_F(Janela, GravityCollisionAndStartPositionButtons)
{
    TForm1& j = Abrir();
    // Bz1MouseDown serves Bz1, Bz2 and Bz3 by sender: Bz1 toggles gravity, Bz2 turns on collision
    // and Bz3 puts the player back at PosInicial.
    j.Bz1MouseDown(j.Bz1, mbLeft, 0, 0, 0);
    EXPECT_TRUE(j.Engine->GetGravidadeLigada());
    EXPECT_EQ(j.Label6->Caption(), QStringLiteral("Gravidade on..."));
    EXPECT_EQ(j.Bz1->Picture(), j.BtDw->Picture());
    j.Bz1MouseUp(j.Bz1, mbLeft, 0, 0, 0);
    EXPECT_EQ(j.Bz1->Picture(), j.BtUp->Picture());
    j.Bz1MouseDown(j.Bz1, mbLeft, 0, 0, 0);
    EXPECT_FALSE(j.Engine->GetGravidadeLigada());
    EXPECT_EQ(j.Label6->Caption(), QStringLiteral("Gravidade off..."));
    j.Bz1MouseDown(j.Bz2, mbLeft, 0, 0, 0);
    EXPECT_TRUE(j.Engine->GetRealizarColisao());
    EXPECT_EQ(j.Label7->Caption(), QStringLiteral("Colisão on..."));
    j.Engine->PosicionarJogador({5, 5, 5});
    j.Bz1MouseDown(j.Bz3, mbLeft, 0, 0, 0);
    TAffineVector p;
    j.Engine->ObterPosicaoJogador(p);
    EXPECT_EQ(p, PosInicial);
}

TEST_F(Janela, DraggingASelectedPartSwingsItWithinItsLimits)
{
    TForm1& j = Abrir();
    scene::BaseSceneObject* porta = No("pm1");
    const TAffineVector antes = porta->Up();
    // The press starts a drag and hides the cursor before any selection; the selection then
    // arrives through EngineAoSelecionarObj.
    j.viewerMouseDown(j.viewer, mbLeft, 0, 100, 200);
    EXPECT_TRUE(ArrastandoObjeto);
    EXPECT_TRUE(j.Cursor().Oculto());
    j.EngineAoSelecionarObj("pm1", nullptr, mbLeft, 0);
    EXPECT_EQ(ObjSelecionado, 0);
    EXPECT_EQ(j.Label13->Caption(), QStringLiteral("pm1"));
    // Thirty one-pixel moves upward, each one step of 5 for pm1; the part stops at its maximum of
    // 105 after 21 steps.
    for (int y = 199; y > 199 - 30; --y)
        j.viewerMouseMove(j.viewer, 0, 100, y);
    EXPECT_EQ(Objs[0].Atual, 105);
    EXPECT_NEAR(AnguloEntre(antes, porta->Up()), 105.0f, 0.05f);
    // UltimoY holds the last y seen, so passing it makes the move purely horizontal.
    j.viewerMouseMove(j.viewer, 0, 300, UltimoY); // sideways: nothing
    EXPECT_EQ(Objs[0].Atual, 105);
    // Releasing with any button ends the drag, clears the selection and shows the cursor again.
    j.viewerMouseUp(j.viewer, mbRight, 0, 0, 0);
    EXPECT_FALSE(ArrastandoObjeto);
    EXPECT_EQ(ObjSelecionado, kNenhumaParte);
    EXPECT_FALSE(j.Cursor().Oculto());
    j.viewerMouseMove(j.viewer, 0, 100, 10); // no drag: the part keeps its angle
    EXPECT_EQ(Objs[0].Atual, 105);

    // A name outside the table selects nothing; "Pasta" only shows its name.
    j.EngineAoSelecionarObj("helix", nullptr, mbLeft, 0);
    // helix exists in the world but not in the parts table.
    EXPECT_EQ(ObjSelecionado, kNenhumaParte);
    // Capital Pasta only shows its name; lower-case pasta in the download test is what opens page
    // 2.
    j.EngineAoSelecionarObj("Pasta", nullptr, mbLeft, 0);
    EXPECT_EQ(j.Label13->Caption(), QStringLiteral("Pasta"));
    EXPECT_EQ(j.Abook1->PageIndex(), 0);
}

TEST_F(Janela, ClickInTheViewPicksTheObjectUnderThePointer)
{
    TForm1& j = Abrir();
    j.show();
    Pressionar(j.Bt5);
    // Two paints are awaited so the view has a rendered frame to pick from.
    ASSERT_TRUE(EsperarAte([&] { return j.VisorGL->Desenhados() >= 2; }));
    // The centre of the view picks pm1 in the built world, and the press and release leave no drag
    // behind.
    Clicar(j.VisorGL, j.VisorGL->rect().center());
    EXPECT_EQ(j.Label13->Caption(), QStringLiteral("pm1"));
    EXPECT_FALSE(ArrastandoObjeto); // released

    // The right button switches mouse look on and off.
    Clicar(j.VisorGL, QPoint(10, 10), Qt::RightButton);
    EXPECT_TRUE(j.Engine->MouseLookAtivo());
    EXPECT_TRUE(j.Cursor().Oculto());
    Clicar(j.VisorGL, QPoint(10, 10), Qt::RightButton);
    EXPECT_FALSE(j.Engine->MouseLookAtivo());
    EXPECT_FALSE(j.Cursor().Oculto());
}

TEST_F(Janela, SelectingPastaOpensTheLinkedPageWithTheDownloadIndicator)
{
    // A local server on a free port serves the two pages the window asks for under /orvel/.
    ServidorHttp servidor;
    ASSERT_GT(servidor.Porta(), 0);
    const QByteArray pagina = "<html><body><h2>Pasta do operador</h2></body></html>";
    servidor.Arquivo("/orvel/lnk100.htm", pagina);
    servidor.Arquivo("/orvel/instr.htm", "<html><body>Instrucoes</body></html>");
    TForm1& j = Abrir();
    // Url holds only host and port; the window adds the /orvel/ paths itself.
    j.Url->setText(servidor.Host());
    Pressionar(j.Bt5);
    // The download light is dark red while idle and bright red during a download.
    EXPECT_EQ(j.Shp1->BrushColor(), QColor(128, 0, 0));

    // Selecting pasta switches to page 2, stops the clock and starts fetching lnk100.htm at once.
    j.EngineAoSelecionarObj("pasta", nullptr, mbLeft, 0);
    EXPECT_EQ(j.Abook1->PageIndex(), 2);
    EXPECT_FALSE(j.CadencerAtivo());
    EXPECT_EQ(j.Shp1->BrushColor(), QColor(255, 0, 0));
    EXPECT_EQ(j.Stk->Caption(), QStringLiteral("Baixando página..."));
    EXPECT_EQ(j.G1->Progress(), 0);
    ASSERT_TRUE(EsperarAte([&] { return !j.Web2->Ocupado(); }));
    EXPECT_EQ(j.Shp1->BrushColor(), QColor(128, 0, 0));
    EXPECT_EQ(j.Stk->Caption(), QString());
    // When done, the gauge's maximum and its position both equal the page's byte count.
    EXPECT_EQ(j.G1->MaxValue(), pagina.size());
    EXPECT_EQ(j.G1->Progress(), pagina.size());
    EXPECT_EQ(j.Web2->Endereco(), QUrl(servidor.Url("/orvel/lnk100.htm")));
    EXPECT_TRUE(j.Web2->document()->toPlainText().contains(QStringLiteral("Pasta do operador")));

    // Bt7 opens the instructions; Stp while idle only changes the picture.
    Pressionar(j.Bt7);
    ASSERT_TRUE(EsperarAte([&] { return !j.Web2->Ocupado(); }));
    EXPECT_TRUE(j.Web2->document()->toPlainText().contains(QStringLiteral("Instrucoes")));
    j.Bt1MouseDown(j.Stp, mbLeft, 0, 0, 0);
    EXPECT_EQ(j.Shp1->BrushColor(), QColor(128, 0, 0));
    EXPECT_EQ(j.Stp->Picture(), j.BtDw->Picture());
    // Stp during a download ends it.
    j.Web2->Navigate(servidor.Url("/orvel/instr.htm"));
    // A Navigate called on the browser directly also lights it, so the light follows the browser's
    // events, not the buttons.
    EXPECT_EQ(j.Shp1->BrushColor(), QColor(255, 0, 0));
    // The download ends at once, with no event loop run in between.
    j.Bt1MouseDown(j.Stp, mbLeft, 0, 0, 0);
    EXPECT_EQ(j.Shp1->BrushColor(), QColor(128, 0, 0));
    EXPECT_FALSE(j.Web2->Ocupado());
}
