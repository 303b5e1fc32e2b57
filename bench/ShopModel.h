#pragma once
// The generated shop held in memory: master rows, and a history of purchases, sales invoices and
// POS sales in the order they were booked. Stock-card rows are not stored: they follow from the
// lines in booking order exactly as the stock-card procedures write them (see StockCardRows).

#include "bench/SqlText.h"

#include <QDate>
#include <array>
#include <cstdint>
#include <string>
#include <vector>

struct TShopSize {
  int items = 50000;
  std::int64_t stockRows = 5000000;  // rows of kartu_stok = document lines
  int customers = 200;
  int suppliers = 50;
  std::uint64_t seed = 1;
  QDate until;     // the last day of the history (today when not valid)
  int days = 365;  // length of the history
};
// A few hundred items, for a newcomer who wants to try the cashier screen.
TShopSize DemoShopSize();
// Empty when the size can be generated, else why not.
std::string CheckShopSize(const TShopSize &size);

enum class NDocKind : std::uint8_t { dkBeli, dkJual, dkPOS };
constexpr int DocKindCount = 3;
// The numbering kind of TypeUnit (dkBeli -> 2 "Beli", dkJual -> 1 "Jual", dkPOS -> 7 "PenjualanPOS").
int NumberingKind(NDocKind kind);
const char *NumberPrefix(NDocKind kind);

constexpr int GudangToko = 1;     // the shop floor: every item, every POS sale
constexpr int GudangGrosir = 2;   // the wholesale store room: the popular items
constexpr int UserAdmin = 1, UserKasir = 2;  // the seeded users

struct TItem {
  std::string kode, barcode, nama;
  int idkategori = 0, idsatuan = 0;
  int idsatuanKonv = 0, jumlahKonv = 0;  // the second unit, 0 when the item has none
  int caseQty = 1;                        // base units a supplier packs together
  int baseCost = 0;                       // purchase price at the start of the history, rupiah
  int inflationPermille = 0, marginPermille = 0;
  bool taxed = false, inGrosir = false;
  int idsupplier = 1;
  double popularity = 0;
  // After the history: the last purchase's cost price and level-1 selling price.
  std::int64_t hargapokok = 0;
  int price1 = 0;
};
// Selling price of a price level derived from the level-1 price.
int LevelPrice(int price1, int level);

struct TCustomer {
  std::string noktp, nama, alamat, telp, pekerjaan;
  bool female = false;
  int idharga = 1;
};
struct TSupplier {
  std::string nama, alamat, penanggungjawab, hp, telp, fax;
  std::int64_t maxpiutang = 0;  // rupiah
};
struct TEmployee {
  std::string nik, noktp, nama, alamat, telp, tptlahir, goldarah;
  bool female = false;
  int idjabatan = 0;
  QDate tgllahir;
};
const std::vector<const char *> &Positions();  // jabatan, id = position + 1

struct TDoc {
  NDocKind kind = NDocKind::dkJual;
  std::uint8_t idgudang = 1, idtermin = 1;
  std::uint8_t discPercent = 0;  // sales invoice: header discount %; POS: note discount as % of the subtotal
  int number = 0;                // counter of its kind, 1-based within this history
  int day = 0, second = 0;       // booking time: day of the history and second of that day
  int partner = 0;               // idsupplier or idpelanggan
  int idkaryawan = 0, iduser = 0;
  int firstLine = 0, lineCount = 0;
  TMoney subtotal = 0, disknilai = 0;
};
struct TLine {
  int doc = 0, item = 0, qty = 0;
  int price = 0;     // purchase: hargabeli; sale: hargajual (rupiah)
  int aux = 0;       // purchase: hargajual (new level-1 price); sale: disknilai per unit
  int oldPrice = 0;  // purchase: hargajual_lama
  std::uint8_t discPercent = 0, taxPercent = 0;
  std::uint16_t nourut = 0;
};

// Line amounts as the entry screens and the procedures compute them.
TMoney PurchaseDiscount(const TLine &l);   // disknominal
TMoney PurchaseTax(const TLine &l);        // pajaknominal
TMoney PurchaseCost(const TLine &l);       // hargabeli - disknominal + pajaknominal
TMoney SaleNet(const TLine &l);            // hargajual - diskpersen% - disknilai
TMoney SaleCost(const TLine &l, const TDoc &d);  // net after the header discount: harga_out
TMoney LineSubtotal(const TLine &l, const TDoc &d);
// Due date of a payment term counted from a date (the seeded terms 1..8).
QDate DueDate(int idtermin, const QDate &from);

struct TShop {
  TShopSize size;
  QDate firstDay;
  std::vector<TItem> items;
  std::vector<TCustomer> customers;  // idpelanggan = position + 2 (1 is the walk-in customer)
  std::vector<TSupplier> suppliers;  // idsupplier = position + 1
  std::vector<TEmployee> employees;  // idkaryawan = position + 1
  std::vector<TDoc> docs;            // in booking order
  std::vector<TLine> lines;          // grouped by document, in the documents' order
  std::array<std::vector<int>, DocKindCount> byKind;  // document indices of each kind, in number order
  std::array<std::int64_t, DocKindCount> numberBase{};  // tempnomor.noakhir before the history

  QDate Date(int day) const { return firstDay.addDays(day); }
  std::int64_t DocNumber(const TDoc &d) const { return numberBase[int(d.kind)] + d.number; }
  std::string DocNumberText(const TDoc &d) const { return DocumentNumberText(NumberPrefix(d.kind), DocNumber(d)); }
  int Pairs() const { return int(items.size()) * 2; }
  static int Pair(int item, int idgudang) { return item * 2 + idgudang - 1; }
};

// Builds the whole shop; deterministic for a size (seed and last day included).
TShop BuildShop(const TShopSize &size);

// The stock card by item and warehouse (kartu_stok primary-key order): the lines of pair p are
// lineOf[start[p] .. start[p+1]) in booking order.
struct TStockCardIndex {
  std::vector<std::int64_t> start;
  std::vector<int> lineOf;
};
TStockCardIndex IndexStockCard(const TShop &shop);

struct TStockCardRow {
  int nourut;
  TMoney stokIn, hargaIn, stokOut, hargaOut, hargaSaldo;
  int jenistransaksi;
};
// Walks the rows of one item and warehouse in order, keeping the balance as the procedures do.
class TStockCardWalk {
public:
  explicit TStockCardWalk(const TShop &shop) : m_shop(shop) {}
  void Restart() { m_nourut = 0; m_balance = 0; }
  TStockCardRow Next(const TLine &line);
  TMoney Balance() const { return m_balance; }
private:
  const TShop &m_shop;
  int m_nourut = 0;
  TMoney m_balance = 0;
};
