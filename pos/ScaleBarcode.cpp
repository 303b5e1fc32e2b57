/*
 * Checks the shop's scale-barcode format and parses scale barcodes with it. Each code is split
 * into an item code and either a weight or a price. A price can be turned into a quantity with
 * ScaleQuantityForPrice. The format is stored as key=value lines in one row of the setting table.
 * ParseScaleCode checks Problem first, so an invalid format never matches any code.
 */
#include "pos/ScaleBarcode.h"

#include "data/EanCode.h"
#include "data/OvDBModule.h"
#include "data/DataSetQueries.h"
#include "data/OvFunctions.h"

#include <QStringList>
#include <cmath>

QString TScaleFormat::Problem() const {
  if (prefixFrom < 20 || prefixTo > 29) return "Awalan barcode timbangan harus di antara 20 dan 29";
  if (prefixFrom > prefixTo) return "Awalan barcode timbangan: awal rentang lebih besar dari akhirnya";
  // valueDigits() is 13 - 2 - itemDigits - 1 = 10 - itemDigits, so requiring at least 3 caps
  // itemDigits at 7. For example, 5 item digits leave 5 value digits.
  if (itemDigits < 1 || valueDigits() < 3) return "Jumlah digit kode barang timbangan harus 1 sampai 7";
  return {};
}

TScaleCode ParseScaleCode(const QString &raw, const TScaleFormat &format) {
  TScaleCode result;
  const QString code = raw.trimmed();
  // isScale stays false for any code that is not 13 characters long, so the caller can treat it as
  // an ordinary barcode.
  if (code.size() != 13 || !format.Problem().isEmpty()) return result;
  for (QChar c : code)
    if (c < '0' || c > '9') return result;
  const int prefix = code.left(2).toInt();
  if (prefix < format.prefixFrom || prefix > format.prefixTo) return result;
  // From here on the code is taken as a scale code, so a bad check digit is reported as an error
  // instead of the code falling through to the ordinary barcode path.
  result.isScale = true;
  if (!HasValidEanCheckDigit(code)) {
    result.error = "Barcode timbangan " + code + " salah terbaca (digit pemeriksa tidak cocok).\r\nScan ulang barcodenya.";
    return result;
  }
  result.itemCode = code.mid(2, format.itemDigits);
  // With the defaults, the code 21 12345 01250 plus its check digit gives itemCode "12345" and
  // value 1250, i.e. 1.25 kg by weight.
  const double value = code.mid(2 + format.itemDigits, format.valueDigits()).toDouble();
  if (format.value == TScaleFormat::Weight) result.weightKg = value / 1000;
  else result.price = value;
  // A zero value still keeps isScale and itemCode and only adds the error.
  if (value <= 0) result.error = "Barcode timbangan " + code + " tidak berisi berat atau harga.";
  return result;
}

double ScaleQuantityForPrice(double price, double unitPrice) {
  // Rounds to 3 decimals: a price of 15000 at 12000 per unit gives 1.25. A unit price of 0 or less
  // gives 0.
  return unitPrice > 0 ? std::round(price / unitPrice * 1000) / 1000 : 0;
}

namespace {

const char *const SettingName = "timbangan";

}  // namespace

TScaleFormat ReadScaleFormat() {
  TScaleFormat f;
  auto q = OpenQuery(QString("select nilai from `setting` where nama='%1'").arg(SettingName));
  // With no stored row, the defaults are returned.
  if (q->IsEmpty()) return f;
  TScaleFormat read = f;
  for (const QString &line : QString::fromUtf8(q->Value("nilai").toByteArray()).split('\n', Qt::SkipEmptyParts)) {
    // The value is everything after the first '='. Unknown keys are skipped and missing keys keep
    // their defaults.
    const QString key = line.section('=', 0, 0).trimmed(), value = line.section('=', 1).trimmed();
    if (key == "prefixawal") read.prefixFrom = value.toInt();
    else if (key == "prefixakhir") read.prefixTo = value.toInt();
    else if (key == "digitkode") read.itemDigits = value.toInt();
    else if (key == "isi") read.value = value == "harga" ? TScaleFormat::Price : TScaleFormat::Weight;
  }
  // A hand-edited row that makes no sense leaves the defaults rather than misreading every code.
  return read.Problem().isEmpty() ? read : f;
}

void WriteScaleFormat(const TScaleFormat &f) {
  const QString text = QStringList{QString("prefixawal=%1").arg(f.prefixFrom), QString("prefixakhir=%1").arg(f.prefixTo),
                                   QString("digitkode=%1").arg(f.itemDigits),
                                   QString("isi=%1").arg(f.value == TScaleFormat::Price ? "harga" : "berat")}
                         .join('\n');
  // Inserts the row or overwrites its nilai, keyed by nama. The text goes through QuoteText.
  ExecSQL(QString("insert into `setting` (nama, nilai) values ('%1', %2) on duplicate key update nilai=values(nilai)")
            .arg(SettingName, QuoteText(text)));
}
