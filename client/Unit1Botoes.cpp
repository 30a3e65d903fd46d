// The image buttons of the window: pressed and released pictures, hover captions and
// the actions of Bt1 to Bt7 and Stp.
#include "Unit1.h"

#include "ControlesVcl.h"
#include "Enderecos.h"
#include "Figuras.h"
#include "Navegador.h"

#include <QLineEdit>

// One press handler serves every image button, and Sender picks the action. The pressed picture is
// copied from BtDw first, so every button wired here shows the same pressed face.
void TForm1::Bt1MouseDown(QWidget* Sender, TMouseButton, TShiftState, int, int)
{
    auto* botao = static_cast<vcl::TImage*>(Sender);
    botao->SetPicture(BtDw->Picture());
    if (Sender == Bt1) {
        Abook->SetPageIndex(1);
    } else if (Sender == Bt2 || Sender == Bt3 || Sender == Bt4) {
        Abook->SetPageIndex(0);
    } else if (Sender == Bt5) {
        // This lets the pressed picture paint before the page switch and the change to the frame
        // clock.
        ProcessarMensagens();
        // Bt5 toggles between the 3D view (page 1) and the web page (page 2), and the frame clock
        // runs only while page 1 is shown.
        if (Abook1->PageIndex() == 1) {
            DefinirCadencer(false);
            Abook1->SetPageIndex(2);
        } else {
            Abook1->SetPageIndex(1);
            DefinirCadencer(true);
        }
    } else if (Sender == Bt6) {
        // The map page reveals the seven click areas and the place-name label, which stays empty
        // until the pointer rests on a place. The map picture is reloaded from the application
        // directory each time.
        for (vcl::TImage* p : {Pos1, Pos2, Pos3, Pos4, Pos5, Pos6, Pos7})
            p->setVisible(true);
        Lb3->setVisible(true);
        Lb3->SetCaption(QString());
        Mapa->SetPicture(CarregarBmp(DirApp + QString::fromUtf8(kArquivoMapa)));
        DefinirCadencer(false);
        Abook1->SetPageIndex(0);
    } else if (Sender == Bt7) {
        DefinirCadencer(false);
        Abook1->SetPageIndex(2);
        try {
            Web2->Navigate(MontarUrl(Url->text()) + QString::fromUtf8(kPaginaInstrucoes));
        } catch (...) {
            // A page that cannot be opened leaves the viewer as it is, without a word.
        }
    } else if (Sender == Stp) {
        Web2->Stop();
    }
}

void TForm1::Bt1MouseUp(QWidget* Sender, TMouseButton, TShiftState, int, int)
{
    // Restores the released picture from BtUp, whichever button was pressed.
    static_cast<vcl::TImage*>(Sender)->SetPicture(BtUp->Picture());
    ProcessarMensagens();
}

void TForm1::Bt1MouseMove(QWidget* Sender, TShiftState, int, int)
{
    QString legenda;
    // Senders not listed here leave the caption as it was, while Bt3 and Bt4 clear it.
    if (Sender == Bt1)
        legenda = QStringLiteral("Configurações");
    else if (Sender == Bt2)
        legenda = QStringLiteral("Pesquisa");
    else if (Sender == Bt3 || Sender == Bt4)
        legenda = QString();
    else if (Sender == Bt5)
        legenda = QStringLiteral("Visor / Leitor");
    else if (Sender == Fim)
        legenda = QStringLiteral("Encerrar o jogo");
    else if (Sender == Bt6)
        legenda = QStringLiteral("Mapa geral");
    else if (Sender == Bt7)
        legenda = QStringLiteral("Instruções");
    else if (Sender == Stp)
        legenda = QStringLiteral("Interrompe...");
    else
        return;
    Lab3->SetCaption(legenda);
}
