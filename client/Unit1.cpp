// The window's construction, start-up, shutdown, outline and drag.
#include "Unit1.h"

#include "Aplicacao.h"
#include "ArquivoConfig.h"
#include "CadencerOcioso.h"
#include "ControlesVcl.h"
#include "CursorQt.h"
#include "Enderecos.h"
#include "Figuras.h"
#include "Navegador.h"
#include "Recorte.h"
#include "TecladoQt.h"
#include "VisorGL.h"

#include "zunGerente.h"

#include "Cadencer.h"
#include "SceneViewer.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QRandomGenerator>
#include <QTimer>

#include <cstdlib>
#include <ctime>

// Program-wide state, shared with other units (the script prints Objs and ObjSelecionado). The
// constructor resets each of these values, so a new window starts from the same values.
QString DirApp;
// Set between a press and a release on the skin picture; ImpMouseMove moves the window only while
// it is set.
bool ArrastandoJanela = false;
// The point inside Imp where the window drag began; each move shifts the window by the pointer's
// offset from this point.
int JanelaX = 0, JanelaY = 0;
TabelaObjs Objs;
// An index into Objs, or kNenhumaParte when no part is selected.
std::uint8_t ObjSelecionado = kNenhumaParte;
bool ArrastandoObjeto = false;
int UltimoY = 0;
QPoint CursorSalvo;
// Set by FormCreate to the player's position once the map has loaded.
TAffineVector PosInicial{0.0f, 0.0f, 0.0f};

namespace {

const QColor kAmarelo(255, 255, 0);
const QColor kFundoLateral(107, 99, 99);
const QColor kFundoEdicao(169, 160, 160);
const QColor kTextoConfig(198, 234, 232);

// The directory given for the window, or the executable's.
QString DiretorioDoPrograma(const QString& dado)
{
    // An empty argument means the executable's directory. A trailing slash is added so file names
    // can be appended directly: "/opt/x" becomes "/opt/x/".
    QString dir = dado.isEmpty() ? QCoreApplication::applicationDirPath() : dado;
    if (!dir.endsWith(QLatin1Char('/')))
        dir += QLatin1Char('/');
    return dir;
}

vcl::TLabel* Rotulo(QWidget* pai, int x, int y, const QString& texto, const QFont& fonte, const QColor& cor,
                    int largura = 0, int altura = 0)
{
    auto* l = new vcl::TLabel(pai);
    l->setFont(fonte);
    QPalette pal = l->palette();
    pal.setColor(QPalette::WindowText, cor);
    l->setPalette(pal);
    l->move(x, y);
    // Only a positive width fixes the size, and auto-size is turned off before the resize; with a
    // width of 0 the label's own sizing is left alone.
    if (largura > 0) {
        l->SetAutoSize(false);
        l->resize(largura, altura);
    }
    l->SetCaption(texto);
    return l;
}

QLineEdit* CaixaDeEdicao(QWidget* pai, int x, int y, int largura, int altura, const QString& texto, bool habilitada)
{
    auto* e = new QLineEdit(texto, pai);
    e->setGeometry(x, y, largura, altura);
    e->setFrame(false);
    e->setFont(vcl::FonteArial(12, true));
    e->setTextMargins(0, 0, 0, 0);
    vcl::Cores(e, Qt::black, kFundoEdicao);
    e->setEnabled(habilitada);
    return e;
}

} // namespace

TForm1::TForm1(const QString& dirApp, QWidget* parent) : QWidget(parent, Qt::Window)
{
    // A fresh program's unit state.
    DirApp = DiretorioDoPrograma(dirApp);
    ArrastandoJanela = false;
    JanelaX = JanelaY = 0;
    Objs = TabelaObjs{};
    ObjSelecionado = kNenhumaParte;
    ArrastandoObjeto = false;
    UltimoY = 0;
    CursorSalvo = QPoint(0, 0);
    PosInicial = TAffineVector(0.0f);

    SetName("Form1");
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(QStringLiteral("Orvel"));
    // The keyboard becomes current here, before CriarComponentes creates the manager.
    FTeclado = std::make_unique<TTecladoQt>();
    FCursor = std::make_unique<TCursorQt>();
    // Starting geometry only; RecortarJanela later resizes the window to the skin picture.
    move(192, 109);
    resize(780, 460);

    // The order matters: CriarComponentes hooks viewer and VisorGL, which CriarControles creates,
    // and FormCreate uses what both of them made.
    CriarControles();
    CriarComponentes();

    // An exception from start-up is shown to the user instead of escaping the constructor, so the
    // window still exists with whatever had been set up.
    try {
        FormCreate(this);
    } catch (...) {
        MostrarExcecao(MensagemDaExcecaoAtual());
    }
}

TForm1::~TForm1()
{
    // Exceptions from shutdown are shown rather than thrown, since they must not leave a
    // destructor.
    try {
        FormDestroy(this);
    } catch (...) {
        MostrarExcecao(MensagemDaExcecaoAtual());
    }
    FDestruido = true;
    // Stopping Timer2 keeps Timer2Timer from running while the window is being torn down.
    Timer2->stop();
    if (FOcioso)
        FOcioso->DefinirAtivo(false);
    // The view lets go of its GL objects while the scene is still there, then the manager
    // frees the world; the window's own components follow.
    VisorGL->AoDesenhar = nullptr;
    VisorGL->LiberarRenderizador();
    delete Engine;
    Engine = nullptr;
    // The invalidate handler captures this and uses VisorGL and FOcioso, so it is removed before
    // either of them is deleted.
    viewer->SetInvalidateHandler(nullptr);
    delete VisorGL;
    VisorGL = nullptr;
    // FOcioso is deleted last, once no handler that calls RepinturaPedida or QuadroDesenhado is
    // left.
    delete FOcioso;
    FOcioso = nullptr;
}

vcl::TImage* TForm1::BotaoDeImagem(QWidget* pai, int x, int y)
{
    auto* b = new vcl::TImage(pai);
    b->move(x, y);
    b->SetPicture(FiguraBotaoSolto());
    b->setCursor(Qt::DragMoveCursor);
    return b;
}

void TForm1::CriarControles()
{
    using namespace std::placeholders;
    const QFont small9 = vcl::FonteSmallFonts(9, true);

    // Imp is created first and covers the whole window, so controls created after it lie on top of
    // it; pressing and dragging on it moves the window.
    Imp = new vcl::TImage(this);
    Imp->setObjectName(QStringLiteral("Imp"));
    Imp->setGeometry(0, 0, 780, 460);
    Imp->SetPicture(FiguraPele());
    Imp->OnMouseDown = std::bind(&TForm1::ImpMouseDown, this, _1, _2, _3, _4, _5);
    Imp->OnMouseMove = std::bind(&TForm1::ImpMouseMove, this, _1, _2, _3, _4);
    Imp->OnMouseUp = std::bind(&TForm1::ImpMouseUp, this, _1, _2, _3, _4, _5);

    Fim = BotaoDeImagem(this, 717, 13);
    Fim->setObjectName(QStringLiteral("Fim"));
    Fim->OnMouseDown = std::bind(&TForm1::FimMouseDown, this, _1, _2, _3, _4, _5);
    Fim->OnMouseUp = std::bind(&TForm1::FimMouseUp, this, _1, _2, _3, _4, _5);
    Fim->OnMouseMove = std::bind(&TForm1::Bt1MouseMove, this, _1, _2, _3, _4);

    Label19 = Rotulo(this, 84, 65, QStringLiteral("versão 0.2"), vcl::FonteArial(12, true), QColor(0, 64, 64), 59, 15);
    Label19->setAlignment(Qt::AlignRight | Qt::AlignVCenter);

    // BtDw and BtUp sit below the window's initial 460-pixel height. They supply the pictures that
    // FimMouseDown and FimMouseUp copy onto Fim.
    BtDw = new vcl::TImage(this);
    BtDw->move(30, 465);
    BtDw->SetPicture(FiguraBotaoPressionado());
    BtUp = new vcl::TImage(this);
    BtUp->move(30, 475);
    BtUp->SetPicture(FiguraBotaoSolto());

    // Pointers to the members let one loop create and store all seven buttons. posicoes[i] is the
    // place of Bt(i+1), and the object names Bt1 to Bt7 are how scripts refer to them.
    vcl::TImage** botoes[] = {&Bt1, &Bt2, &Bt3, &Bt4, &Bt5, &Bt6, &Bt7};
    const QPoint posicoes[] = {{20, 370}, {54, 370}, {88, 370}, {122, 370}, {164, 357}, {163, 370}, {162, 383}};
    for (int i = 0; i < 7; ++i) {
        vcl::TImage* b = BotaoDeImagem(this, posicoes[i].x(), posicoes[i].y());
        b->setObjectName(QStringLiteral("Bt%1").arg(i + 1));
        *botoes[i] = b;
    }
    Lab3 = Rotulo(this, 20, 355, QStringLiteral(">..."), small9, kAmarelo, 131, 14);
    Lab3->setObjectName(QStringLiteral("Lab3"));

    Shp1 = new vcl::TShape(this);
    Shp1->setObjectName(QStringLiteral("Shp1"));
    Shp1->setGeometry(27, 443, 15, 5);
    Shp1->SetBrushColor(QColor(128, 0, 0));
    G1 = new vcl::TGauge(this);
    G1->setObjectName(QStringLiteral("G1"));
    G1->setGeometry(45, 443, 106, 5);
    G1->SetBackColor(QColor(128, 64, 0));
    G1->SetForeColor(QColor(255, 144, 0));
    G1->SetProgress(0);
    Stp = BotaoDeImagem(this, 25, 430);
    Stp->setObjectName(QStringLiteral("Stp"));
    Stk = Rotulo(this, 60, 425, QString(), small9, kAmarelo, 126, 14);
    Stk->setObjectName(QStringLiteral("Stk"));
    // All eight buttons share one set of handlers, which tell them apart by Sender.
    for (vcl::TImage* b : {Bt1, Bt2, Bt3, Bt4, Bt5, Bt6, Bt7, Stp}) {
        b->OnMouseDown = std::bind(&TForm1::Bt1MouseDown, this, _1, _2, _3, _4, _5);
        b->OnMouseUp = std::bind(&TForm1::Bt1MouseUp, this, _1, _2, _3, _4, _5);
        b->OnMouseMove = std::bind(&TForm1::Bt1MouseMove, this, _1, _2, _3, _4);
    }

    Memo1 = new vcl::TMemo(this);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    Memo1->setGeometry(225, 349, 530, 82);
    Memo1->setReadOnly(true);
    Memo1->setFrameShape(QFrame::NoFrame);
    Memo1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Memo1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    Memo1->setFont(vcl::FonteArial(11, true));
    vcl::Cores(Memo1, Qt::white, kFundoLateral);
    Memo1->viewport()->setCursor(Qt::ArrowCursor);
    // The loading message; FormCreate appends Ok! and a blank line once the map has loaded.
    Memo1->SetLines({QStringLiteral("Carregando dados do jogo..."), QStringLiteral("Aguarde!")});

    Memo2 = new vcl::TMemo(this);
    Memo2->setObjectName(QStringLiteral("Memo2"));
    Memo2->setGeometry(227, 435, 444, 16);
    Memo2->setFrameShape(QFrame::NoFrame);
    Memo2->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    Memo2->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    Memo2->setFont(vcl::FonteArial(12, true));
    Memo2->document()->setDocumentMargin(0);
    vcl::Cores(Memo2, Qt::black, QColor(165, 140, 140));
    // Memo2 holds the config lines while the file is read and written; FormCreate clears it after
    // loading.
    Memo2->SetMaxLength(255);

    Abook = new vcl::TNotebook(this);
    Abook->setObjectName(QStringLiteral("Abook"));
    Abook->setGeometry(23, 90, 120, 253);
    vcl::Cores(Abook, Qt::black, kFundoLateral);
    // FormCreate selects page 0 of each notebook, so Inicio is the first page shown.
    CriarPaginaStatus(Abook->AdicionarPagina(QStringLiteral("Inicio")));
    CriarPaginaConfig(Abook->AdicionarPagina(QStringLiteral("Config")));
    Abook->AdicionarPagina(QStringLiteral("Jogs"));

    Abook1 = new vcl::TNotebook(this);
    Abook1->setObjectName(QStringLiteral("Abook1"));
    Abook1->setGeometry(175, 23, 582, 316);
    vcl::Cores(Abook1, Qt::white, Qt::black);
    CriarPaginaInicio(Abook1->AdicionarPagina(QStringLiteral("Inicio")));
    QWidget* paginaVisor = Abook1->AdicionarPagina(QStringLiteral("Visor"));
    QWidget* paginaInstruc = Abook1->AdicionarPagina(QStringLiteral("Instruc"));

    // viewer is a scene object, not a widget; VisorGL draws it on the Visor page. The lambda
    // fetches the scene at each call and returns null until Engine exists.
    viewer = new scene::SceneViewer(this);
    viewer->SetName("viewer");
    viewer->SetSize(584, 318);
    VisorGL = new TVisorGL(viewer, [this]() -> scene::Scene* { return Engine ? Engine->GetScene() : nullptr; },
                           paginaVisor);
    VisorGL->setObjectName(QStringLiteral("viewer"));
    VisorGL->setGeometry(-1, -1, 584, 318);

    Web2 = new TNavegador(paginaInstruc);
    Web2->setObjectName(QStringLiteral("Web2"));
    Web2->setGeometry(-2, -2, 586, 320);
    Web2->OnDownloadBegin = std::bind(&TForm1::Web2DownloadBegin, this, _1);
    Web2->OnDownloadComplete = std::bind(&TForm1::Web2DownloadComplete, this, _1);
    Web2->OnProgressChange = std::bind(&TForm1::Web2ProgressChange, this, _1, _2, _3);
    // The page stored with the window; start-up shows the first.
    Abook1->SetPageIndex(1);
}

void TForm1::CriarPaginaStatus(QWidget* pagina)
{
    using namespace std::placeholders;
    const QFont small9 = vcl::FonteSmallFonts(9, true);
    Label9 = Rotulo(pagina, 5, 22, QStringLiteral("FPS...: "), small9, kAmarelo);
    Label9->setObjectName(QStringLiteral("Label9"));
    Label13 = Rotulo(pagina, 5, 52, QString(), small9, kAmarelo);
    Label13->setObjectName(QStringLiteral("Label13"));
    Label6 = Rotulo(pagina, 5, 87, QStringLiteral("Gravidade off..."), small9, kAmarelo);
    Label6->setObjectName(QStringLiteral("Label6"));
    Bz1 = BotaoDeImagem(pagina, 5, 101);
    Bz1->setObjectName(QStringLiteral("Bz1"));
    Label7 = Rotulo(pagina, 5, 117, QStringLiteral("Colisão off..."), small9, kAmarelo);
    Label7->setObjectName(QStringLiteral("Label7"));
    Bz2 = BotaoDeImagem(pagina, 5, 131);
    Bz2->setObjectName(QStringLiteral("Bz2"));
    Label8 = Rotulo(pagina, 5, 147, QStringLiteral("Posição inicial"), small9, kAmarelo);
    Bz3 = BotaoDeImagem(pagina, 5, 161);
    Bz3->setObjectName(QStringLiteral("Bz3"));
    Label10 = Rotulo(pagina, 5, 187, QStringLiteral("X = "), small9, kAmarelo);
    Label10->setObjectName(QStringLiteral("Label10"));
    Label11 = Rotulo(pagina, 5, 202, QStringLiteral("Y ="), small9, kAmarelo);
    Label11->setObjectName(QStringLiteral("Label11"));
    Label12 = Rotulo(pagina, 5, 217, QStringLiteral("Z ="), small9, kAmarelo);
    Label12->setObjectName(QStringLiteral("Label12"));
    // The three toggles share the Bz1 handlers, which tell them apart by Sender.
    for (vcl::TImage* b : {Bz1, Bz2, Bz3}) {
        b->OnMouseDown = std::bind(&TForm1::Bz1MouseDown, this, _1, _2, _3, _4, _5);
        b->OnMouseUp = std::bind(&TForm1::Bz1MouseUp, this, _1, _2, _3, _4, _5);
    }
}

void TForm1::CriarPaginaConfig(QWidget* pagina)
{
    const QFont arial11 = vcl::FonteArial(11, true);
    Rotulo(pagina, 5, 6, QStringLiteral("Nick:"), arial11, kTextoConfig);
    // Nick and Servidor start disabled; of the three boxes, only Url can be edited at first.
    Nick = CaixaDeEdicao(pagina, 40, 6, 70, 14, QString(), false);
    Nick->setObjectName(QStringLiteral("Nick"));
    Rotulo(pagina, 5, 50, QStringLiteral("Servidor:"), arial11, kTextoConfig);
    Servidor = CaixaDeEdicao(pagina, 5, 67, 111, 14, QStringLiteral("127.0.0.1"), false);
    Servidor->setObjectName(QStringLiteral("Servidor"));
    Rotulo(pagina, 5, 90, QStringLiteral("Web:"), arial11, kTextoConfig);
    Url = CaixaDeEdicao(pagina, 4, 107, 111, 14, QString::fromUtf8(kHostWebPadrao), true);
    Url->setObjectName(QStringLiteral("Url"));
    Rotulo(pagina, 5, 163, QStringLiteral("Status:"), arial11, kTextoConfig);
    QFont sublinhada = vcl::FonteArial(12, true);
    sublinhada.setUnderline(true);
    Status = Rotulo(pagina, 5, 180, QStringLiteral("Desconectado!"), sublinhada, kAmarelo, 111, 51);
    Status->setWordWrap(true);
    Status->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    Rotulo(pagina, 5, 238, QStringLiteral("Conectar:"), arial11, kTextoConfig);
    Image2 = BotaoDeImagem(pagina, 65, 241);
    Shape1 = new vcl::TShape(pagina);
    Shape1->setGeometry(100, 242, 12, 6);
    Shape1->SetBrushColor(QColor(128, 0, 0));
}

void TForm1::CriarComponentes()
{
    using namespace std::placeholders;
    viewer->SetOnMouseDown(std::bind(&TForm1::viewerMouseDown, this, _1, _2, _3, _4, _5));
    viewer->SetOnMouseMove(std::bind(&TForm1::viewerMouseMove, this, _1, _2, _3, _4));
    viewer->SetOnMouseUp(std::bind(&TForm1::viewerMouseUp, this, _1, _2, _3, _4, _5));

    Cadencer1 = new scene::Cadencer(this);
    Cadencer1->SetName("Cadencer1");
    // The cadencer starts disabled; DefinirCadencer switches it through FOcioso, and CadencerAtivo
    // reads its state back.
    Cadencer1->SetEnabled(false);
    Cadencer1->SetOnProgress(std::bind(&TForm1::Cadencer1Progress, this, _1, _2, _3));
    FOcioso = new TCadencerOcioso(Cadencer1);
    // Each scene invalidation repaints the view only while it is visible, and tells FOcioso that a
    // repaint was asked for. AoDesenhar, below, reports when a frame was actually drawn.
    viewer->SetInvalidateHandler([this] {
        if (VisorGL->isVisible()) {
            VisorGL->update();
            FOcioso->RepinturaPedida();
        }
    });
    VisorGL->AoDesenhar = [this] { FOcioso->QuadroDesenhado(); };

    // Timer2Timer runs once a second from here until the destructor stops it.
    Timer2 = new QTimer(this);
    Timer2->setInterval(1000);
    connect(Timer2, &QTimer::timeout, this, [this] { Timer2Timer(Timer2); });
    Timer2->start();

    // The manager gets its stored settings, then starts up.
    Engine = new TZunGerente(this);
    Engine->BeginLoading();
    Engine->SetName("Engine");
    Engine->SetAoSelecionarObj(std::bind(&TForm1::EngineAoSelecionarObj, this, _1, _2, _3, _4));
    Engine->SetCadencer(Cadencer1);
    Engine->SetViewer(viewer);
    Engine->SetCorFundo(0x000000);
    Engine->SetCapturarTeclado(true);
    Engine->SetCapturarSelecao(true);
    // Loaded comes after the cadencer and the viewer are set, so the manager starts with both
    // already in place.
    Engine->Loaded();
}

void TForm1::FormCreate(QObject*)
{
    // Both notebooks show their first page, overriding the Visor page set by CriarControles.
    Abook->SetPageIndex(0);
    Abook1->SetPageIndex(0);
    // Seeds rand once per run from the clock.
    std::srand(static_cast<unsigned>(std::time(nullptr)));
    // Resizes the window to the skin picture and cuts the outline before the config and the map
    // are loaded.
    RecortarJanela();
    DirApp = DiretorioDoPrograma(DirApp);
    const QString config = DirApp + QString::fromUtf8(kArquivoConfig);
    if (QFileInfo::exists(config)) {
        const QStringList linhas = LerArquivoConfig(config);
        Memo2->SetLines(linhas);
        Nick->setText(LinhaOuVazia(linhas, 0));
        Servidor->setText(LinhaOuVazia(linhas, 1));
        Url->setText(LinhaOuVazia(linhas, 2));
    }
    Engine->CarregarMapa("o-001.zun");
    // The capture flags set in CriarComponentes are set again after the map load, with collision
    // and gravity off to match the "off" texts of Label6 and Label7.
    Engine->SetCapturarTeclado(true);
    Engine->SetCapturarSelecao(true);
    Engine->SetRealizarColisao(false);
    Engine->SetGravidadeLigada(false);
    Memo1->AdicionarLinha(QStringLiteral("Ok!"));
    Memo1->AdicionarLinha(QString());
    Memo2->clear();
    Engine->ObterPosicaoJogador(PosInicial);
    // The parts table is filled only after the map has loaded, and selection starts empty.
    PreencherObjs(Objs);
    ObjSelecionado = kNenhumaParte;
}

void TForm1::FormDestroy(QObject*)
{
    // The three fields, in the order FormCreate reads them, are staged in Memo2 and written out as
    // the config file.
    Memo2->clear();
    Memo2->SetLines({Nick->text(), Servidor->text(), Url->text()});
    GravarArquivoConfig(DirApp + QString::fromUtf8(kArquivoConfig), Memo2->Lines());
}

void TForm1::RecortarJanela()
{
    // Frameless, with no system menu and no buttons, so the skin picture is the entire window.
    // Since this runs from the constructor, the window has not been shown yet.
    setWindowFlags((windowFlags() | Qt::FramelessWindowHint) & ~Qt::WindowSystemMenuHint &
                   ~Qt::WindowMinMaxButtonsHint & ~Qt::WindowCloseButtonHint);
    const QImage figura = Imp->Picture();
    // The window is resized to the picture before the mask is set, because the mask is in widget
    // coordinates that match the picture's pixels.
    resize(figura.width(), figura.height());
    setMask(RegiaoDoContorno(figura));
    update();
}

void TForm1::ImpMouseDown(QWidget*, TMouseButton, TShiftState, int X, int Y)
{
    JanelaX = X;
    JanelaY = Y;
    ArrastandoJanela = true;
}

void TForm1::ImpMouseMove(QWidget*, TShiftState, int X, int Y)
{
    // Any move over the skin clears the Lab3 caption, whether or not the window is being dragged.
    Lab3->SetCaption(QString());
    if (!ArrastandoJanela)
        return;
    QPoint p = pos();
    // X and Y are relative to Imp, which moves with the window, so the offset from the press point
    // is the distance to move. A press at (10, 10) followed by a move to (15, 8) shifts the window
    // by (+5, -2).
    if (X - JanelaX != 0)
        p.setX(p.x() + X - JanelaX);
    if (Y - JanelaY != 0)
        p.setY(p.y() + Y - JanelaY);
    // A move that comes to zero makes no move call.
    if (p != pos())
        move(p);
}

void TForm1::ImpMouseUp(QWidget*, TMouseButton, TShiftState, int, int) { ArrastandoJanela = false; }

void TForm1::FimMouseDown(QWidget* Sender, TMouseButton, TShiftState, int, int)
{
    // The pressed picture is copied from BtDw onto the button that was hit.
    static_cast<vcl::TImage*>(Sender)->SetPicture(BtDw->Picture());
}

void TForm1::FimMouseUp(QWidget* Sender, TMouseButton, TShiftState, int, int)
{
    static_cast<vcl::TImage*>(Sender)->SetPicture(BtUp->Picture());
    // The released picture is restored, then the whole application quits.
    QCoreApplication::quit();
}

void TForm1::closeEvent(QCloseEvent* e)
{
    // Closing the window by any means ends the whole application.
    e->accept();
    QCoreApplication::quit();
}

// Runs pending events, so long work in the scene layer can keep the window responsive.
void TForm1::ProcessarMensagens() { QCoreApplication::processEvents(); }

void TForm1::DefinirCadencer(bool ativo)
{
    // Ignored while FOcioso is null, which is the case after the destructor has deleted it.
    if (FOcioso)
        FOcioso->DefinirAtivo(ativo);
}

// False when Cadencer1 was never created.
bool TForm1::CadencerAtivo() const { return Cadencer1 && Cadencer1->Enabled(); }

void TForm1::SetBorderless()
{
    // setWindowFlags hides a visible widget, so the window is shown again if it was visible
    // before.
    const bool visivel = isVisible();
    setWindowFlags(windowFlags() | Qt::FramelessWindowHint);
    if (visivel)
        show();
}

void TForm1::SetWindowState(scene::WindowState state)
{
    switch (state) {
    case scene::WindowState::wsMaximized: showMaximized(); break;
    case scene::WindowState::wsMinimized: showMinimized(); break;
    case scene::WindowState::wsNormal: showNormal(); break;
    }
}

void TForm1::SetFormStyleNormal()
{
    // The flags change only when stay-on-top is set, because changing them hides the window; show
    // brings it back.
    if (windowFlags().testFlag(Qt::WindowStaysOnTopHint)) {
        setWindowFlags(windowFlags() & ~Qt::WindowStaysOnTopHint);
        show();
    }
}
