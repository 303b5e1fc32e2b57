#pragma once
// Program-wide settings kept in table `setting`: company identity, one numeric setting, the logo.
// (The document kinds and their numbering are in documents/DocumentKinds.)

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

// Reads the `setting` rows into Company, Numeric and LogoStream.
void LoadSetting();
// Writes Company, Numeric and LogoStream into `setting`.
void SaveSetting();
