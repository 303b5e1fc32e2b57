#include "data/TypeUnit.h"

#include "data/DataSetQueries.h"
#include "data/OvDBModule.h"
#include "data/OvFunctions.h"
#include "data/OvSQL.h"

TEnumArray<NCompany, QString, 5> Company;
TEnumArray<NNumeric, double, 1> Numeric;
QByteArray LogoStream;

namespace {

// Storage keys: the enumeration names without their two-letter prefix.
const char *const CompanyKeys[] = {"Nama", "Alamat", "Telp", "Fax", "Pimpinan"};
const char *const NumericKeys[] = {"NoNota"};

const QChar KeySeparator(0x7F);
const QString LineEnd = QStringLiteral("\r\n");


QString keyLine(const char *key, const QString &value) {
  return QString::fromLatin1(key) + KeySeparator + value + LineEnd;
}

QString companyText() {
  QString text;
  for (std::size_t i = 0; i < Company.Count; ++i) text += keyLine(CompanyKeys[i], Company[NCompany(i)]);
  return text;
}

QString numericText() {
  QString text;
  for (std::size_t i = 0; i < Numeric.Count; ++i) text += keyLine(NumericKeys[i], FloatToText(Numeric[NNumeric(i)]));
  return text;
}

// The lines of a stored text, each with the line break that ended it (empty for the last one).
struct TLine {
  QString text;
  QString end;
};
QList<TLine> splitLines(const QString &text) {
  QList<TLine> lines;
  int start = 0;
  for (int i = 0; i < text.size(); ++i) {
    if (text[i] != '\r' && text[i] != '\n') continue;
    const int endLength = text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n' ? 2 : 1;
    lines.append({text.mid(start, i - start), text.mid(i, endLength)});
    i += endLength - 1;
    start = i + 1;
  }
  if (start < text.size()) lines.append({text.mid(start), QString()});
  return lines;
}

// Parses "key DEL value" lines. A line without DEL continues the value of the line before it:
// that is how a value typed over several lines (an address) was stored.
template <typename Assign>
void parseKeyLines(const QString &text, Assign assign) {
  QString key, value;
  bool open = false;
  auto flush = [&] {
    if (open) assign(key, value);
    open = false;
  };
  QString pendingBreak;
  for (const TLine &line : splitLines(text)) {
    const int sep = line.text.indexOf(KeySeparator);
    if (sep >= 0) {
      flush();
      key = line.text.left(sep);
      value = line.text.mid(sep + 1);
      open = true;
    } else if (open) {
      value += pendingBreak + line.text;
    }
    pendingBreak = line.end;
  }
  flush();
}

void parseCompany(const QString &text) {
  Company.Fill(QString());
  if (text.trimmed().isEmpty()) return;
  parseKeyLines(text, [](const QString &key, const QString &value) {
    for (std::size_t i = 0; i < Company.Count; ++i)
      if (key.compare(CompanyKeys[i], Qt::CaseInsensitive) == 0) Company[NCompany(i)] = value;
  });
}

void parseNumeric(const QString &text) {
  Numeric.Fill(0);
  if (text.trimmed().isEmpty()) return;
  parseKeyLines(text, [](const QString &key, const QString &value) {
    for (std::size_t i = 0; i < Numeric.Count; ++i)
      if (key.compare(NumericKeys[i], Qt::CaseInsensitive) == 0) {
        bool ok = false;
        const double x = value.trimmed().toDouble(&ok);
        Numeric[NNumeric(i)] = ok ? x : 0;
      }
  });
}

}  // namespace

void LoadSetting() {
  auto query = OpenQuery("select nama, nilai from `setting` ");
  for (query->First(); !query->Eof(); query->Next()) {
    const QString nama = query->AsString("nama");
    const QByteArray nilai = query->Value("nilai").toByteArray();
    if (nama.compare("logo", Qt::CaseInsensitive) == 0) {
      if (!nilai.isEmpty()) LogoStream = nilai;
    } else if (nama == "company") {
      parseCompany(QString::fromUtf8(nilai));
    } else if (nama == "numeric") {
      parseNumeric(QString::fromUtf8(nilai));
    }
  }
}

void SaveSetting() {
  TOvSQL sql;
  sql.TableName = "`setting`";
  sql.SetFields({"nama", "nilai"});
  sql.SetKeyFields({"nama"});
  sql.Quote = true;
  sql.InsertMode = NInsertMode::imUpdate;
  sql.AddValues({"company", companyText()});
  sql.AddValues({"numeric", numericText()});
  ExecSQL(sql.GetInsertSQL());
  // The logo goes in as a hex literal: its bytes reach the blob unchanged whatever they hold.
  ExecSQL(" insert into setting (nama, nilai)values('logo'," + TOvDB::SqlLiteral(LogoStream) +
          ")  on duplicate key update nilai=values(nilai)");
}
