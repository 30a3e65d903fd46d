// The game window: a borderless window cut to the outline of its skin picture, with the
// side notebook (status and settings), the main notebook (title / world map, 3D view, web
// page), the status memo, the image buttons, the download indicator and the engine's
// components. Built as the original form was: components first, the manager's Loaded,
// then FormCreate.
#pragma once

#include "PartesMoveis.h"

#include "Component.h"
#include "FormWindow.h"
#include "Input.h"
#include "VectorTypes.h"

#include <QPoint>
#include <QString>
#include <QWidget>

#include <cstdint>
#include <memory>
#include <string>

class QLineEdit;
class QTimer;
class TZunGerente;
class TZunObjetoBase;
class TCadencerOcioso;
class TCursorQt;
class TNavegador;
class TTecladoQt;
class TVisorGL;

namespace scene {
class Cadencer;
class SceneViewer;
} // namespace scene

namespace vcl {
class TImage;
class TLabel;
class TShape;
class TGauge;
class TNotebook;
class TMemo;
} // namespace vcl

// --- Module-level state (one window per program)
extern QString DirApp;
extern bool ArrastandoJanela;
extern int JanelaX, JanelaY;
extern TabelaObjs Objs;
extern std::uint8_t ObjSelecionado;
extern bool ArrastandoObjeto;
extern int UltimoY;
extern QPoint CursorSalvo;
extern TAffineVector PosInicial;

class TForm1 : public QWidget, public scene::Component, public scene::FormWindow {
    Q_OBJECT
public:
    // dirApp: where the settings file and "mapa.bmp" are; empty for the executable's
    // directory.
    explicit TForm1(const QString& dirApp = QString(), QWidget* parent = nullptr);
    ~TForm1() override;

    // --- Controls on the window, back to front
    vcl::TImage* Imp;
    vcl::TImage* Fim;
    vcl::TLabel* Label19;
    vcl::TImage* BtDw;
    vcl::TImage* BtUp;
    vcl::TImage* Bt1;
    vcl::TImage* Bt2;
    vcl::TImage* Bt3;
    vcl::TImage* Bt4;
    vcl::TImage* Bt5;
    vcl::TImage* Bt6;
    vcl::TImage* Bt7;
    vcl::TLabel* Lab3;
    vcl::TShape* Shp1;
    vcl::TGauge* G1;
    vcl::TImage* Stp;
    vcl::TLabel* Stk;
    vcl::TMemo* Memo1;
    vcl::TMemo* Memo2;
    vcl::TNotebook* Abook;
    vcl::TNotebook* Abook1;
    // Side notebook, page "Inicio"
    vcl::TLabel* Label9;
    vcl::TLabel* Label13;
    vcl::TLabel* Label6;
    vcl::TImage* Bz1;
    vcl::TLabel* Label7;
    vcl::TImage* Bz2;
    vcl::TLabel* Label8;
    vcl::TImage* Bz3;
    vcl::TLabel* Label10;
    vcl::TLabel* Label11;
    vcl::TLabel* Label12;
    // Side notebook, page "Config"
    QLineEdit* Nick;
    QLineEdit* Servidor;
    QLineEdit* Url;
    vcl::TLabel* Status;
    vcl::TImage* Image2;
    vcl::TShape* Shape1;
    // Main notebook
    vcl::TImage* Mapa;
    vcl::TLabel* Lb3;
    vcl::TImage* Pos1;
    vcl::TImage* Pos2;
    vcl::TImage* Pos3;
    vcl::TImage* Pos4;
    vcl::TImage* Pos5;
    vcl::TImage* Pos6;
    vcl::TImage* Pos7;
    TVisorGL* VisorGL;
    TNavegador* Web2;

    // --- Components
    TZunGerente* Engine;
    scene::Cadencer* Cadencer1;
    scene::SceneViewer* viewer;
    QTimer* Timer2;

    // --- Start-up, shutdown, outline, window drag (main window)
    void FormCreate(QObject* Sender);
    void FormDestroy(QObject* Sender);
    void RecortarJanela();
    void ImpMouseDown(QWidget* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
    void ImpMouseMove(QWidget* Sender, TShiftState Shift, int X, int Y);
    void ImpMouseUp(QWidget* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
    void FimMouseDown(QWidget* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
    void FimMouseUp(QWidget* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
    void Bt1MouseDown(QWidget* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
    void Bt1MouseUp(QWidget* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
    void Bt1MouseMove(QWidget* Sender, TShiftState Shift, int X, int Y);

    // --- Draggable parts and the 3D view's mouse
    void viewerMouseDown(scene::Component* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
    void viewerMouseMove(scene::Component* Sender, TShiftState Shift, int X, int Y);
    void viewerMouseUp(scene::Component* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);

    // --- Frame loop, status and selection
    void Cadencer1Progress(scene::Component* Sender, double deltaTime, double newTime);
    void Timer2Timer(QObject* Sender);
    void EngineAoSelecionarObj(const std::string& NomeObj, TZunObjetoBase* Objeto, TMouseButton button,
                               TShiftState shift);
    void Bz1MouseDown(QWidget* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
    void Bz1MouseUp(QWidget* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);

    // --- World map and web pages
    void Pos1MouseMove(QWidget* Sender, TShiftState Shift, int X, int Y);
    void Pos1MouseDown(QWidget* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
    void Pos7MouseDown(QWidget* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
    QString MontarUrl(const QString& host) const;
    void Web2DownloadBegin(QWidget* Sender);
    void Web2DownloadComplete(QWidget* Sender);
    void Web2ProgressChange(QWidget* Sender, int Progress, int ProgressMax);

    // --- The form window, for the manager's full-viewer mode
    void SetBorderless() override;
    void SetWindowState(scene::WindowState state) override;
    void SetFormStyleNormal() override;

    // The frame clock on or off, with the idle-time frames that drive it.
    void DefinirCadencer(bool ativo);
    bool CadencerAtivo() const;
    TCadencerOcioso* Ocioso() const { return FOcioso; }
    TCursorQt& Cursor() const { return *FCursor; }

protected:
    void closeEvent(QCloseEvent* e) override;

private:
    void CriarControles();
    void CriarPaginaStatus(QWidget* pagina);
    void CriarPaginaConfig(QWidget* pagina);
    void CriarPaginaInicio(QWidget* pagina);
    void CriarComponentes();
    vcl::TImage* BotaoDeImagem(QWidget* parent, int x, int y);
    void ProcessarMensagens();

    std::unique_ptr<TTecladoQt> FTeclado;
    std::unique_ptr<TCursorQt> FCursor;
    TCadencerOcioso* FOcioso = nullptr;
    bool FDestruido = false;
};
