#pragma once
// Held sales at the till (F7): the sale parked for a customer who comes back, or a held one
// recalled; the F7 key shows how many wait.

class QPushButton;
class TPosSale;
class TTillCheckout;
class TTillLines;
struct TTillWidgets;

// "Pending (n)" on the F7 key while sales are held.
void ShowHeldCount(QPushButton *btnPending);
// F7: the held sales window; the till's lines, the held count and the payment follow what was done.
void OpenHeldSales(const TTillWidgets &ui, TPosSale &sale, TTillLines &lines, TTillCheckout &checkout);
