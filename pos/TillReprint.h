#pragma once
// Receipts printed again at the till.

struct TTillWidgets;

// F8: a receipt of today chosen from the list, printed as a copy.
void ReprintReceipt(const TTillWidgets &ui);
// Ctrl+Shift+F12: the receipt's layout in the designer, on a sale picked from the list (not for
// cashiers).
void DesignReceipt(const TTillWidgets &ui);
