/*
 * Supplies the fixed reference data of a generated shop and random text for its people and firms.
 * Units and categories, the latter holding product templates, variants and sizes, are
 * function-local statics built on first call and returned by reference; their position plus one
 * serves as their id. The generators take every choice from the caller's TRandom through Pick,
 * Chance, Between and Below, reading file-local word arrays and keeping no state of their own.
 */
#include "bench/ShopNames.h"

#include <cstring>

// Fifteen units whose order fixes idsatuan as index plus one, so inserting or reordering an entry
// renumbers every unit id derived from this table.
const std::vector<TUnitDef> &ShopUnits() {
  static const std::vector<TUnitDef> units = {
    {"PCS", "Pcs"},    {"BKS", "Bungkus"}, {"BTL", "Botol"}, {"KLG", "Kaleng"}, {"SCT", "Sachet"},
    {"KG", "Kilogram"}, {"LTR", "Liter"},  {"PAK", "Pak"},   {"DUS", "Dus"},    {"BOX", "Box"},
    {"LSN", "Lusin"},  {"KRG", "Karung"},  {"RTG", "Renteng"}, {"TUB", "Tube"}, {"BAL", "Bal"},
  };
  return units;
}

// Linear search by exact strcmp match, returning the position plus one; for example "KG" sits at
// index 5 and yields 6. An unknown code falls back to 1, the first unit, without any error. kode
// must be a valid NUL-terminated string.
int UnitId(const char *kode) {
  const auto &units = ShopUnits();
  for (std::size_t i = 0; i < units.size(); ++i)
    if (std::strcmp(units[i].kode, kode) == 0) return int(i) + 1;
  return 1;
}

// Each category holds a code, a name, product templates, variants and sizes. Every template gives
// base unit code, case unit code, base units per case, and the minimum and maximum purchase cost
// of one base unit. Every unit code used in these templates appears in ShopUnits. As with units,
// idkategori is the position plus one, so order matters.
const std::vector<TCategoryDef> &ShopCategories() {
  static const std::vector<TCategoryDef> categories = {
    {"SMB", "Sembako",
     {{"Beras", "KG", "KRG", 25, 11000, 16000}, {"Gula Pasir", "KG", "KRG", 50, 14000, 17000},
      {"Tepung Terigu", "KG", "DUS", 12, 9000, 13000}, {"Minyak Goreng", "BTL", "DUS", 12, 15000, 38000},
      {"Garam Dapur", "BKS", "BAL", 20, 2000, 5000}, {"Kacang Hijau", "KG", "KRG", 25, 18000, 26000},
      {"Telur Ayam", "KG", "BOX", 15, 24000, 30000}},
     {"Premium", "Super", "Medium", "Pilihan", "Lokal"}, {"1 kg", "2 kg", "5 kg", "500 g", "1 L", "2 L"}},
    {"MIE", "Mi Instan",
     {{"Mi Goreng", "BKS", "DUS", 40, 2400, 3600}, {"Mi Kuah", "BKS", "DUS", 40, 2300, 3400},
      {"Mi Cup", "PCS", "DUS", 24, 4500, 7500}, {"Bihun Instan", "BKS", "DUS", 40, 2200, 3200}},
     {"Ayam Bawang", "Soto", "Kari Ayam", "Rendang", "Pedas", "Original", "Jumbo"}, {"70 g", "80 g", "85 g", "120 g"}},
    {"SNK", "Makanan Ringan",
     {{"Keripik Singkong", "BKS", "BAL", 10, 4000, 12000}, {"Biskuit", "BKS", "DUS", 24, 3000, 15000},
      {"Wafer", "BKS", "DUS", 24, 2000, 9000}, {"Kacang Goreng", "BKS", "BAL", 10, 5000, 14000},
      {"Cokelat Batang", "PCS", "BOX", 24, 4000, 18000}, {"Permen", "BKS", "BOX", 12, 2500, 8000}},
     {"Original", "Balado", "Keju", "Cokelat", "Jagung Bakar", "Rumput Laut", "Susu"}, {"40 g", "75 g", "140 g", "250 g"}},
    {"MNM", "Minuman",
     {{"Air Mineral", "BTL", "DUS", 24, 2000, 4500}, {"Teh Botol", "BTL", "DUS", 24, 3000, 5500},
      {"Kopi Bubuk", "BKS", "RTG", 10, 1200, 30000}, {"Teh Celup", "BOX", "DUS", 24, 5000, 12000},
      {"Sirup", "BTL", "DUS", 12, 14000, 28000}, {"Minuman Serbuk", "SCT", "RTG", 10, 900, 2500},
      {"Minuman Kaleng", "KLG", "DUS", 24, 5000, 9000}},
     {"Melati", "Jeruk", "Leci", "Mangga", "Original", "Kopi Susu", "Gula Aren"}, {"330 ml", "600 ml", "1,5 L", "25 g", "200 g"}},
    {"SSU", "Susu",
     {{"Susu Kental Manis", "KLG", "DUS", 48, 9000, 13000}, {"Susu UHT", "PCS", "DUS", 24, 4500, 18000},
      {"Susu Bubuk", "BOX", "DUS", 12, 35000, 120000}, {"Yogurt", "BTL", "DUS", 12, 6000, 12000}},
     {"Cokelat", "Vanila", "Stroberi", "Full Cream", "Rendah Lemak"}, {"125 ml", "200 ml", "1 L", "370 g", "400 g"}},
    {"BMB", "Bumbu Dapur",
     {{"Kecap Manis", "BTL", "DUS", 24, 5000, 22000}, {"Saus Sambal", "BTL", "DUS", 24, 4500, 16000},
      {"Penyedap Rasa", "SCT", "RTG", 12, 500, 1500}, {"Bumbu Instan", "BKS", "DUS", 48, 2500, 6000},
      {"Terasi", "PCS", "PAK", 10, 1000, 4000}, {"Merica Bubuk", "SCT", "RTG", 12, 800, 2000}},
     {"Pedas", "Manis", "Original", "Ekstra", "Nasi Goreng", "Opor", "Rendang"}, {"10 g", "135 ml", "275 ml", "600 ml"}},
    {"ROT", "Roti & Kue",
     {{"Roti Tawar", "BKS", "PAK", 5, 12000, 19000}, {"Roti Isi", "PCS", "BOX", 10, 3500, 7000},
      {"Bolu", "PCS", "BOX", 4, 15000, 45000}, {"Kue Kering", "BOX", "DUS", 12, 25000, 70000}},
     {"Cokelat", "Keju", "Pandan", "Kismis", "Srikaya"}, {"200 g", "400 g", "500 g"}},
    {"BKU", "Makanan Beku",
     {{"Nugget Ayam", "BKS", "DUS", 12, 22000, 48000}, {"Sosis", "BKS", "DUS", 12, 18000, 42000},
      {"Bakso", "BKS", "DUS", 10, 20000, 45000}, {"Kentang Goreng", "BKS", "DUS", 10, 18000, 36000},
      {"Es Krim", "PCS", "BOX", 24, 3000, 15000}},
     {"Original", "Keju", "Sapi", "Ayam", "Pedas"}, {"250 g", "500 g", "1 kg"}},
    {"PRW", "Perawatan Diri",
     {{"Sabun Mandi", "PCS", "DUS", 72, 2800, 6500}, {"Sampo", "BTL", "DUS", 24, 12000, 35000},
      {"Sampo Sachet", "SCT", "RTG", 12, 700, 1200}, {"Pasta Gigi", "TUB", "BOX", 12, 6000, 18000},
      {"Sikat Gigi", "PCS", "LSN", 12, 4000, 15000}, {"Deodoran", "BTL", "BOX", 12, 14000, 30000},
      {"Minyak Rambut", "BTL", "BOX", 12, 8000, 22000}},
     {"Lavender", "Mawar", "Mint", "Lemon", "Herbal", "Sensitif", "Antiketombe"}, {"90 g", "170 ml", "340 ml", "10 ml", "190 g"}},
    {"KBR", "Kebersihan Rumah",
     {{"Sabun Cuci Piring", "BKS", "DUS", 24, 3500, 16000}, {"Deterjen Bubuk", "BKS", "DUS", 24, 4500, 25000},
      {"Pewangi Pakaian", "BKS", "DUS", 24, 4000, 22000}, {"Pembersih Lantai", "BTL", "DUS", 12, 8000, 24000},
      {"Tisu", "PAK", "BAL", 10, 6000, 18000}, {"Kantong Plastik", "PAK", "BAL", 20, 5000, 15000}},
     {"Jeruk Nipis", "Lemon", "Lavender", "Pinus", "Bunga Segar", "Apel"}, {"400 ml", "800 g", "1 L", "1,8 kg"}},
    {"OBT", "Obat & Kesehatan",
     {{"Obat Flu", "PCS", "BOX", 10, 2500, 9000}, {"Minyak Kayu Putih", "BTL", "BOX", 12, 9000, 35000},
      {"Plester Luka", "BOX", "DUS", 20, 5000, 15000}, {"Vitamin C", "PCS", "BOX", 10, 3000, 12000},
      {"Obat Maag", "PCS", "BOX", 12, 1500, 7000}},
     {"Anak", "Dewasa", "Ekstra", "Herbal"}, {"4 tablet", "30 ml", "60 ml", "10 lembar"}},
    {"ATK", "Alat Tulis",
     {{"Buku Tulis", "PCS", "PAK", 10, 2500, 8000}, {"Pulpen", "PCS", "BOX", 12, 1500, 5000},
      {"Pensil", "PCS", "BOX", 12, 1000, 4000}, {"Penghapus", "PCS", "BOX", 30, 500, 2500},
      {"Lakban", "PCS", "DUS", 36, 6000, 15000}},
     {"Hitam", "Biru", "Merah", "2B", "HB", "Bergaris"}, {"38 lembar", "58 lembar", "0,5 mm", "48 mm"}},
    {"BYI", "Perlengkapan Bayi",
     {{"Popok Bayi", "PAK", "BAL", 4, 25000, 95000}, {"Tisu Basah", "PAK", "DUS", 24, 6000, 18000},
      {"Bedak Bayi", "BTL", "DUS", 24, 7000, 20000}, {"Minyak Telon", "BTL", "DUS", 24, 10000, 32000},
      {"Bubur Bayi", "BOX", "DUS", 24, 12000, 25000}},
     {"S", "M", "L", "XL", "Original", "Beras Merah", "Pisang"}, {"50 g", "60 ml", "100 ml", "120 g", "isi 20"}},
  };
  return categories;
}

namespace {

// BrandName joins one head with one tail, giving at most 20 × 16 = 320 brand texts.
const char *const BrandHeads[] = {"Mitra", "Jaya", "Prima", "Mulia", "Sinar", "Cahaya", "Bintang", "Sumber",
                                  "Maju", "Nusa", "Indah", "Abadi", "Sentosa", "Makmur", "Lestari", "Karya",
                                  "Tunas", "Surya", "Citra", "Putra"};
const char *const BrandTails[] = {"rasa", "segar", "alam", "murni", "wangi", "sehat", "bersih", "lezat",
                                  "harum", "ceria", "kita", "mas", "sari", "jaya", "raya", "tama"};
// PersonName picks from this list or FemaleNames according to a single coin flip.
const char *const MaleNames[] = {"Agus", "Budi", "Joko", "Rudi", "Hendra", "Andi", "Bambang", "Dedi", "Eko",
                                 "Fajar", "Gunawan", "Hadi", "Irfan", "Kurniawan", "Lukman", "Made", "Nyoman",
                                 "Rizky", "Slamet", "Teguh", "Wahyu", "Yusuf"};
const char *const FemaleNames[] = {"Siti", "Dewi", "Sri", "Rina", "Ani", "Lestari", "Fitri", "Ayu", "Indah",
                                   "Kartika", "Lina", "Maya", "Nur", "Putri", "Ratna", "Sari", "Tuti", "Wulan",
                                   "Yuni", "Endang"};
// PersonName appends one of these after the given name and a space.
const char *const FamilyNames[] = {"Santoso", "Wijaya", "Saputra", "Hidayat", "Setiawan", "Pratama",
                                   "Nugroho", "Susanto", "Kusuma", "Hartono", "Gunadi", "Halim", "Siregar",
                                   "Nasution", "Simanjuntak", "Lubis", "Tanjung", "Harahap", "Wibowo",
                                   "Purnomo", "Rahman", "Firmansyah", "Suryadi", "Utomo"};
// StreetAddress combines a street from this list with a house number and one of the Cities.
const char *const Streets[] = {"Merdeka", "Sudirman", "Diponegoro", "Gatot Subroto", "Ahmad Yani", "Pahlawan",
                               "Veteran", "Kartini", "Gajah Mada", "Hayam Wuruk", "Pemuda", "Cendrawasih",
                               "Kenanga", "Melati", "Mawar", "Anggrek", "Flamboyan", "Pattimura", "Imam Bonjol",
                               "Teuku Umar", "Hasanuddin", "Mangga Dua", "Raya Bogor", "Siliwangi"};
const char *const Cities[] = {"Jakarta", "Bandung", "Surabaya", "Semarang", "Yogyakarta", "Malang", "Medan",
                              "Makassar", "Denpasar", "Bogor", "Bekasi", "Tangerang", "Depok", "Solo",
                              "Palembang", "Pekanbaru", "Balikpapan", "Cirebon"};
const char *const Occupations[] = {"Wiraswasta", "Pegawai Swasta", "PNS", "Pedagang", "Guru", "Ibu Rumah Tangga",
                                   "Petani", "Karyawan", "Pemilik Warung", "Pengusaha Katering", "Mahasiswa"};
// PT and CV each appear twice, so they are two of the five entries Pick can return, against one
// for UD.
const char *const CompanyForms[] = {"PT", "CV", "UD", "PT", "CV"};
// All twenty words are distinct, which lets CompanyName's redraw loop always find a second word
// different from the first.
const char *const CompanyWords[] = {"Sumber", "Makmur", "Abadi", "Sentosa", "Jaya", "Mandiri", "Sejahtera",
                                    "Utama", "Perkasa", "Nusantara", "Lancar", "Berkah", "Agung", "Sukses",
                                    "Mitra", "Distribusi", "Niaga", "Pangan", "Sinar", "Terang"};

}  // namespace

// Pick returns a const char *, so the head is wrapped in std::string first; adding two raw
// pointers would not concatenate. No space is inserted, so head and tail form one word.
std::string BrandName(TRandom &rng) { return std::string(rng.Pick(BrandHeads)) + rng.Pick(BrandTails); }

// One Chance(0.5) draw decides both which given-name list is used and the returned flag, so the
// flag always matches the list the name came from. The result is "Given Family".
TPerson PersonName(TRandom &rng) {
  const bool female = rng.Chance(0.5);
  std::string nama = female ? rng.Pick(FemaleNames) : rng.Pick(MaleNames);
  nama += ' ';
  nama += rng.Pick(FamilyNames);
  return {nama, female};
}

// Builds "Jl. <street> No. <n>, <city>", with n drawn by Between(1, 250).
std::string StreetAddress(TRandom &rng) {
  return std::string("Jl. ") + rng.Pick(Streets) + " No. " + std::to_string(rng.Between(1, 250)) + ", " +
         rng.Pick(Cities);
}

// The first digit is '1' plus Below(9), which keeps it from being '0' as long as Below stays under
// its bound. Later digits come from Below(10). A length of 1 or less still returns one digit,
// because the loop never runs.
std::string DigitString(TRandom &rng, int length) {
  std::string s(1, char('1' + rng.Below(9)));
  while (int(s.size()) < length) s.push_back(char('0' + rng.Below(10)));
  return s;
}

// "08" followed by a two-digit number from Between(11, 99) and eight more digits, giving twelve
// characters when that number has two digits.
std::string MobileNumber(TRandom &rng) { return "08" + std::to_string(rng.Between(11, 99)) + DigitString(rng, 8); }
// A leading "0", an area code from Between(21, 779) that has two or three digits, a dash, and
// seven digits, for example "021-1234567".
std::string PhoneNumber(TRandom &rng) { return "0" + std::to_string(rng.Between(21, 779)) + "-" + DigitString(rng, 7); }

// The second word is redrawn until it differs from the first, comparing string contents, so a name
// never repeats a word. The form is picked after both words.
std::string CompanyName(TRandom &rng) {
  std::string a = rng.Pick(CompanyWords), b = rng.Pick(CompanyWords);
  while (b == a) b = rng.Pick(CompanyWords);
  return std::string(rng.Pick(CompanyForms)) + " " + a + " " + b;
}

// A direct pick from the occupation list, converted to std::string.
std::string Occupation(TRandom &rng) { return rng.Pick(Occupations); }
