#pragma once
// The words a generated shop is made of: units, categories with their products, and the names,
// addresses and phone numbers of customers, suppliers and employees.

#include "bench/Random.h"

#include <string>
#include <vector>

struct TUnitDef {
  const char *kode;
  const char *satuan;
};
// The units in `satuan` order: idsatuan is the position + 1.
const std::vector<TUnitDef> &ShopUnits();
int UnitId(const char *kode);

struct TProductDef {
  const char *noun;
  const char *unit;       // base unit (kode)
  const char *caseUnit;   // second unit of the items that carry a conversion
  int caseQty;            // base units in one case unit
  int minCost, maxCost;   // purchase price range of one base unit, rupiah
};
struct TCategoryDef {
  const char *kode;
  const char *kategori;
  std::vector<TProductDef> products;
  std::vector<const char *> variants;
  std::vector<const char *> sizes;
};
// The categories in `kategori` order: idkategori is the position + 1.
const std::vector<TCategoryDef> &ShopCategories();

// An invented brand ("Mitrarasa").
std::string BrandName(TRandom &rng);
struct TPerson {
  std::string nama;
  bool female;
};
TPerson PersonName(TRandom &rng);
std::string StreetAddress(TRandom &rng);
std::string MobileNumber(TRandom &rng);
std::string PhoneNumber(TRandom &rng);
std::string CompanyName(TRandom &rng);
std::string Occupation(TRandom &rng);
// Digits only, of the given length, not starting with 0.
std::string DigitString(TRandom &rng, int length);
