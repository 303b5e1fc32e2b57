#include "app/Openers.h"

#include "app/MenuUtamaUnit.h"

// One line per screen: the ribbon action and the opener of its window.
void RegisterOpeners() {
}
