#pragma once
// Program-wide settings kept in table `setting` (company identity, one numeric setting, the logo)
// and the document kinds with their numbering rows and printed templates.

#include <QByteArray>
#include <QString>
#include <array>

class TOvDB;

// The names without their prefix are the keys in storage ("Nama", "Alamat", ...).
enum class NCompany { cpNama, cpAlamat, cpTelp, cpFax, cpPimpinan };
enum class NNumeric { snNoNota };

// A fixed array indexed by one of the enumerations above.
template <typename E, typename T, std::size_t N>
class TEnumArray {
public:
  T &operator[](E e) { return m_items[std::size_t(e)]; }
  const T &operator[](E e) const { return m_items[std::size_t(e)]; }
  void Fill(const T &value) { m_items.fill(value); }
  static constexpr std::size_t Count = N;
private:
  std::array<T, N> m_items{};
};

extern TEnumArray<NCompany, QString, 5> Company;
extern TEnumArray<NNumeric, double, 1> Numeric;
// The company logo (JPEG bytes); empty when no logo is stored.
extern QByteArray LogoStream;

// The document kinds, indexed 1 to 7. The same index selects the printed template.
enum NDocumentKind {
  dkJual = 1, dkBeli, dkPenyesuaian, dkMutasi, dkReturJual, dkReturBeli, dkPenjualanPOS
};
constexpr int DocumentKindCount = 7;

struct TDocumentKind {
  const char *tabel;     // the numbering row's name, argument of sp_kode
  const char *prefix;
  const char *nota;      // the printed template
};
// The kind with index 1..7.
const TDocumentKind &DocumentKind(int kind);

// Reads the `setting` rows into Company, Numeric and LogoStream.
void LoadSetting();
// Writes Company, Numeric and LogoStream into `setting`.
void SaveSetting();
// Makes sure `tempnomor` has the row of every document kind; existing counters are kept.
// db: the connection to use, the shared one when null.
void InitTempNomor(TOvDB *db = nullptr);
// Issues the next number of a document kind through sp_kode, e.g. "JL0000001"; empty when the
// kind has no numbering row. db: the connection to use, the shared one when null.
QString NewDocumentNumber(int kind, TOvDB *db = nullptr);
