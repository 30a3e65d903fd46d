// The draggable parts: placed objects the user swings on their hinges by dragging them
// up and down in the 3D view, one step per mouse move, within each part's limits.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>

class TZunObjetoBase;

struct Objetos {
    std::string Nome;
    std::int32_t Atual = 0;
    std::int32_t Maximo = 0;
    std::int32_t Minimo = 0;
    std::int32_t Passo = 0;
    std::uint8_t Eixo = 0;
    std::int32_t Sentido = 0;
    bool Reservado = false;
};

using TabelaObjs = std::array<Objetos, 21>;
inline constexpr int NumObjs = 11;
inline constexpr std::uint8_t kNenhumaParte = 255;

// The eleven parts of the world; the other entries emptied.
void PreencherObjs(TabelaObjs& objs);

// Index of the last of the first NumObjs entries named exactly nome, or kNenhumaParte.
std::uint8_t SelecionarParte(const TabelaObjs& objs, const std::string& nome);

// Finds a placed object by name (nil when there is none).
using AcharObjeto = std::function<TZunObjetoBase*(const std::string& nome)>;

// One mouse move of a drag from ultimoY to y: a step down when the pointer went down, a
// step up when it went up, each within the entry's limits and only when its object exists.
void PassoDeArrasto(Objetos& e, int y, int ultimoY, const AcharObjeto& achar);
