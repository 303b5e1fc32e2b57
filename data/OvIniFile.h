#pragma once
// A plain INI file read and written byte for byte: values are raw bytes (the scrambled password
// of setting.ini is not valid text), sections and keys keep their order, other sections survive.

#include <QByteArray>
#include <QString>
#include <utility>
#include <vector>

class TIniFile {
public:
  explicit TIniFile(const QString &fileName);
  bool Exists() const;
  QByteArray ReadBytes(const QString &section, const QString &key, const QByteArray &def = {}) const;
  QString ReadString(const QString &section, const QString &key, const QString &def = {}) const;
  int ReadInteger(const QString &section, const QString &key, int def) const;
  void WriteBytes(const QString &section, const QString &key, const QByteArray &value);
  void WriteString(const QString &section, const QString &key, const QString &value);
  void WriteInteger(const QString &section, const QString &key, int value);
  // Writes the file, readable and writable by its owner only (setting.ini holds the server
  // password); raises EOvError when it cannot be written.
  void UpdateFile();

private:
  struct TSection {
    QByteArray name;
    std::vector<std::pair<QByteArray, QByteArray>> entries;
  };
  const TSection *find(const QString &section) const;
  QString m_fileName;
  std::vector<TSection> m_sections;
};
