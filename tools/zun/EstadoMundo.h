// The loaded world as JSON: what `zun load --state` prints.
#pragma once

#include <nlohmann/json.hpp>

class TZunGerente;

nlohmann::json EstadoMundo(TZunGerente& gerente);
