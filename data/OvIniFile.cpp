/*
 * Reads an INI file into memory once, answers reads from that copy and writes everything back only
 * when UpdateFile is called. Sections and their key/value pairs are kept as bytes in file order.
 * Section and key lookups ignore case and take the first match, so a repeated section or key is
 * kept and written back but never read or changed.
 */
#include "data/OvIniFile.h"

#include "data/OvFunctions.h"

#include <QFile>
#include <QSaveFile>

TIniFile::TIniFile(const QString &fileName) : m_fileName(fileName) {
  QFile f(fileName);
  // A missing or unreadable file leaves no sections, so every read returns its default.
  if (!f.open(QIODevice::ReadOnly)) return;
  const QByteArray all = f.readAll();
  for (QByteArray line : all.split('\n')) {
    if (line.endsWith('\r')) line.chop(1);
    QByteArray trimmed = line.trimmed();
    if (trimmed.isEmpty() || trimmed.startsWith(';')) continue;
    if (trimmed.startsWith('[') && trimmed.endsWith(']')) {
      m_sections.push_back({trimmed.mid(1, trimmed.size() - 2), {}});
      continue;
    }
    int eq = line.indexOf('=');
    // Lines without '=' and pairs before the first section header are dropped, so UpdateFile does
    // not write them back.
    if (eq < 0 || m_sections.empty()) continue;
    // Only the key is trimmed: the value's bytes are kept as written.
    m_sections.back().entries.emplace_back(line.left(eq).trimmed(), line.mid(eq + 1));
  }
}

bool TIniFile::Exists() const { return QFile::exists(m_fileName); }

const TIniFile::TSection *TIniFile::find(const QString &section) const {
  for (const auto &s : m_sections)
    if (QString::fromUtf8(s.name).compare(section, Qt::CaseInsensitive) == 0) return &s;
  return nullptr;
}

QByteArray TIniFile::ReadBytes(const QString &section, const QString &key, const QByteArray &def) const {
  if (const TSection *s = find(section))
    for (const auto &[k, v] : s->entries)
      if (QString::fromUtf8(k).compare(key, Qt::CaseInsensitive) == 0) return v;
  return def;
}

QString TIniFile::ReadString(const QString &section, const QString &key, const QString &def) const {
  if (!find(section)) return def;
  // When the key is missing, ReadBytes returns the marker, which maps to def; a key present with
  // an empty value gives an empty text, not def.
  QByteArray marker("\x01\x02");
  QByteArray v = ReadBytes(section, key, marker);
  return v == marker ? def : QString::fromUtf8(v);
}

int TIniFile::ReadInteger(const QString &section, const QString &key, int def) const {
  bool ok = false;
  // Surrounding spaces are ignored: " 42 " reads 42, while "4x" or a missing key gives def.
  int v = ReadBytes(section, key).trimmed().toInt(&ok);
  return ok ? v : def;
}

void TIniFile::WriteBytes(const QString &section, const QString &key, const QByteArray &value) {
  TSection *s = const_cast<TSection *>(find(section));
  // An unknown section, like an unknown key, is appended last, so existing entries keep their
  // place.
  if (!s) {
    m_sections.push_back({section.toUtf8(), {}});
    s = &m_sections.back();
  }
  for (auto &[k, v] : s->entries)
    if (QString::fromUtf8(k).compare(key, Qt::CaseInsensitive) == 0) {
      v = value;
      return;
    }
  s->entries.emplace_back(key.toUtf8(), value);
}

void TIniFile::WriteString(const QString &section, const QString &key, const QString &value) {
  WriteBytes(section, key, value.toUtf8());
}

void TIniFile::WriteInteger(const QString &section, const QString &key, int value) {
  WriteBytes(section, key, QByteArray::number(value));
}

void TIniFile::UpdateFile() {
  // Sections are separated by a blank line and each line ends in CRLF; comment and blank lines
  // read by the constructor are not reproduced.
  QByteArray out;
  for (const auto &s : m_sections) {
    if (!out.isEmpty()) out += "\r\n";
    out += '[' + s.name + "]\r\n";
    for (const auto &[k, v] : s.entries) out += k + '=' + v + "\r\n";
  }
  QSaveFile f(m_fileName);
  // setting.ini holds the server password: readable by its owner only, from the first byte written.
  if (!f.open(QIODevice::WriteOnly) || !f.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner) ||
      f.write(out) != out.size() || !f.commit())
    RaiseError("Tidak dapat menyimpan " + m_fileName + ": " + f.errorString());
}
