// The world map's locations and the web page viewer's events.
#include "Unit1.h"

#include "ControlesVcl.h"
#include "Enderecos.h"
#include "Figuras.h"

#include <functional>

// The hover handler is also set on the map picture itself, so moving off every place reaches
// Pos1MouseMove with an unmatched sender and clears the name.
void TForm1::CriarPaginaInicio(QWidget* pagina)
{
    using namespace std::placeholders;
    // Back to front: the picture, the place name, the click areas.
    Mapa = new vcl::TImage(pagina);
    Mapa->setObjectName(QStringLiteral("Mapa"));
    Mapa->setGeometry(0, 0, 582, 316);
    Mapa->SetPicture(FiguraTitulo());
    Mapa->OnMouseMove = std::bind(&TForm1::Pos1MouseMove, this, _1, _2, _3, _4);

    QFont fonte = vcl::FonteArial(19, true);
    fonte.setItalic(true);
    fonte.setUnderline(true);
    Lb3 = new vcl::TLabel(pagina);
    Lb3->setObjectName(QStringLiteral("Lb3"));
    Lb3->setFont(fonte);
    QPalette pal = Lb3->palette();
    pal.setColor(QPalette::WindowText, QColor(0, 0, 128));
    Lb3->setPalette(pal);
    Lb3->move(5, 293);
    Lb3->SetCaption(QStringLiteral("Lb3"));
    Lb3->setVisible(false);

    // locais[i] is the click area of Pos(i+1). For example, Pos2 covers x 255 to 315 and y 130 to
    // 170.
    const QRect locais[] = {{75, 105, 76, 31}, {255, 130, 61, 41}, {420, 85, 41, 26}, {340, 235, 76, 36},
                            {270, 5, 76, 26},  {525, 220, 51, 41}, {30, 240, 76, 26}};
    vcl::TImage** controles[] = {&Pos1, &Pos2, &Pos3, &Pos4, &Pos5, &Pos6, &Pos7};
    // The areas are created from Pos7 down to Pos1, so Pos1 is the last sibling created and stacks
    // above the others.
    for (int i = 6; i >= 0; --i) {
        auto* p = new vcl::TImage(pagina);
        p->setObjectName(QStringLiteral("Pos%1").arg(i + 1));
        p->setGeometry(locais[i]);
        p->setCursor(Qt::DragMoveCursor);
        p->setVisible(false);
        p->OnMouseMove = std::bind(&TForm1::Pos1MouseMove, this, _1, _2, _3, _4);
        // Only Pos1 loads the scene, and the other six places answer with a notice in the memo.
        p->OnMouseDown = i == 0 ? std::bind(&TForm1::Pos1MouseDown, this, _1, _2, _3, _4, _5)
                                : std::bind(&TForm1::Pos7MouseDown, this, _1, _2, _3, _4, _5);
        *controles[i] = p;
    }
}

void TForm1::Pos1MouseMove(QWidget* Sender, TShiftState, int, int)
{
    // A pointer-to-member table, so each lookup reads the current control pointers rather than
    // values fixed when the static table was built.
    static const struct {
        vcl::TImage* TForm1::*controle;
        const char* nome;
    } kLocais[] = {
        {&TForm1::Pos1, "Estação de acesso 3"},
        {&TForm1::Pos2, "Túnel de inspeção"},
        {&TForm1::Pos3, "Antigo sitio arqueológico"},
        {&TForm1::Pos4, "Fosso das almas"},
        {&TForm1::Pos5, "Diviv"},
        {&TForm1::Pos6, "Centro de controle da usina"},
        {&TForm1::Pos7, "Barragem da usina"},
    };
    QString legenda;
    for (const auto& l : kLocais)
        if (Sender == this->*l.controle)
            legenda = QString::fromUtf8(l.nome);
    // A sender that matches no place, such as Mapa, leaves an empty caption.
    Lb3->SetCaption(legenda);
}

void TForm1::Pos1MouseDown(QWidget*, TMouseButton, TShiftState, int, int)
{
    Memo1->AdicionarLinha(QStringLiteral("Carregando cenário. Aguarde!"));
    // Lets the memo line show before the 3D page appears and the frame clock starts.
    ProcessarMensagens();
    Abook1->SetPageIndex(1);
    DefinirCadencer(true);
}

void TForm1::Pos7MouseDown(QWidget*, TMouseButton, TShiftState, int, int)
{
    Memo1->AdicionarLinha(QStringLiteral("Controle não implementado!"));
}

QString TForm1::MontarUrl(const QString& host) const { return ::MontarUrl(host); }

void TForm1::Web2DownloadBegin(QWidget*)
{
    // Shp1 turns bright red while a page downloads and dark red once it completes, and the gauge
    // restarts at zero.
    Shp1->SetBrushColor(QColor(255, 0, 0));
    G1->SetProgress(0);
    Stk->SetCaption(QStringLiteral("Baixando página..."));
}

void TForm1::Web2DownloadComplete(QWidget*)
{
    Shp1->SetBrushColor(QColor(128, 0, 0));
    Stk->SetCaption(QString());
}

void TForm1::Web2ProgressChange(QWidget*, int Progress, int ProgressMax)
{
    // The range is taken from each progress event before the position is set.
    G1->SetMaxValue(ProgressMax);
    G1->SetProgress(Progress);
}
