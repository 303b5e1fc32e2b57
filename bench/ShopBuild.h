#pragma once
// The two steps of BuildShop: the master rows, then the booked history.

#include "bench/Random.h"
#include "bench/ShopModel.h"

void BuildMasters(TShop &shop, TRandom &rng);
// Books a year of purchases and sales whose lines add up to exactly size.stockRows and sets the
// items' last cost and selling prices.
void BuildHistory(TShop &shop);
