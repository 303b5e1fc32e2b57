/*
 * Builds the master rows of a generated shop (items, customers, suppliers and employees) from one
 * shared random stream. BuildMasters calls the four builders in a fixed order, and each builder
 * draws from the same TRandom in a fixed sequence. Changing the order, or adding a draw anywhere,
 * changes every later value for the same seed. Item popularity and the wholesale flag come from a
 * shuffled rank. The identity numbers and barcodes come from the row's position, not from the
 * stream.
 */
#include "bench/ShopBuild.h"
#include "bench/ShopNames.h"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace {

// Pads with leading zeros to the width, for example padded(42, 6) gives "000042"; a longer number
// is kept whole.
std::string padded(std::int64_t value, int width) {
  std::string s = std::to_string(value);
  return std::string(std::size_t(std::max(0, width - int(s.size()))), '0') + s;
}

// A unique 13-digit EAN with the Indonesian prefix 899 and its check digit.
std::string barcodeOf(int item) {
  // Scrambles the 1-based item number by a constant multiplier modulo 10^9, giving the nine digits
  // after the prefix.
  const std::int64_t body = (std::int64_t(item) + 1) * 7919 % 1000000000;
  std::string code = "899" + padded(body, 9);
  int sum = 0;
  // Uses EAN-13 weights 1 and 3 on alternating digits; a sum of 47 gives the check digit (10 - 7)
  // % 10 = 3, and a sum ending in 0 gives 0.
  for (int i = 0; i < 12; ++i) sum += (code[std::size_t(i)] - '0') * (i % 2 ? 3 : 1);
  code.push_back(char('0' + (10 - sum % 10) % 10));
  return code;
}

// Unique 16-digit identity numbers: a region code and a scrambled serial.
std::string identityNumber(const char *region, int serial) {
  // A four-character region and twelve scrambled digits make the sixteen digits.
  return region + padded((std::int64_t(serial) + 1) * 104729 % 1000000000000, 12);
}

// Rounds to the nearest hundred with a floor of 100, so 1249.9 gives 1200 and 40 gives 100.
int roundTo100(double rupiah) { return std::max(100, int(std::lround(rupiah / 100.0)) * 100); }

void buildItems(TShop &shop, TRandom &rng) {
  const auto &categories = ShopCategories();
  const int n = shop.size.items;
  shop.items.resize(std::size_t(n));
  std::vector<int> rank(static_cast<std::size_t>(n));
  std::iota(rank.begin(), rank.end(), 0);
  // Fisher-Yates shuffle: every item gets a distinct rank in 0..n-1, so popularity does not follow
  // the item number.
  for (int i = n - 1; i > 0; --i) std::swap(rank[std::size_t(i)], rank[rng.Below(std::uint32_t(i + 1))]);
  for (int i = 0; i < n; ++i) {
    TItem &item = shop.items[std::size_t(i)];
    const int c = int(rng.Below(std::uint32_t(categories.size())));
    const TCategoryDef &cat = categories[std::size_t(c)];
    const TProductDef &prod = cat.products[rng.Below(std::uint32_t(cat.products.size()))];
    item.kode = "BRG" + padded(i + 1, 6);
    item.barcode = barcodeOf(i);
    item.nama = std::string(prod.noun) + " " + BrandName(rng) + " " +
                cat.variants[rng.Below(std::uint32_t(cat.variants.size()))] + " " +
                cat.sizes[rng.Below(std::uint32_t(cat.sizes.size()))];
    // Keeps the name within 50 characters.
    if (item.nama.size() > 50) item.nama.resize(50);
    item.idkategori = c + 1;
    item.idsatuan = UnitId(prod.unit);
    item.caseQty = prod.caseQty;
    // Items 2, 7, 12 and so on, exactly one in five, get the case as a second unit.
    if (i % 5 == 2) {  // a fifth of the items is also sold and bought by the case
      item.idsatuanKonv = UnitId(prod.caseUnit);
      item.jumlahKonv = prod.caseQty;
    }
    // Draws the cost log-uniformly between the product's bounds, so cheap goods are as common per
    // decade as dear ones; a draw of 0.5 between 1000 and 100000 gives 10000.
    item.baseCost = roundTo100(std::exp(std::log(double(prod.minCost)) +
                                        rng.Uniform() * (std::log(double(prod.maxCost)) - std::log(double(prod.minCost)))));
    item.inflationPermille = rng.Between(0, 120);
    item.marginPermille = rng.Between(80, 300);
    item.taxed = rng.Chance(0.3);
    item.idsupplier = int(rng.Below(std::uint32_t(shop.size.suppliers))) + 1;
    // A few best sellers and a long tail; the wholesale room keeps the better-selling third.
    const int r = rank[std::size_t(i)];
    // Rank 0 gives 5^-0.75 ≈ 0.30 and rank 95 gives 100^-0.75 ≈ 0.032.
    item.popularity = 1.0 / std::pow(double(r) + 5.0, 0.75);
    // With 300 items, ranks 0..89 (90 items) are stocked in the wholesale room.
    item.inGrosir = r < n * 3 / 10;
  }
}

void buildCustomers(TShop &shop, TRandom &rng) {
  shop.customers.resize(std::size_t(shop.size.customers));
  for (std::size_t i = 0; i < shop.customers.size(); ++i) {
    TCustomer &c = shop.customers[i];
    const TPerson p = PersonName(rng);
    c.nama = p.nama;
    c.female = p.female;
    c.noktp = identityNumber("3273", int(i));
    c.alamat = StreetAddress(rng);
    c.telp = MobileNumber(rng);
    c.pekerjaan = Occupation(rng);
    const double r = rng.Uniform();
    // About 70% of customers buy at price level 1, 20% at level 2 and 10% at level 3.
    c.idharga = r < 0.7 ? 1 : r < 0.9 ? 2 : 3;
  }
}

void buildSuppliers(TShop &shop, TRandom &rng) {
  shop.suppliers.resize(std::size_t(shop.size.suppliers));
  for (TSupplier &s : shop.suppliers) {
    s.nama = CompanyName(rng);
    s.alamat = StreetAddress(rng);
    s.penanggungjawab = PersonName(rng).nama;
    s.hp = MobileNumber(rng);
    s.telp = PhoneNumber(rng);
    s.fax = PhoneNumber(rng);
    // The credit limit is a whole number of millions of rupiah, from 5 to 100 million.
    s.maxpiutang = std::int64_t(rng.Between(5, 100)) * 1000000;
  }
}

void buildEmployees(TShop &shop, TRandom &rng) {
  // Positions of the staff: owner, head of the shop, two cashiers, admin, two store men, two salesmen.
  const int positions[] = {1, 2, 3, 3, 4, 5, 5, 6, 6};
  static const char *const bloodTypes[] = {"A", "B", "AB", "O"};
  static const char *const birthPlaces[] = {"Bandung", "Garut", "Cirebon", "Bogor", "Jakarta", "Solo"};
  int serial = 0;
  for (int position : positions) {
    TEmployee e;
    const TPerson p = PersonName(rng);
    e.nama = p.nama;
    e.female = p.female;
    e.nik = "K" + padded(serial + 1, 4);
    e.noktp = identityNumber("3174", serial);
    e.alamat = StreetAddress(rng);
    e.telp = MobileNumber(rng);
    e.idjabatan = position;
    e.tptlahir = rng.Pick(birthPlaces);
    // Days stop at 28 so every month gives a valid date.
    e.tgllahir = QDate(rng.Between(1970, 2002), rng.Between(1, 12), rng.Between(1, 28));
    e.goldarah = rng.Pick(bloodTypes);
    shop.employees.push_back(e);
    ++serial;
  }
}

}  // namespace

void BuildMasters(TShop &shop, TRandom &rng) {
  buildItems(shop, rng);
  buildCustomers(shop, rng);
  buildSuppliers(shop, rng);
  buildEmployees(shop, rng);
}
