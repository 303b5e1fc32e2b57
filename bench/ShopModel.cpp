/*
 * Holds the shop size checks, the document numbering kinds and the line amount formulas shared by
 * the generator and the stock-card check. It also derives due dates, and indexes the stock card by
 * item and warehouse. TStockCardWalk replays one pair's lines and keeps a running balance, so it
 * must be restarted before each pair.
 */
#include "bench/ShopModel.h"

#include <algorithm>

TShopSize DemoShopSize() {
  TShopSize s;
  s.items = 300;
  // Passes CheckShopSize, which needs at least 300 × 4 = 1200 stock rows; days and seed keep their
  // defaults.
  s.stockRows = 6000;
  s.customers = 25;
  s.suppliers = 8;
  return s;
}

std::string CheckShopSize(const TShopSize &s) {
  if (s.items < 10 || s.items > 999999) return "--items must lie between 10 and 999999";
  if (s.customers < 1 || s.customers > 1000000) return "--customers must lie between 1 and 1000000";
  if (s.suppliers < 1 || s.suppliers > 100000) return "--suppliers must lie between 1 and 100000";
  if (s.days < 7 || s.days > 3660) return "the history must last between 7 and 3660 days";
  // Every item gets an opening purchase; the history needs room for sales and restocking too.
  const std::int64_t least = std::int64_t(s.items) * 4;
  if (s.stockRows < least) return "--stock-rows must be at least " + std::to_string(least) + " for " +
                                  std::to_string(s.items) + " items";
  if (s.stockRows > 2000000000) return "--stock-rows is too large";
  return {};
}

int NumberingKind(NDocKind kind) {
  switch (kind) {
  case NDocKind::dkBeli: return 2;
  case NDocKind::dkJual: return 1;
  case NDocKind::dkPOS: return 7;
  }
  // Reached only for a value outside the enum.
  return 1;
}

const char *NumberPrefix(NDocKind kind) {
  switch (kind) {
  case NDocKind::dkBeli: return "BL";
  case NDocKind::dkJual: return "JL";
  case NDocKind::dkPOS: return "JP";
  }
  return "";
}

int LevelPrice(int price1, int level) {
  if (level <= 1) return price1;
  const int percent = level == 2 ? 97 : 94;
  // Truncates to whole hundreds: 12345 at level 2 gives 123 × 97 = 11931, so 11900; at level 3 it
  // gives 11500.
  return std::max(100, price1 / 100 * percent / 100 * 100);
}

const std::vector<const char *> &Positions() {
  static const std::vector<const char *> positions = {"Pemilik", "Kepala Toko", "Kasir", "Admin", "Staf Gudang",
                                                      "Sales"};
  return positions;
}

// Prices are whole rupiah and percentages whole numbers, so every amount below is exact in
// ten-thousandths, as the decimal(19,4) columns and the procedures' decimal arithmetic keep it.
TMoney PurchaseDiscount(const TLine &l) { return TMoney(l.price) * MoneyUnit * l.discPercent / 100; }
TMoney PurchaseTax(const TLine &l) {
  return (TMoney(l.price) * MoneyUnit - PurchaseDiscount(l)) * l.taxPercent / 100;
}
TMoney PurchaseCost(const TLine &l) { return TMoney(l.price) * MoneyUnit - PurchaseDiscount(l) + PurchaseTax(l); }
TMoney SaleNet(const TLine &l) {
  // The percent discount is truncated to whole rupiah before scaling: 12345 at 2% takes off 246,
  // leaving 12099.
  return (TMoney(l.price) - TMoney(l.price) * l.discPercent / 100 - l.aux) * MoneyUnit;
}
TMoney SaleCost(const TLine &l, const TDoc &d) { return SaleNet(l) * (100 - d.discPercent) / 100; }
TMoney LineSubtotal(const TLine &l, const TDoc &d) {
  // A purchase counts its tax-inclusive cost; a sale counts its net before the header discount.
  return d.kind == NDocKind::dkBeli ? PurchaseCost(l) * l.qty : SaleNet(l) * l.qty;
}

QDate DueDate(int idtermin, const QDate &from) {
  struct TTerm { int hari, bulan, tahun; };
  static const TTerm terms[] = {{0, 0, 0}, {3, 0, 0}, {7, 0, 0}, {14, 0, 0}, {0, 1, 0}, {0, 3, 0}, {0, 6, 0}, {0, 0, 1}};
  // Clamps out-of-range ids, so 0 acts as term 1 (the same day) and 9 as term 8 (one year); Qt's
  // addMonths keeps 31 January plus one month at the end of February.
  const TTerm &t = terms[std::clamp(idtermin, 1, 8) - 1];
  return from.addYears(t.tahun).addMonths(t.bulan).addDays(t.hari);
}

TStockCardIndex IndexStockCard(const TShop &shop) {
  TStockCardIndex index;
  index.start.assign(std::size_t(shop.Pairs()) + 1, 0);
  // Counting sort, step one: counts per pair are stored one slot to the right, so the running sum
  // turns them into start offsets; counts [2,0,3] give start [0,2,2,5].
  for (const TLine &l : shop.lines) ++index.start[std::size_t(TShop::Pair(l.item, shop.docs[l.doc].idgudang)) + 1];
  for (std::size_t p = 1; p < index.start.size(); ++p) index.start[p] += index.start[p - 1];
  index.lineOf.resize(shop.lines.size());
  std::vector<std::int64_t> fill(index.start.begin(), index.start.end() - 1);
  for (std::size_t i = 0; i < shop.lines.size(); ++i) {
    const TLine &l = shop.lines[i];
    // Filling in line order keeps each pair's lines in booking order.
    index.lineOf[std::size_t(fill[std::size_t(TShop::Pair(l.item, shop.docs[l.doc].idgudang))]++)] = int(i);
  }
  return index;
}

TStockCardRow TStockCardWalk::Next(const TLine &line) {
  const TDoc &doc = m_shop.docs[line.doc];
  TStockCardRow row{};
  row.nourut = ++m_nourut;
  const TMoney qty = TMoney(line.qty) * MoneyUnit;
  if (doc.kind == NDocKind::dkBeli) {
    // sp_kartu_stok_beli: harga_saldo = (balance + qty) x cost price
    row.jenistransaksi = 2;
    row.stokIn = qty;
    row.hargaIn = PurchaseCost(line);
    // The balance is kept scaled by MoneyUnit; the value is the balance after the purchase times
    // this line's cost, not an average.
    row.hargaSaldo = (m_balance / MoneyUnit + line.qty) * row.hargaIn;
    m_balance += qty;
  } else {
    // sp_kartu_stok_jual: harga_saldo = (balance - qty) x net price
    row.jenistransaksi = 1;
    row.stokOut = qty;
    row.hargaOut = SaleCost(line, doc);
    // Valued at this sale's net after the header discount.
    row.hargaSaldo = (m_balance / MoneyUnit - line.qty) * row.hargaOut;
    m_balance -= qty;
  }
  return row;
}
