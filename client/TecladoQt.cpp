/*
 * Tracks which keys are held, by virtual key code, for the scene layer's KeyboardState queries. An
 * application-wide event filter converts each Qt press and release through VirtualKeyDeQt and
 * updates FTeclas, and losing the focus releases every key. Each key keeps two flags: Baixa for
 * held now, and PressionadaDesdeConsulta for pressed since the last query. With both flags, a tap
 * that starts and ends between two queries is still seen once by IsKeyDown.
 */
#include "TecladoQt.h"

#include <QCoreApplication>
#include <QKeyEvent>

int VirtualKeyDeQt(int teclaQt, Qt::KeyboardModifiers modificadores)
{
    // Keypad keys are checked first, because Qt gives keypad digits and operators the same key
    // codes as the main keys; only the modifier tells them apart. Keypad 3 gives 0x60 + 3 = 0x63.
    const bool teclado = modificadores.testFlag(Qt::KeypadModifier);
    if (teclado) {
        if (teclaQt >= Qt::Key_0 && teclaQt <= Qt::Key_9)
            return 0x60 + (teclaQt - Qt::Key_0);
        switch (teclaQt) {
        case Qt::Key_Plus: return scene::VK_ADD;
        case Qt::Key_Minus: return scene::VK_SUBTRACT;
        case Qt::Key_Asterisk: return 0x6A;
        case Qt::Key_Slash: return 0x6F;
        // Both decimal keys map to one code, whichever character the layout sends.
        case Qt::Key_Period:
        case Qt::Key_Comma: return 0x6E;
        default: break;
        }
    }
    // Letters map to upper-case ASCII whatever the Shift state: Qt::Key_A gives 'A'.
    if (teclaQt >= Qt::Key_A && teclaQt <= Qt::Key_Z)
        return 'A' + (teclaQt - Qt::Key_A);
    if (teclaQt >= Qt::Key_0 && teclaQt <= Qt::Key_9)
        return '0' + (teclaQt - Qt::Key_0);
    // F1 gives 0x70, and F12 gives 0x70 + 11 = 0x7B.
    if (teclaQt >= Qt::Key_F1 && teclaQt <= Qt::Key_F24)
        return 0x70 + (teclaQt - Qt::Key_F1);
    switch (teclaQt) {
    case Qt::Key_Backspace: return 0x08;
    case Qt::Key_Tab:
    case Qt::Key_Backtab: return 0x09;
    case Qt::Key_Return:
    case Qt::Key_Enter: return 0x0D;
    case Qt::Key_Shift: return scene::VK_SHIFT;
    case Qt::Key_Control: return scene::VK_CONTROL;
    case Qt::Key_Alt: return 0x12;
    case Qt::Key_Pause: return 0x13;
    case Qt::Key_CapsLock: return 0x14;
    case Qt::Key_Escape: return scene::VK_ESCAPE;
    case Qt::Key_Space: return 0x20;
    case Qt::Key_PageUp: return scene::VK_PRIOR;
    case Qt::Key_PageDown: return scene::VK_NEXT;
    case Qt::Key_End: return scene::VK_END;
    case Qt::Key_Home: return scene::VK_HOME;
    case Qt::Key_Left: return scene::VK_LEFT;
    case Qt::Key_Up: return scene::VK_UP;
    case Qt::Key_Right: return scene::VK_RIGHT;
    case Qt::Key_Down: return scene::VK_DOWN;
    case Qt::Key_Insert: return 0x2D;
    case Qt::Key_Delete: return 0x2E;
    // Shifted and unshifted characters of a pair share one code, so the code does not change with
    // Shift: ';' and ':' both give 0xBA. A Plus that is not on the keypad gives the same code as
    // Equal.
    case Qt::Key_Semicolon:
    case Qt::Key_Colon: return 0xBA;
    case Qt::Key_Equal: return 0xBB;
    case Qt::Key_Plus: return 0xBB;
    case Qt::Key_Comma:
    case Qt::Key_Less: return 0xBC;
    case Qt::Key_Minus:
    case Qt::Key_Underscore: return 0xBD;
    case Qt::Key_Period:
    case Qt::Key_Greater: return 0xBE;
    case Qt::Key_Slash:
    case Qt::Key_Question: return 0xBF;
    case Qt::Key_QuoteLeft:
    case Qt::Key_AsciiTilde: return 0xC0;
    case Qt::Key_BracketLeft:
    case Qt::Key_BraceLeft: return 0xDB;
    case Qt::Key_Backslash:
    case Qt::Key_Bar: return 0xDC;
    case Qt::Key_BracketRight:
    case Qt::Key_BraceRight: return 0xDD;
    case Qt::Key_Apostrophe:
    case Qt::Key_QuoteDbl: return 0xDE;
    default: return scene::kNoVirtualKey;
    }
}

TTecladoQt::TTecladoQt(QObject* parent) : QObject(parent)
{
    // Filtering at the application lets key events reach the state wherever the focus is; with no
    // application object, no events are tracked.
    if (QCoreApplication* app = QCoreApplication::instance())
        app->installEventFilter(this);
    scene::SetCurrentKeyboard(this);
}

TTecladoQt::~TTecladoQt()
{
    // The current keyboard is cleared only while it is still this object, so a newer keyboard set
    // in the meantime is left in place.
    if (&scene::CurrentKeyboard() == this)
        scene::SetCurrentKeyboard(nullptr);
}

bool TTecladoQt::IsKeyDown(int virtualKey)
{
    // operator[] creates an all-false entry for a key never seen before.
    Estado& e = FTeclas[virtualKey];
    // A key pressed and released between two queries answers true once; the flag is then cleared,
    // so later calls report only whether the key is held.
    const bool resposta = e.Baixa || e.PressionadaDesdeConsulta;
    e.PressionadaDesdeConsulta = false;
    return resposta;
}

bool TTecladoQt::IsKeyDownNow(int virtualKey)
{
    Estado& e = FTeclas[virtualKey];
    // This also consumes a pending press, so a tap missed here is not reported later by IsKeyDown.
    e.PressionadaDesdeConsulta = false;
    return e.Baixa;
}

void TTecladoQt::TeclaPressionada(int virtualKey)
{
    // Keys without a virtual code are dropped instead of being stored under kNoVirtualKey.
    if (virtualKey == scene::kNoVirtualKey)
        return;
    Estado& e = FTeclas[virtualKey];
    e.Baixa = true;
    e.PressionadaDesdeConsulta = true;
}

void TTecladoQt::TeclaSolta(int virtualKey)
{
    if (virtualKey == scene::kNoVirtualKey)
        return;
    // Release leaves PressionadaDesdeConsulta set, so a press not yet queried is still reported
    // once.
    FTeclas[virtualKey].Baixa = false;
}

void TTecladoQt::SoltarTodas()
{
    // Only Baixa is cleared here; presses not yet queried still count once.
    for (auto& [tecla, e] : FTeclas)
        e.Baixa = false;
}

bool TTecladoQt::eventFilter(QObject* objeto, QEvent* evento)
{
    // A key event reaches the filter once for each widget it propagates through; the
    // state is idempotent, so that does no harm.
    switch (evento->type()) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease: {
        auto* k = static_cast<QKeyEvent*>(evento);
        // Auto-repeat presses and releases are skipped, so a held key does not appear to go up
        // between repeats.
        if (k->isAutoRepeat())
            break;
        const int vk = VirtualKeyDeQt(k->key(), k->modifiers());
        if (evento->type() == QEvent::KeyPress)
            TeclaPressionada(vk);
        else
            TeclaSolta(vk);
        break;
    }
    // Releases that happen while another application has the focus never arrive, so every key is
    // let go on deactivation.
    case QEvent::ApplicationDeactivate: SoltarTodas(); break;
    default: break;
    }
    // The event is always passed on; the filter only watches.
    return QObject::eventFilter(objeto, evento);
}
