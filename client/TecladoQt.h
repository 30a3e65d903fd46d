// The keyboard as the scene layer asks for it, fed by every key event of the application
// (the game reads keys wherever the focus is, as the window system's key state would).
#pragma once

#include "Keyboard.h"

#include <QObject>

#include <unordered_map>

class QKeyEvent;

// The virtual key code of a Qt key (keypad keys have their own codes); kNoVirtualKey when
// the key has none.
int VirtualKeyDeQt(int teclaQt, Qt::KeyboardModifiers modificadores);

class TTecladoQt : public QObject, public scene::KeyboardState {
    Q_OBJECT
public:
    // Watches the application's events and becomes the current keyboard; the previous
    // one is restored on destruction.
    explicit TTecladoQt(QObject* parent = nullptr);
    ~TTecladoQt() override;

    bool IsKeyDown(int virtualKey) override;
    bool IsKeyDownNow(int virtualKey) override;

    // The key events as the application delivers them (also for tests).
    void TeclaPressionada(int virtualKey);
    void TeclaSolta(int virtualKey);
    // Every key up, as when the application loses the focus and misses the releases.
    void SoltarTodas();

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    struct Estado {
        bool Baixa = false;
        bool PressionadaDesdeConsulta = false;
    };
    std::unordered_map<int, Estado> FTeclas;
};
