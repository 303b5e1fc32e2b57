#pragma once
// The rows of a generated shop, table by table, as the program itself would have stored them:
// master rows as the master screens save them, document headers and lines as the entry screens
// save them, and stock-card rows as the stock-card procedures append them. Each table comes in
// chunks that write their rows in primary-key order.

#include "bench/BulkLoader.h"
#include "bench/ShopModel.h"

#include <vector>

// The chunks refer to shop and card, which must outlive the load.
std::vector<TLoadChunk> ShopLoadChunks(const TShop &shop, const TStockCardIndex &card);
