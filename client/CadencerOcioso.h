// Drives the frame clock from the application's idle time: while the clock is enabled a
// zero-interval timer gives it a frame whenever the event queue is empty, with the time
// measured by a monotonic clock. After a frame that asked for a repaint the next one waits
// until the view has been drawn, so frames never pile up ahead of the screen.
#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>

namespace scene {
class Cadencer;
}

class TCadencerOcioso : public QObject {
    Q_OBJECT
public:
    explicit TCadencerOcioso(scene::Cadencer* cadencer, QObject* parent = nullptr);

    // Enables or disables the clock and starts or stops the frames with it.
    void DefinirAtivo(bool ativo);
    bool Ativo() const;

    // The view asked to be repainted, and the view has been drawn.
    void RepinturaPedida() { FAguardandoQuadro = true; }
    void QuadroDesenhado();

    // Frames given to the clock so far.
    long long Quadros() const { return FQuadros; }

private:
    void Ciclo();
    void Agendar();

    scene::Cadencer* FCadencer;
    QTimer FTimer;
    QElapsedTimer FRelogio;
    qint64 FUltimoNs = 0;
    bool FAguardandoQuadro = false;
    long long FQuadros = 0;
};
