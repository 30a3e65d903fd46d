/*
 * A single-shot, zero-interval timer re-arms itself after each frame and passes the clock the time
 * since the previous frame. A requested repaint holds back re-arming until QuadroDesenhado, and
 * disabling stops the timer.
 */
#include "CadencerOcioso.h"

#include "Cadencer.h"

TCadencerOcioso::TCadencerOcioso(scene::Cadencer* cadencer, QObject* parent) : QObject(parent), FCadencer(cadencer)
{
    FTimer.setInterval(0);
    FTimer.setSingleShot(true);
    connect(&FTimer, &QTimer::timeout, this, &TCadencerOcioso::Ciclo);
    FRelogio.start();
}

bool TCadencerOcioso::Ativo() const { return FCadencer && FCadencer->Enabled(); }

void TCadencerOcioso::DefinirAtivo(bool ativo)
{
    if (!FCadencer)
        return;
    const bool estava = FCadencer->Enabled();
    FCadencer->SetEnabled(ativo);
    if (ativo && !estava) {
        // Time while disabled does not count.
        FUltimoNs = FRelogio.nsecsElapsed();
        // Otherwise a repaint requested before disabling would keep Agendar from ever starting the
        // timer again.
        FAguardandoQuadro = false;
    }
    if (ativo)
        Agendar();
    else
        FTimer.stop();
}

void TCadencerOcioso::QuadroDesenhado()
{
    FAguardandoQuadro = false;
    Agendar();
}

void TCadencerOcioso::Agendar()
{
    if (FCadencer && FCadencer->WantsFrames() && !FAguardandoQuadro && !FTimer.isActive())
        FTimer.start();
}

void TCadencerOcioso::Ciclo()
{
    if (!FCadencer || !FCadencer->WantsFrames())
        return;
    const qint64 agora = FRelogio.nsecsElapsed();
    // Seconds since the previous frame or since enabling; e.g. 1 016 000 000 ns minus 1 000 000
    // 000 ns gives 0.016.
    const double dt = static_cast<double>(agora - FUltimoNs) / 1e9;
    FUltimoNs = agora;
    ++FQuadros;
    FCadencer->Progress(dt);
    Agendar();
}
