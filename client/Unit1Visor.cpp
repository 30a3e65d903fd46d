// The 3D view's side of the window: the draggable parts, mouse look, the per-frame work,
// the status labels and the answer to an object's selection.
#include "Unit1.h"

#include "ControlesVcl.h"
#include "CursorQt.h"
#include "Enderecos.h"
#include "Navegador.h"

#include <QLineEdit>
#include "Rotulos.h"

#include "zunGerente.h"

#include <QCursor>

namespace {

// A lookup that tolerates a null manager, handed to the drag step so that a missing Engine yields
// no object.
TZunObjetoBase* AcharEm(TZunGerente* engine, const std::string& nome)
{
    return engine ? engine->ObjetoPorNome(nome) : nullptr;
}

} // namespace

// The right button toggles mouse look. The left button starts a part drag, saving the start Y and
// the screen pointer position so the release can put the pointer back.
void TForm1::viewerMouseDown(scene::Component*, TMouseButton Button, TShiftState, int, int Y)
{
    switch (Button) {
    case mbRight:
        Engine->DefinirMouseLook(!Engine->MouseLookAtivo());
        break;
    case mbLeft:
        UltimoY = Y;
        ArrastandoObjeto = true;
        CursorSalvo = QCursor::pos();
        FCursor->DefinirCursorTela(true);
        break;
    case mbMiddle: break;
    }
}

void TForm1::viewerMouseMove(scene::Component*, TShiftState, int, int Y)
{
    // A step runs only while a part chosen by selection is held. UltimoY is updated on every move,
    // even without a drag, so each step measures from the latest Y.
    if (ArrastandoObjeto && ObjSelecionado != kNenhumaParte)
        PassoDeArrasto(Objs[ObjSelecionado], Y, UltimoY,
                       [this](const std::string& nome) { return AcharEm(Engine, nome); });
    UltimoY = Y;
}

void TForm1::viewerMouseUp(scene::Component*, TMouseButton, TShiftState, int, int)
{
    // Ends any drag and clears the selection, so each drag needs a fresh selection. The pointer
    // then returns to where the left press saved it.
    ArrastandoObjeto = false;
    ObjSelecionado = kNenhumaParte;
    FCursor->DefinirCursorTela(false);
    QCursor::setPos(CursorSalvo);
}

void TForm1::Cadencer1Progress(scene::Component*, double deltaTime, double)
{
    // The part named "helix" turns by deltaTime times 100 each frame; a 0.016 s frame gives 1.6.
    if (TZunObjetoBase* helice = Engine->ObjetoPorNome("helix"))
        helice->Rotacionar(7, static_cast<float>(deltaTime * 100.0));
    TAffineVector v;
    // Each label shows one coordinate of the player's position, formatted with its axis letter.
    Engine->ObterPosicaoJogador(v);
    Label10->SetCaption(TextoPosicao('X', v.x));
    Engine->ObterPosicaoJogador(v);
    Label11->SetCaption(TextoPosicao('Y', v.y));
    Engine->ObterPosicaoJogador(v);
    Label12->SetCaption(TextoPosicao('Z', v.z));
}

void TForm1::Timer2Timer(QObject*)
{
    // The frame rate is refreshed only while the 3D page is shown.
    if (Abook1->PageIndex() == 1)
        Label9->SetCaption(TextoFPS(Engine->ObterFPS()));
}

void TForm1::EngineAoSelecionarObj(const std::string& NomeObj, TZunObjetoBase*, TMouseButton, TShiftState)
{
    // Label13 shows any picked name, and only a name SelecionarParte recognises makes a part
    // draggable. Picking "pasta" stops the frame clock and opens the linked page.
    ObjSelecionado = kNenhumaParte;
    Label13->SetCaption(QString::fromStdString(NomeObj));
    ObjSelecionado = SelecionarParte(Objs, NomeObj);
    if (NomeObj == "pasta") {
        DefinirCadencer(false);
        Abook1->SetPageIndex(2);
        try {
            Web2->Navigate(MontarUrl(Url->text()) + QString::fromUtf8(kPaginaLink));
        } catch (...) {
            // The linked page is a nicety: nothing is said when it cannot be opened.
        }
    }
}

void TForm1::Bz1MouseDown(QWidget* Sender, TMouseButton, TShiftState, int, int)
{
    static_cast<vcl::TImage*>(Sender)->SetPicture(BtDw->Picture());
    if (Sender == Bz1) {
        // Bz1 and Bz2 each flip an engine flag and report the new state, while Bz3 puts the player
        // back at PosInicial.
        if (Engine->GetGravidadeLigada()) {
            Engine->SetGravidadeLigada(false);
            Label6->SetCaption(QStringLiteral("Gravidade off..."));
        } else {
            Engine->SetGravidadeLigada(true);
            Label6->SetCaption(QStringLiteral("Gravidade on..."));
        }
    } else if (Sender == Bz2) {
        if (Engine->GetRealizarColisao()) {
            Engine->SetRealizarColisao(false);
            Label7->SetCaption(QStringLiteral("Colisão off..."));
        } else {
            Engine->SetRealizarColisao(true);
            Label7->SetCaption(QStringLiteral("Colisão on..."));
        }
    } else if (Sender == Bz3) {
        Engine->PosicionarJogador(PosInicial);
    }
}

void TForm1::Bz1MouseUp(QWidget* Sender, TMouseButton, TShiftState, int, int)
{
    static_cast<vcl::TImage*>(Sender)->SetPicture(BtUp->Picture());
}
