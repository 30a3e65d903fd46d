/*
 * Fills the table of draggable parts and drives them. PreencherObjs sets up eleven entries,
 * SelecionarParte turns a picked name into an index, and PassoDeArrasto turns each vertical mouse
 * move into one rotation step that keeps Atual within Minimo and Maximo.
 */
#include "PartesMoveis.h"

#include "zunClasses.h"

void PreencherObjs(TabelaObjs& objs)
{
    // Clears all 21 entries first, so entries 11 to 20 stay default-empty.
    objs.fill(Objetos{});
    objs[0] = {"pm1", 0, 105, 0, 5, 0, +1, false};
    for (int i = 1; i <= 8; ++i)
        objs[static_cast<std::size_t>(i)] = {"pe" + std::to_string(i), 0, 110, 0, 10, 1, -1, false};
    objs[9] = {"pt1", 0, 95, 0, 5, 0, +1, false};
    objs[10] = {"pt2", 0, 100, 0, 5, 0, +1, false};
}

std::uint8_t SelecionarParte(const TabelaObjs& objs, const std::string& nome)
{
    std::uint8_t selecionado = kNenhumaParte;
    for (int i = 0; i < NumObjs; ++i)
        if (nome == objs[static_cast<std::size_t>(i)].Nome)
            selecionado = static_cast<std::uint8_t>(i);
    return selecionado;
}

void PassoDeArrasto(Objetos& e, int y, int ultimoY, const AcharObjeto& achar)
{
    // The product is an Integer before it becomes the angle.
    const float angulo = static_cast<float>(static_cast<std::int32_t>(e.Passo * e.Sentido));
    // Take a pe entry (Passo 10, Sentido -1, limits 0..110). Moving up takes Atual from 0 to 10
    // and turns the object by -10 about axis 1. Moving down at Atual 0 does nothing, and an
    // unchanged y does nothing either.
    if (y > ultimoY) {
        TZunObjetoBase* objeto = achar(e.Nome);
        if (objeto && e.Atual > e.Minimo) {
            e.Atual -= e.Passo;
            objeto->Rotacionar(e.Eixo, -angulo);
        }
    }
    if (y < ultimoY) {
        TZunObjetoBase* objeto = achar(e.Nome);
        if (objeto && e.Atual < e.Maximo) {
            e.Atual += e.Passo;
            objeto->Rotacionar(e.Eixo, +angulo);
        }
    }
}
