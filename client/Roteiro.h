// A scripted session of the game window, for runs without anyone at the screen (the run
// script's screenshots, the end-to-end test): one command per line, run in order while the
// application's event loop goes on.
//
//   wait MS                      let the application run for MS milliseconds
//   frames N                     wait until the 3D view has drawn N more frames
//   click NAME [X Y] [BUTTON]    press and release a mouse button on a control (at its
//                                centre without X Y); BUTTON is left, right or middle
//   press NAME X Y [BUTTON] / move NAME X Y / release NAME X Y [BUTTON]
//   shot FILE                    the window as drawn, transparent where it is cut away (PNG)
//   screen FILE                  the screen under the window, as the display shows it (PNG)
//   state                        prints the pages, the labels, the memo and the parts
//   quit                         ends the application
// Lines starting with # and empty lines are skipped. Each command prints one line.
#pragma once

#include <QObject>
#include <QStringList>
#include <QTextStream>

class TForm1;
class QWidget;

class TRoteiro : public QObject {
    Q_OBJECT
public:
    TRoteiro(TForm1* janela, const QStringList& linhas, QObject* parent = nullptr);
    // Starts at the next turn of the event loop.
    void Iniciar();
    // Commands that failed.
    int Falhas() const { return FFalhas; }

private:
    void Proximo();
    // False when the command waits; it then calls Proximo itself.
    bool Executar(const QStringList& palavras);
    QWidget* Controle(const QString& nome);
    void Mouse(QWidget* w, int tipo, QPoint p, const QString& botao);
    void EsperarQuadros(long long alvo, int tentativas);
    void Falhar(const QString& motivo);

    TForm1* FJanela;
    QStringList FLinhas;
    int FLinha = 0;
    int FFalhas = 0;
    QTextStream FSaida;
};
